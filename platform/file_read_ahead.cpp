// The read-ahead: threads take the list's next entry while the window and the byte limit
// leave room, and the consumer takes the entries in order, waiting only for one in flight.
#include "platform/file_read_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace gfx {

namespace {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: every take reads directly.
constexpr int MostThreads = 0;
#else
constexpr int MostThreads = FileReadAhead::MaxThreads;
#endif

// Four readers keep about level with one consumer decoding the small images of a start.
constexpr int MostUsualThreads = 4;
constexpr int LooksBeforeSleeping = 200;

// The lock is held for a few loads and stores at a time: trying again for a while costs less
// than the sleep and wake-up of a contended lock.
void Lock(std::unique_lock<std::mutex>& guard) {
  for (int attempt = 0; attempt < 64; ++attempt)
    if (guard.try_lock()) return;
  guard.lock();
}

}  // namespace

int FileReadAhead::DefaultThreadCount() {
  // One core is the consumer's.
  const int others = static_cast<int>(std::thread::hardware_concurrency()) - 1;
  return std::min(std::clamp(others, 1, MostUsualThreads), MostThreads);
}

FileReadAhead::FileReadAhead(std::vector<FileToRead> files, int threads, ReadAheadLimits limits)
    : limits_{std::max(limits.files, 1), limits.bytes} {
  count_ = files.size();
  entries_ = std::make_unique<Entry[]>(count_);
  for (std::size_t i = 0; i < count_; ++i) entries_[i].file = std::move(files[i]);
  threads = std::clamp(threads, 0, MostThreads);
  if (threads == 0 || count_ == 0) return;
  // Reads in flight reserve at most half the limit, so that the other half holds what was read.
  share_ = limits_.bytes / static_cast<std::size_t>(2 * threads);
  threads_.reserve(static_cast<std::size_t>(threads));
  // A read-ahead that got some of its threads reads with those.
  try {
    while (static_cast<int>(threads_.size()) < threads) threads_.emplace_back(ThreadLoop, this);
  } catch (const std::system_error&) {
  }
}

FileReadAhead::~FileReadAhead() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    closing_ = true;
  }
  readerWork_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::size_t FileReadAhead::ReservationFor(const Entry& entry) const {
  return std::min(entry.file.maxBytes, share_);
}

bool FileReadAhead::CanReadNext() const {
  return nextToRead_ < count_ &&
         nextToRead_ - nextToTake_ < static_cast<std::size_t>(limits_.files) &&
         reservedBytes_ + ReservationFor(entries_[nextToRead_]) <= limits_.bytes;
}

void FileReadAhead::WakeReadersIfRoom() {
  // Readers sleep until half the window is free, so that a wake-up buys several reads.
  if (idleReaders_ > 0 && CanReadNext() &&
      nextToRead_ - nextToTake_ <= static_cast<std::size_t>(limits_.files) / 2)
    readerWork_.notify_all();
}

void FileReadAhead::Drop(Entry& entry) {
  switch (entry.state) {
    case State::Reading:
      entry.dropped = true;  // its reader lets it go
      return;
    case State::Read:
      reservedBytes_ -= entry.reserved;
      entry.reserved = 0;
      std::vector<std::uint8_t>().swap(entry.bytes);
      break;
    default:
      break;
  }
  entry.state = State::Dropped;
}

void FileReadAhead::ThreadLoop(FileReadAhead* self) {
  std::unique_lock<std::mutex> guard(self->mutex_, std::defer_lock);
  Lock(guard);
  for (;;) {
    while (!self->closing_ && self->nextToRead_ < self->count_ && !self->CanReadNext()) {
      ++self->idleReaders_;
      if (self->idleAwaited_) self->entryDone_.notify_all();
      self->readerWork_.wait(guard);
      --self->idleReaders_;
    }
    if (self->closing_ || self->nextToRead_ >= self->count_) break;
    const std::size_t index = self->nextToRead_++;
    Entry& entry = self->entries_[index];
    entry.state = State::Reading;
    entry.reserved = self->ReservationFor(entry);
    self->reservedBytes_ += entry.reserved;
    const std::size_t cap = entry.reserved;
    guard.unlock();
    std::vector<std::uint8_t> bytes;
    const FileRead result = ReadWholeFile(entry.file.path.c_str(), cap, bytes);
    Lock(guard);
    self->reservedBytes_ -= entry.reserved;
    entry.reserved = 0;
    if (entry.dropped) {
      entry.state = State::Dropped;
    } else if (result == FileRead::TooLarge && cap < entry.file.maxBytes) {
      // Too large for what one read may hold, not for the consumer's cap.
      entry.state = State::ReadByConsumer;
    } else {
      entry.state = State::Read;
      entry.result = result;
      entry.bytes = std::move(bytes);
      entry.reserved = entry.bytes.size();
      self->reservedBytes_ += entry.reserved;
    }
    if (self->awaited_ == index) self->entryDone_.notify_all();
  }
  // An ended reader counts as idle for good.
  ++self->idleReaders_;
  if (self->idleAwaited_) self->entryDone_.notify_all();
}

FileRead FileReadAhead::Take(const char* path, std::size_t maxBytes,
                             std::vector<std::uint8_t>& bytes) {
  if (threads_.empty() || path == nullptr) return ReadWholeFile(path, maxBytes, bytes);
  std::unique_lock<std::mutex> guard(mutex_, std::defer_lock);
  Lock(guard);
  std::size_t index = nextToTake_;
  while (index < count_ &&
         (entries_[index].file.maxBytes != maxBytes || entries_[index].file.path != path))
    ++index;
  if (index == count_) {
    guard.unlock();
    return ReadWholeFile(path, maxBytes, bytes);
  }
  for (std::size_t passed = nextToTake_; passed < index; ++passed) Drop(entries_[passed]);
  nextToTake_ = index + 1;
  // An entry no thread has started is read here, and by no thread.
  nextToRead_ = std::max(nextToRead_, nextToTake_);
  Entry& entry = entries_[index];
  if (entry.state == State::Reading) {
    // A read takes microseconds: looking again meanwhile costs less than sleeping and being
    // woken. Only its reader changes the entry now.
    guard.unlock();
    for (int look = 0; look < LooksBeforeSleeping && entry.state.load() == State::Reading; ++look)
      std::this_thread::yield();
    Lock(guard);
  }
  if (entry.state == State::Reading) {
    awaited_ = index;
    entryDone_.wait(guard, [&entry] { return entry.state != State::Reading; });
    awaited_ = SIZE_MAX;
  }
  const bool wasRead = entry.state == State::Read;
  FileRead result = FileRead::Ok;
  if (wasRead) {
    result = entry.result;
    bytes = std::move(entry.bytes);
    entry.bytes = {};
    reservedBytes_ -= entry.reserved;
    entry.reserved = 0;
  }
  entry.state = State::Dropped;
  WakeReadersIfRoom();
  guard.unlock();
  return wasRead ? result : ReadWholeFile(path, maxBytes, bytes);
}

FileReadAhead::Held FileReadAhead::WaitUntilIdle() {
  std::unique_lock<std::mutex> guard(mutex_);
  if (threads_.empty()) return {};
  idleAwaited_ = true;
  // Readers asleep with room left are woken to use it.
  readerWork_.notify_all();
  entryDone_.wait(guard, [this] {
    return idleReaders_ == static_cast<int>(threads_.size()) && !CanReadNext();
  });
  idleAwaited_ = false;
  Held held;
  for (std::size_t i = nextToTake_; i < nextToRead_; ++i) {
    if (entries_[i].state != State::Read) continue;
    ++held.files;
    held.bytes += entries_[i].bytes.size();
  }
  return held;
}

FileRead ReadWholeFile(FileReadAhead* ahead, const char* path, std::size_t maxBytes,
                       std::vector<std::uint8_t>& bytes) {
  return ahead != nullptr ? ahead->Take(path, maxBytes, bytes)
                          : ReadWholeFile(path, maxBytes, bytes);
}

}  // namespace gfx

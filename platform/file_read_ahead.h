// Reading a known list of files ahead of the one consumer that asks for them in that order:
// a few threads read each file whole with ReadWholeFile while the consumer decodes the ones
// before it. A take gives exactly what ReadWholeFile gives for that path; only the time of
// the read moves earlier, by at most a bounded number of files and bytes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace gfx {

// A file to read ahead, with the size cap its consumer will pass to ReadWholeFile.
struct FileToRead {
  std::string path;
  std::size_t maxBytes = 0;
};

// What may be read ahead of the consumer at a time. The bytes bound the memory; the files
// only keep the readers from running far ahead. A start's small images nearly all fit: with
// 64 the consumer kept catching up with the readers and waiting, 4-5 ms a start.
struct ReadAheadLimits {
  int files = 1024;
  // Read or reserved for reads in flight. Each read reserves up to bytes / (2 * threads); a
  // file larger than its reservation is left for the consumer to read itself.
  std::size_t bytes = std::size_t{16} << 20;
};

class FileReadAhead {
 public:
  static constexpr int MaxThreads = 8;
  // Up to 4, one core left to the consumer; none in the browser build.
  static int DefaultThreadCount();

  // Starts reading `files` in their order on `threads` threads (at most MaxThreads; fewer when
  // not all can be started). Without a thread every take reads directly.
  explicit FileReadAhead(std::vector<FileToRead> files, int threads = DefaultThreadCount(),
                         ReadAheadLimits limits = {});
  // Stops the threads after the reads they are in; what was read and not taken goes.
  ~FileReadAhead();
  FileReadAhead(const FileReadAhead&) = delete;
  FileReadAhead& operator=(const FileReadAhead&) = delete;

  // ReadWholeFile(path, maxBytes, bytes). The next listed entry for that path and cap, read
  // ahead or not; the entries it passes over are dropped, and a path not listed after the
  // last one taken (or listed with another cap) is read directly. Consumer thread only.
  FileRead Take(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

  int ThreadCount() const { return static_cast<int>(threads_.size()); }

  // Read and held for the consumer: never more than the limits.
  struct Held {
    int files = 0;
    std::size_t bytes = 0;
  };
  // Waits until no thread can read further (the limits are reached or the list is done), and
  // says what is held then. For tests.
  Held WaitUntilIdle();

 private:
  enum class State { Waiting, Reading, Read, ReadByConsumer, Dropped };
  struct Entry {
    FileToRead file;
    // Changed with mutex_ held; the consumer also looks without it while a read ends.
    std::atomic<State> state{State::Waiting};
    bool dropped = false;      // passed over while a thread was reading it
    std::size_t reserved = 0;  // bytes counted against the limit for it
    FileRead result = FileRead::Ok;
    std::vector<std::uint8_t> bytes;
  };

  static void ThreadLoop(FileReadAhead* self);
  // With mutex_ held.
  std::size_t ReservationFor(const Entry& entry) const;
  bool CanReadNext() const;
  void Drop(Entry& entry);
  void WakeReadersIfRoom();

  // The list; only states and results change after construction.
  std::unique_ptr<Entry[]> entries_;
  std::size_t count_ = 0;
  const ReadAheadLimits limits_;
  std::size_t share_ = 0;  // the most one read reserves
  std::mutex mutex_;
  std::condition_variable readerWork_;  // room to read, or closing
  std::condition_variable entryDone_;   // an entry read, or a thread idle
  std::size_t nextToTake_ = 0;          // entries before it are taken or dropped
  std::size_t nextToRead_ = 0;          // entries before it are started, taken or dropped
  std::size_t reservedBytes_ = 0;
  std::size_t awaited_ = SIZE_MAX;  // the entry the consumer waits for
  int idleReaders_ = 0;             // waiting for room, or ended
  bool idleAwaited_ = false;        // the consumer waits for every reader to be idle
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

// Through `ahead` when there is one, else ReadWholeFile itself.
FileRead ReadWholeFile(FileReadAhead* ahead, const char* path, std::size_t maxBytes,
                       std::vector<std::uint8_t>& bytes);

}  // namespace gfx

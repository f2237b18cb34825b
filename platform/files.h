// Reading data files and replacing files whole. Reads never wait on a FIFO or a device and
// take regular files only; writes go to a temporary beside the target, which is renamed over
// it once complete and durable, so a failed write never leaves a truncated file in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gfx {

enum class FileRead {
  Ok,
  CannotOpen,  // missing, or not ours to read
  NotRegular,  // a FIFO, a device, a socket or a folder
  TooLarge,
  ReadFailed,
};

// The whole file into `bytes` when it is a regular file of at most `maxBytes`.
FileRead ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// The calls an atomic write goes through, replaceable so that tests can make one fail.
struct FileCalls {
  int (*createNew)(const char* path);  // exclusive create for writing; a descriptor or -1
  long (*write)(int fd, const void* data, std::size_t size);
  int (*sync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*remove)(const char* path);
};

const FileCalls& SystemFileCalls();
// Process-wide; nullptr restores the system calls.
void InstallFileCalls(const FileCalls* calls);

enum class AtomicWriteStep {
  Done,
  Create,   // the temporary could not be made, or the target is no regular file
  Write,    // writing the part at `failedPart` failed
  Finish,   // the data could not be made durable or the file not closed
  Replace,  // the temporary could not be renamed over the target
};

struct AtomicWriteResult {
  AtomicWriteStep step = AtomicWriteStep::Done;
  std::size_t failedPart = 0;
};

// Writes `parts` one after another as the new content of `path`. On failure the temporary is
// already gone and the target untouched.
AtomicWriteResult WriteFileAtomically(const char* path,
                                      std::span<const std::span<const std::uint8_t>> parts);

// Temporaries are named "<target>.korvane-tmp-<pid>-<n>". Removes those in `folder` that a
// process no longer running left behind; returns how many went.
int RemoveLeftoverTemporaries(const char* folder);
// The temporary name for a target, as the writer makes it.
std::string TemporaryNameFor(const std::string& target, long pid, unsigned serial);

// Atomic replaces of many files that pay for durability once. Stage writes a file's temporary
// in full (a Create or Write failure is reported at once, with the temporary gone); Commit
// makes every staged temporary durable together, syncing them side by side so that the file
// system joins them into few journal commits, and only then renames each over its target,
// in the order staged. Temporaries never committed go with the batch.
class AtomicWriteBatch {
 public:
  struct Outcome {
    std::string path;
    AtomicWriteStep step;  // Done, Finish (not made durable or not closed) or Replace
  };

  AtomicWriteBatch() = default;
  ~AtomicWriteBatch();
  AtomicWriteBatch(const AtomicWriteBatch&) = delete;
  AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

  AtomicWriteResult Stage(const char* path, std::span<const std::span<const std::uint8_t>> parts);
  // One outcome a staged file, in the order staged; the batch is empty afterwards.
  std::vector<Outcome> Commit();

 private:
  struct Staged {
    std::string target;
    std::string temporary;
    int fd = -1;          // open until synced
    bool durable = true;  // false once its sync or close failed
  };
  // Syncs and closes the temporaries still open.
  void SyncOpen();

  std::vector<Staged> staged_;
};

}  // namespace gfx

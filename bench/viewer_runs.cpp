// Measures the viewer program itself on the demo data, each figure beside a baseline taken in
// the same run: the first start (every mask generated and written) and the warm start to the
// AREA= prompt against plain reads of the same files, headless unpaced area 1 against two
// buffer copies a frame, and capturing every frame of area 16 on 8 cores and on one.
// Usage: viewer_runs VIEWER [--repeat N]. Prints one table row a figure.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/demo_folder_for_bench.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t FrameBytes = 512 * 368 * 4;
constexpr int CaptureCores = 8;

struct Run {
  double promptMs = -1;      // from start to the first "AREA=" on standard output, if any
  double cpuMs = 0;          // user and system time of the viewer and its children
  unsigned long frames = 0;  // from the viewer's closing line on standard error
  double playSeconds = 0;
  bool ok = false;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The first `count` processors this process may run on, as an affinity mask.
cpu_set_t FirstCpus(int count) {
  cpu_set_t allowed, chosen;
  CPU_ZERO(&chosen);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return chosen;
  for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), --count;
  return chosen;
}

// Runs the viewer headless with `input` on standard input (then closed), on `cpus` when given.
Run RunViewer(const std::string& viewer, const std::vector<std::string>& arguments,
              const std::string& input, const cpu_set_t* cpus = nullptr) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (cpus) sched_setaffinity(0, sizeof *cpus, cpus);
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv{const_cast<char*>(viewer.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(viewer.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (child < 0) return {};
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) std::perror("write");
  close(in[1]);

  Run run;
  std::string stdoutText, stderrText;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        continue;
      }
      std::string& text = i == 0 ? stdoutText : stderrText;
      text.append(buffer, static_cast<std::size_t>(n));
      if (i == 0 && run.promptMs < 0 && text.find("AREA=") != std::string::npos)
        run.promptMs = Ms(Clock::now() - start);
    }
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  const std::size_t line = stderrText.rfind("korvane-map: ");
  if (line != std::string::npos)
    std::sscanf(stderrText.c_str() + line, "korvane-map: %lu frames presented in %lf s", &run.frames,
                &run.playSeconds);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) std::fprintf(stderr, "viewer run failed:\n%s\n", stderrText.c_str());
  return run;
}

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Reads each file whole with one open, fstat and read; returns the bytes read.
std::size_t ReadAll(const std::vector<fs::path>& files) {
  std::vector<char> buffer;
  std::size_t total = 0;
  for (const fs::path& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info{};
    if (fstat(fd, &info) == 0) {
      buffer.resize(static_cast<std::size_t>(info.st_size));
      const ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n > 0) total += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  return total;
}

// Writes a copy of each file into `folder`, as plain writes with no sync.
void WriteCopies(const std::vector<fs::path>& files, const fs::path& folder) {
  std::vector<char> bytes;
  for (const fs::path& file : files) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (in < 0 || fstat(in, &info) != 0) continue;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const ssize_t n = read(in, bytes.data(), bytes.size());
    ::close(in);
    const int out = ::open((folder / file.filename()).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) continue;
    if (n > 0 && write(out, bytes.data(), static_cast<std::size_t>(n)) < 0) std::perror("write");
    ::close(out);
  }
}

double TwoFrameCopiesUs() {
  std::vector<char> a(FrameBytes, 1), b(FrameBytes, 2), c(FrameBytes, 3);
  constexpr int Rounds = 2000;
  std::vector<double> samples;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < Rounds; ++i) {
      // Each copy's target escapes, or the compiler turns the pair into one copy.
      std::memcpy(b.data(), a.data(), FrameBytes);
      asm volatile("" : : "r"(b.data()) : "memory");
      std::memcpy(c.data(), b.data(), FrameBytes);
      asm volatile("" : : "r"(c.data()) : "memory");
    }
    samples.push_back(Ms(Clock::now() - start) * 1e3 / Rounds);
  }
  return Median(samples);
}

void Row(const char* figure, const std::string& value, const char* target, const std::string& ratio) {
  std::printf("| %s | %s | %s | %s |\n", figure, value.c_str(), target, ratio.c_str());
  std::fflush(stdout);
}

std::string Format(const char* format, double a, double b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: viewer_runs VIEWER [--repeat N]\n");
    return 2;
  }
  const std::string viewer = fs::absolute(argv[1]).string();
  int repeat = 5;
  if (argc > 3 && std::strcmp(argv[2], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[3]));

  const fs::path folder = MakeBenchDemoFolder("viewer-runs");
  const fs::path masks = folder / "bmp" / "msk";
  const fs::path copies = folder.string() + "-copies";
  const fs::path captures = folder.string() + "-frames";
  const std::vector<std::string> headless{"--headless", "--unpaced", "--data", folder.string()};

  // First start: no mask files; each run writes all of them.
  std::vector<double> first, firstBase;
  std::size_t maskCount = 0;
  for (int i = 0; i < repeat; ++i) {
    for (const fs::path& mask : FilesUnder(masks)) fs::remove(mask);
    const Run run = RunViewer(viewer, headless, "");
    if (!run.ok || run.promptMs < 0) return 1;
    first.push_back(run.promptMs);
    // The same reads and as many plain file writes, done here.
    const std::vector<fs::path> made = FilesUnder(masks);
    maskCount = made.size();
    std::vector<fs::path> inputs;
    for (const fs::path& file : FilesUnder(folder))
      if (file.parent_path() != masks) inputs.push_back(file);
    fs::remove_all(copies);
    fs::create_directories(copies);
    ReadAll(made);  // their bytes come from memory in both cases
    const auto start = Clock::now();
    ReadAll(inputs);
    WriteCopies(made, copies);
    firstBase.push_back(Ms(Clock::now() - start));
  }
  fs::remove_all(copies);
  const double firstMs = Median(first), firstBaseMs = Median(firstBase);
  Row(("first start to AREA=, " + std::to_string(maskCount) + " masks written").c_str(),
      Format("%.0f ms", firstMs), "< 150 ms",
      Format("%.1f x the reads and writes (%.0f ms)", firstMs / firstBaseMs, firstBaseMs));

  // Warm start: every mask there, file caches warm.
  const std::vector<fs::path> all = FilesUnder(folder);
  std::vector<double> warm, warmBase;
  for (int i = 0; i < repeat; ++i) {
    const Run run = RunViewer(viewer, headless, "");
    if (!run.ok || run.promptMs < 0) return 1;
    warm.push_back(run.promptMs);
    const auto start = Clock::now();
    ReadAll(all);
    warmBase.push_back(Ms(Clock::now() - start));
  }
  const double warmMs = Median(warm), warmBaseMs = Median(warmBase);
  Row(("warm start to AREA=, " + std::to_string(all.size()) + " files").c_str(),
      Format("%.1f ms", warmMs), "<= 2 x the reads",
      Format("%.2f x the reads (%.1f ms)", warmMs / warmBaseMs, warmBaseMs));
  // What no loading can save: starting the program and its libraries, and ending it.
  std::vector<double> bare;
  for (int i = 0; i < repeat; ++i) {
    const auto start = Clock::now();
    RunViewer(viewer, {"--version"}, "");
    bare.push_back(Ms(Clock::now() - start));
  }
  Row("start and end of the program alone (--version)", Format("%.1f ms", Median(bare)), "",
      Format("%.2f x the reads", Median(bare) / warmBaseMs));

  // Headless unpaced area 1, a frame's time against two copies of the frame buffer.
  std::vector<double> frameUs;
  for (int i = 0; i < std::min(repeat, 3); ++i) {
    const Run run = RunViewer(viewer, headless, "1\n");
    if (!run.ok || run.frames == 0) return 1;
    frameUs.push_back(run.playSeconds * 1e6 / run.frames);
  }
  const double floorUs = TwoFrameCopiesUs();
  const double areaOneUs = Median(frameUs);
  Row("headless unpaced area 1", Format("%.0f frames/s, %.1f us a frame", 1e6 / areaOneUs, areaOneUs),
      "<= 1.3 x the floor",
      Format("%.2f x two frame copies (%.1f us)", areaOneUs / floorUs, floorUs));

  // Capturing every frame of area 16, beside the same area uncaptured.
  const Run plain = RunViewer(viewer, headless, "16\n");
  if (!plain.ok || plain.frames == 0) return 1;
  const double plainUs = plain.playSeconds * 1e6 / plain.frames;
  std::vector<std::string> capture = headless;
  capture.insert(capture.end(), {"--capture", captures.string(), "--capture-every", "1"});
  const cpu_set_t eight = FirstCpus(CaptureCores);
  fs::remove_all(captures);
  const Run wide = RunViewer(viewer, capture, "16\n", &eight);
  if (!wide.ok || wide.frames == 0) return 1;
  const double wideUs = wide.playSeconds * 1e6 / wide.frames;
  std::uintmax_t pngBytes = 0;
  std::uintmax_t pngFiles = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(captures)) {
    pngBytes += entry.file_size();
    ++pngFiles;
  }
  Row("capture every frame, area 16, 8 cores",
      Format("%.0f frames/s, %.1f KB a file", 1e6 / wideUs,
             pngFiles == 0 ? 0.0 : pngBytes / 1e3 / pngFiles),
      ">= 2,000 frames/s",
      Format("%.1f x an uncaptured frame (%.1f us)", wideUs / plainUs, plainUs));
  const cpu_set_t one = FirstCpus(1);
  fs::remove_all(captures);
  const Run single = RunViewer(viewer, capture, "16\n", &one);
  if (!single.ok || single.frames == 0) return 1;
  const double cpuPerFrame = single.cpuMs / single.frames;
  Row("capture every frame, area 16, 1 core: CPU a frame",
      Format("%.2f ms (%.0f frames/s)", cpuPerFrame, single.frames / single.playSeconds),
      "<= 2 ms", Format("%.1f x an uncaptured frame", cpuPerFrame * 1e3 / plainUs));
  fs::remove_all(captures);
  fs::remove_all(folder);
  return 0;
}

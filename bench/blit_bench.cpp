// The per-frame blits: a full 512 x 368 buffer copy between surfaces and a 16 x 16 mask and
// sprite pair, each beside memcpy of the same bytes so the ratio survives a noisy machine.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "surface/surface.h"

namespace {

constexpr int BufferWidth = 512;
constexpr int BufferHeight = 368;

// Fills a bitmap with repeatable noise. The unsigned arithmetic wraps and the mask keeps the low
// 24 bits: with seed 1, pixel (0, 0) is 1, (0, 1) is 40504 and (1, 0) is 0x3779B2. Different seeds
// give source and target different pixels.
std::unique_ptr<gfx::Bitmap> Pattern(int w, int h, std::uint32_t seed) {
  auto b = std::make_unique<gfx::Bitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, (x * 2654435761u + y * 40503u + seed) & 0xFFFFFF);
  return b;
}

void BM_BufferCopySurfaces(benchmark::State& state) {
  Surface scroll, frame;
  // Both surfaces get their images before the loop, so neither allocation nor the pattern is
  // timed.
  scroll.SetImage(Pattern(BufferWidth, BufferHeight, 1));
  frame.SetImage(Pattern(BufferWidth, BufferHeight, 2));
  for (auto _ : state) {
    scroll.DrawOnto(0, 1, -1, -1, gfx::RopSrcCopy, frame);
    benchmark::ClobberMemory();
  }
  // 512 x 368 pixels of 4 bytes make 753,664 bytes a pass, the same amount as the memcpy benchmark
  // reports, so the two rates compare directly.
  state.SetBytesProcessed(state.iterations() * BufferWidth * BufferHeight * 4);
}
BENCHMARK(BM_BufferCopySurfaces);

void BM_BufferMemcpy(benchmark::State& state) {
  // Filling both vectors writes to all their pages, so the first timed copy does not pay for
  // mapping them.
  std::vector<std::uint32_t> a(BufferWidth * BufferHeight, 1), b(BufferWidth * BufferHeight, 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.data());
    std::memcpy(b.data(), a.data(), a.size() * sizeof(std::uint32_t));
    // Together with ClobberMemory this makes the compiler treat the copied bytes as used;
    // otherwise it could drop the memcpy, as nothing reads the target.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * BufferWidth * BufferHeight * 4);
}
BENCHMARK(BM_BufferMemcpy);

void BM_MaskAndSprite16(benchmark::State& state) {
  Surface frame, mask, sprite;
  frame.SetImage(Pattern(BufferWidth, BufferHeight, 3));
  mask.SetImage(Pattern(16, 16, 4));
  sprite.SetImage(Pattern(16, 16, 5));
  for (auto _ : state) {
    // The order matters: AND first clears the frame's bits where the mask has zeros, then OR adds
    // the sprite's bits. Repeating the pair on the same spot leaves the frame as the first pass
    // made it, so each iteration works on the same pixels.
    mask.DrawOnto(100, 120, -1, -1, gfx::RopSrcAnd, frame);
    sprite.DrawOnto(100, 120, -1, -1, gfx::RopSrcPaint, frame);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MaskAndSprite16);

// The same 2 x 16 rows of 64 bytes, copied.
void BM_MaskAndSpriteRowsMemcpy(benchmark::State& state) {
  auto frame = Pattern(BufferWidth, BufferHeight, 3);
  auto mask = Pattern(16, 16, 4);
  auto sprite = Pattern(16, 16, 5);
  for (auto _ : state) {
    // Both sources land on rows 120 to 135 from column 100, the spot the blits use. 64 bytes are
    // 16 pixels of 4 bytes, so one iteration copies 2 x 16 x 64 = 2,048 bytes.
    for (const gfx::Bitmap* source : {mask.get(), sprite.get()})
      for (int y = 0; y < 16; ++y) std::memcpy(frame->Row(120 + y) + 100, source->Row(y), 64);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MaskAndSpriteRowsMemcpy);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
#if defined(__clang__)
  const char* compiler = "clang";
#else
  const char* compiler = "GCC";
#endif
  // TimeOf has values only after the run above. These benchmarks set no unit, so the times are
  // nanoseconds, and the first table row divides by 1e3 to show microseconds.
  const double copy = reporter.TimeOf("BM_BufferCopySurfaces");
  const double memcpyTime = reporter.TimeOf("BM_BufferMemcpy");
  const double pair = reporter.TimeOf("BM_MaskAndSprite16");
  const double pairRows = reporter.TimeOf("BM_MaskAndSpriteRowsMemcpy");
  // Table rows for scripts/bench.sh.
  if (memcpyTime > 0)
    std::printf("| full-buffer SRCCOPY, %s | %.1f us | <= 1.30 x memcpy | %.2f x memcpy of 753,664 "
                "bytes |\n", compiler, copy / 1e3, copy / memcpyTime);
  if (pairRows > 0)
    std::printf("| 16 x 16 mask-and-sprite pair, %s | %.0f ns | <= 150 ns | %.1f x memcpy of its "
                "rows (%.0f ns) |\n", compiler, pair, pair / pairRows, pairRows);
  benchmark::Shutdown();
  return 0;
}

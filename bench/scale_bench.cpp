// The window's whole-number enlargement: the 512 x 480 client image at each window scale, as
// the window thread does it for every present at a scale above 1.
#include <benchmark/benchmark.h>

#include "platform/gfx/scale.h"

namespace {

void BM_ScaleWindowImage(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  gfx::Bitmap source(512, 480);
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) source.SetPixel(x, y, (x * 2654435761u + y) & 0xFFFFFF);
  gfx::Bitmap target(512 * factor, 480 * factor);
  for (auto _ : state) {
    gfx::ScaleInteger(source, target, factor, 0, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * target.Width() * target.Height() * 4);
}
BENCHMARK(BM_ScaleWindowImage)->DenseRange(2, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

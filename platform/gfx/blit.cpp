// The blit loops. One routine clips; the pixel loop is chosen once per call: row copies for an
// unscaled SRCCOPY, word-wide AND/OR loops, a general minterm loop, and a stepped scaled path.
#include "platform/gfx/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

std::uint32_t RopTable(std::uint32_t rop) { return (rop >> 16) & 0xFF; }

// Result bits for the pattern-free table: t bit (2S + D).
struct Minterms {
  std::uint32_t notSnotD, notSD, sNotD, sD;
};

Minterms MintermsOf(std::uint32_t rop) {
  std::uint32_t t = RopTable(rop);
  auto all = [](bool on) { return on ? 0xFFFFFFFFu : 0u; };
  return {all(t & 1), all(t & 2), all(t & 4), all(t & 8)};
}

inline std::uint32_t Combine(const Minterms& m, std::uint32_t s, std::uint32_t d) {
  return ((~s & ~d & m.notSnotD) | (~s & d & m.notSD) | (s & ~d & m.sNotD) | (s & d & m.sD)) &
         ColorMask;
}

enum class RowOp { Copy, And, Or, General };

RowOp RowOpOf(std::uint32_t rop) {
  switch (RopTable(rop)) {
    case 0xCC: return RowOp::Copy;
    case 0x88: return RowOp::And;
    case 0xEE: return RowOp::Or;
    default: return RowOp::General;
  }
}

// Rows may overlap only in a copy within one bitmap, which memmove handles.
inline void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int n) {
  std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
}

template <RowOp Op>
inline std::uint32_t CombinePixel(const Minterms& m, std::uint32_t s, std::uint32_t d) {
  if constexpr (Op == RowOp::And) {
    return d & s;
  } else if constexpr (Op == RowOp::Or) {
    return d | s;
  } else {
    return Combine(m, s, d);
  }
}

// Pixels per block of the row loops: two SSE or one AVX register of pixels.
constexpr int BlockPixels = 8;

// The other operations never see overlapping rows (a blit within one bitmap reads a copy);
// saying so lets the compiler drop its per-row overlap checks. The row goes in blocks of a
// fixed size, then a tail: a loop of known length is vectorised by clang and GCC alike at -O2,
// where GCC's cheap cost model leaves a loop of unknown length scalar.
template <RowOp Op>
inline void CombineRow(const Minterms& m, std::uint32_t* __restrict dst,
                       const std::uint32_t* __restrict src, int n) {
  static_assert(Op != RowOp::Copy, "copies go through CopyRow");
  int i = 0;
  for (; i + BlockPixels <= n; i += BlockPixels)
    for (int k = 0; k < BlockPixels; ++k) dst[i + k] = CombinePixel<Op>(m, src[i + k], dst[i + k]);
  for (; i < n; ++i) dst[i] = CombinePixel<Op>(m, src[i], dst[i]);
}

// Unscaled: destination = source + offset, clipped against source, `to` and target.
template <RowOp Op>
void UnscaledBlit(Bitmap& target, Rect to, const Bitmap& source, Rect from, const Minterms& m) {
  const int offsetX = to.x - from.x;
  const int offsetY = to.y - from.y;
  long long left = std::max<long long>({from.x, 0LL, 0LL - offsetX, (long long)to.x - offsetX});
  long long top = std::max<long long>({from.y, 0LL, 0LL - offsetY, (long long)to.y - offsetY});
  long long right = std::min<long long>({(long long)from.x + from.width, source.Width(),
                                         (long long)target.Width() - offsetX,
                                         (long long)to.x + to.width - offsetX});
  long long bottom = std::min<long long>({(long long)from.y + from.height, source.Height(),
                                          (long long)target.Height() - offsetY,
                                          (long long)to.y + to.height - offsetY});
  if (left >= right || top >= bottom) return;
  const int width = static_cast<int>(right - left);
  const int sx = static_cast<int>(left);

  // Overlapping blits within one bitmap read a copy of the source rows first.
  if constexpr (Op != RowOp::Copy) {
    if (&target == &source) {
      Bitmap copy(width, static_cast<int>(bottom - top));
      for (int y = 0; y < copy.Height(); ++y)
        std::memcpy(copy.Row(y), source.Row(static_cast<int>(top) + y) + sx,
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
      for (int y = 0; y < copy.Height(); ++y)
        CombineRow<Op>(m, target.Row(static_cast<int>(top) + y + offsetY) + sx + offsetX,
                       copy.Row(y), width);
      return;
    }
  }
  // Row pointers step by the bitmaps' widths rather than being worked out again each row.
  const bool upward = &target == &source && offsetY > 0;
  const int rows = static_cast<int>(bottom - top);
  const int firstY = static_cast<int>(upward ? bottom - 1 : top);
  std::uint32_t* dst = target.Row(firstY + offsetY) + sx + offsetX;
  const std::uint32_t* src = source.Row(firstY) + sx;
  const std::ptrdiff_t dstStep = upward ? -std::ptrdiff_t{target.Width()} : target.Width();
  const std::ptrdiff_t srcStep = upward ? -std::ptrdiff_t{source.Width()} : source.Width();
  for (int i = 0; i < rows; ++i, dst += dstStep, src += srcStep) {
    if constexpr (Op == RowOp::Copy) {
      CopyRow(dst, src, width);
    } else {
      CombineRow<Op>(m, dst, src, width);
    }
  }
}

// Sample index of destination step i of n over a source span of length span, at pixel centres.
inline long long SampleOf(long long i, long long n, long long span) {
  return ((2 * i + 1) * span) / (2 * n);
}

void ScaledBlit(Bitmap& target, Rect to, const Bitmap& source, Rect from, const Minterms& m) {
  const int left = std::max(to.x, 0);
  const int top = std::max(to.y, 0);
  const int right = static_cast<int>(std::min<long long>((long long)to.x + to.width, target.Width()));
  const int bottom =
      static_cast<int>(std::min<long long>((long long)to.y + to.height, target.Height()));
  if (left >= right || top >= bottom) return;

  // A copy of the source keeps a blit of a bitmap onto itself well defined.
  const Bitmap* src = &source;
  Bitmap copy;
  if (&target == &source) {
    copy = source;
    src = &copy;
  }
  thread_local std::vector<int> columns;
  columns.resize(static_cast<std::size_t>(right - left));
  for (int x = left; x < right; ++x)
    columns[x - left] = static_cast<int>(from.x + SampleOf(x - to.x, to.width, from.width));

  for (int y = top; y < bottom; ++y) {
    const long long sy = from.y + SampleOf(y - to.y, to.height, from.height);
    if (sy < 0 || sy >= src->Height()) continue;
    const std::uint32_t* srow = src->Row(static_cast<int>(sy));
    std::uint32_t* drow = target.Row(y);
    for (int x = left; x < right; ++x) {
      const int sx = columns[x - left];
      if (sx < 0 || sx >= src->Width()) continue;
      drow[x] = Combine(m, srow[sx], drow[x]);
    }
  }
}

}  // namespace

bool RopUsesPattern(std::uint32_t rop) {
  const std::uint32_t t = RopTable(rop);
  return (t & 0x0F) != (t >> 4);
}

bool StretchBlit(Bitmap& target, Rect to, const Bitmap& source, Rect from, std::uint32_t rop) {
  if (RopUsesPattern(rop)) return false;
  if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0) return true;
  if (target.IsEmpty() || source.IsEmpty()) return true;
  const Minterms m = MintermsOf(rop);
  if (to.width == from.width && to.height == from.height) {
    switch (RowOpOf(rop)) {
      case RowOp::Copy: UnscaledBlit<RowOp::Copy>(target, to, source, from, m); break;
      case RowOp::And: UnscaledBlit<RowOp::And>(target, to, source, from, m); break;
      case RowOp::Or: UnscaledBlit<RowOp::Or>(target, to, source, from, m); break;
      case RowOp::General: UnscaledBlit<RowOp::General>(target, to, source, from, m); break;
    }
  } else {
    ScaledBlit(target, to, source, from, m);
  }
  return true;
}

bool Blit(Bitmap& target, int x, int y, const Bitmap& source, std::uint32_t rop) {
  return StretchBlit(target, {x, y, source.Width(), source.Height()}, source,
                     {0, 0, source.Width(), source.Height()}, rop);
}

}  // namespace gfx

// Fills the kind map: code + 10, except the four codes whose kinds lie elsewhere.
#include "objects/kind_map.h"

#include <algorithm>
#include <iterator>

std::int16_t KindMap[KindCodes];

void BuildKindMap() {
  for (int code = 0; code < KindCodes; ++code) KindMap[code] = static_cast<std::int16_t>(code + 10);
  KindMap[10] = 21;
  KindMap[11] = 22;
  KindMap[12] = HoldKind;
  KindMap[ReleaseCode] = 31;
}

void ResetKindMap() { std::fill(std::begin(KindMap), std::end(KindMap), std::int16_t{0}); }

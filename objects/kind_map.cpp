// Fills the kind map: code + 10, except the four codes whose kinds lie elsewhere.
#include "objects/kind_map.h"

void BuildKindMap(KindMap& kinds) {
  for (int code = 0; code < KindCodes; ++code) kinds[code] = static_cast<std::int16_t>(code + 10);
  kinds[10] = 21;
  kinds[11] = 22;
  kinds[12] = HoldKind;
  kinds[ReleaseCode] = 31;
}

// Fuzzes the number conversion of field text and both store rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/field_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const double number = FieldNumber({reinterpret_cast<const char*>(data), size});
  StoreField16(number);
  StoreCell32(number);
  return 0;
}

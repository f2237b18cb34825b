// The number conversion of a data-file field and the rules that store its result
// into the fixed-width fields of the tables.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal with optional sign and fraction, or the unsigned &H / &O forms; text that
// holds no number gives 0. Never fails.
double FieldNumber(std::string_view text);

// The conversion with what it left out: whether it found any digit (without one the value is
// 0 for want of a number) and whether text other than blanks follows the number.
struct FieldReading {
  double value = 0.0;
  bool hasDigits = false;
  bool restIgnored = false;
};
FieldReading ReadFieldNumber(std::string_view text);

// Truncates toward zero to 32 bits and keeps the low 16; outside the 32-bit range gives 0.
int16_t StoreField16(double number);

// Truncates toward zero to 64 bits and keeps the low 32; outside the 64-bit range gives 0.
int32_t StoreCell32(double number);

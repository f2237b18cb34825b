// The row trigger index and its registration.
#include "data/row_triggers.h"

#include <algorithm>
#include <iterator>

int32_t RowTriggers[TriggerRows * TriggerSlots] = {};

int RegisterRowTrigger(int row, int32_t value) {
  if (!IsTriggerRow(row)) return 0;
  int32_t* slots = RowTriggers + row * TriggerSlots;
  for (int slot = 0; slot < TriggerSlots; ++slot) {
    if (slots[slot] != 0) continue;
    slots[slot] = value;
    return 1;
  }
  return 0;
}

int32_t RowTrigger(int row, int slot) {
  if (!IsTriggerRow(row) || slot < 0 || slot >= TriggerSlots) return 0;
  return RowTriggers[row * TriggerSlots + slot];
}

void ResetRowTriggers() { std::fill(std::begin(RowTriggers), std::end(RowTriggers), 0); }

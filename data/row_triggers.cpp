// The row trigger index and its registration.
#include "data/row_triggers.h"

// Zero marks an empty slot, so values fill a row in registration order. Registering 0 itself
// returns 1 but leaves the slot open for the next value.
int RegisterRowTrigger(RowTriggers& triggers, int row, int32_t value) {
  if (!IsTriggerRow(row)) return 0;
  int32_t* slots = triggers.data() + row * TriggerSlots;
  for (int slot = 0; slot < TriggerSlots; ++slot) {
    if (slots[slot] != 0) continue;
    slots[slot] = value;
    return 1;
  }
  return 0;
}

int32_t RowTrigger(const RowTriggers& triggers, int row, int slot) {
  if (!IsTriggerRow(row) || slot < 0 || slot >= TriggerSlots) return 0;
  return triggers[row * TriggerSlots + slot];
}

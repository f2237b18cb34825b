// The row trigger index: for each map row, up to four records to spawn when the row
// enters. A value 1-255 is a mover record, a multiple of 256 a ground object record x 256.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int TriggerRows = 4096;
inline constexpr int TriggerSlots = 4;
inline constexpr int32_t GroundObjectTriggerScale = 256;
inline constexpr int32_t MoverTriggerMask = 255;

// Slot s of row r is element r * TriggerSlots + s; all 0 (empty) until registered.
using RowTriggers = std::array<int32_t, TriggerRows * TriggerSlots>;

// Puts value into the row's first empty slot: 1. A fifth trigger, or a row outside the
// index, is dropped: 0.
int RegisterRowTrigger(RowTriggers& triggers, int row, int32_t value);

inline bool IsTriggerRow(int row) { return row >= 0 && row < TriggerRows; }

// The slot's value, 0 for a row or slot outside the index.
int32_t RowTrigger(const RowTriggers& triggers, int row, int slot);

// Path-following movers: spawning from the mover path table, setting up a leg, and the
// per-frame motion along the legs on top of the map's scroll.
#pragma once

#include <cstdint>

#include "data/mover_path_table.h"
#include "objects/object_slots.h"

// Frames a new mover waits, not moving, before it first moves.
inline constexpr std::int16_t MoverSpawnDelay = 16;

// m is a mover path record number; one outside the table spawns nothing.
void SpawnMover(ObjectSlots& slots, const MoverPathTable& table, int m);

// Loads leg k of record m into slot s. A leg of (0, 0) stands still on the ground for one
// frame. A slot, record or leg outside its table changes nothing.
void SetUpLeg(ObjectSlots& slots, const MoverPathTable& table, int s, int m, int k);

// i is an occupied slot holding a mover.
void MoveMover(ObjectSlots& slots, const MoverPathTable& table, int i);

// Spawning a ground object from its record when its trigger row enters: one object, a
// cluster with four companions, the hold object, or the release of the hold object.
#pragma once

#include "data/ground_object_table.h"
#include "objects/kind_map.h"
#include "objects/object_slots.h"

// r is a ground-object record number; one outside the table, or a record whose kind code
// lies outside the kind map, spawns nothing.
void SpawnGroundObject(ObjectSlots& slots, const KindMap& kinds, const GroundObjectTable& table,
                       int r);

// Per-frame motion of the objects that are not movers: riding down with the map, or, for
// the hold object, descending to the hold line, holding, and rising away once released.
#pragma once

#include "objects/object_slots.h"

// i is an occupied slot that does not hold a mover.
void MoveGroundObject(ObjectSlots& slots, int i);

// The objects' turn in each frame: every occupied slot is moved by its rule and then drawn
// into the frame buffer, in slot order.
#pragma once

#include "data/mover_path_table.h"
#include "objects/object_slots.h"
#include "objects/sprite_tables.h"
#include "surface/surface.h"

// Moves every object (movers along their paths, the rest with the map) and draws each one
// whose delay is over with variant ObjectVariant of the sprite numbered by its kind. An object
// freed by its own motion is still drawn in that frame. Allocates nothing.
void UpdateObjects(ObjectSlots& slots, const MoverPathTable& moverPaths, Surface& frameBuffer,
                   const SpriteTables& sprites);

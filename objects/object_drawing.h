// Drawing one object's sprite through its transparency mask into the frame buffer.
#pragma once

#include <cstdint>

#include "objects/sprite_tables.h"
#include "surface/surface.h"

// Draws mask (n, v) with AND and then image (n, v) with OR, both at their own size with the
// top-left corner at frame-buffer pixel (left, top). A sprite number or variant outside the
// tables, or an entry that was not loaded, draws nothing.
void DrawObject(std::int16_t n, std::int16_t v, std::int16_t left, std::int16_t top,
                Surface& frameBuffer, const SpriteTables& sprites);

// Playfield geometry shared by the playback loop and the objects: where the map strip is
// drawn in the 512 x 368 buffers and where the screen area lies, in pixels.
#pragma once

// Buffer pixel of map column 0 and of the line each new map row's strip is drawn on; the
// origin of playfield coordinates.
inline constexpr int PlayfieldLeft = 56;
inline constexpr int PlayfieldTop = 16;

// The band between the strip line and the top of the screen area: four map rows.
inline constexpr int TopMarginRows = 4;
inline constexpr int TopMargin = TopMarginRows * 8;

// The screen area: playfield x 0..223 and y TopMargin..TopMargin + ScreenHeight - 1.
inline constexpr int ScreenWidth = 224;
inline constexpr int ScreenHeight = 288;

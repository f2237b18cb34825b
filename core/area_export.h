// An area as one picture: its 256 map rows, 28 tiles wide, with the row labels in a left
// margin, every object the area spawns at its place on the map and the movers' paths; and
// the list of those objects as JSON. Composed from the tables and the loaded images with the
// playback's own spawning, motion and drawing, with no window and no frame played.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/bitmap.h"

class Viewer;

inline constexpr int ExportRows = 256;
inline constexpr int ExportLabelMargin = 40;  // four glyphs and a gap
inline constexpr int ExportMapWidth = 28 * 8;
inline constexpr int ExportWidth = ExportLabelMargin + ExportMapWidth;
inline constexpr int ExportHeight = ExportRows * 8;

struct ExportLayers {
  bool map = true;
  bool labels = true;
  bool objects = true;
  bool paths = true;
};
// "map,labels,objects,paths" or any of them; false with `error` for an unknown name.
bool ParseExportLayers(std::string_view text, ExportLayers& layers, std::string& error);

struct MapPoint {
  int x = 0;  // map pixels from column 0
  int y = 0;  // map pixels from the picture's top, the area's last row
};

struct AreaObject {
  bool mover = false;      // record of the mover path table, else of the ground object table
  int record = 0;
  int code = 0;            // ground objects: the record's kind code
  int kind = 0;            // the sprite number it is drawn with
  std::int32_t spawnRow = 0;
  bool companion = false;  // one of the four a cluster spawns around itself
  MapPoint at;             // the top-left corner where it is first drawn
  int width = 0, height = 0;  // its sprite's size; 0 without one
  bool holds = false;      // the hold object: `hold` is where its hold begins
  MapPoint hold;
  std::vector<MapPoint> path;  // movers: from `at`, the end of each leg, the way out
};

// The rows an area's picture shows, top to bottom: the area's last row first.
std::int32_t AreaFirstRow(std::int32_t area);
// Picture line of a row's top.
int RowTop(std::int32_t area, std::int32_t row);

// Every object the area's rows spawn, in trigger order.
std::vector<AreaObject> ListAreaObjects(const Viewer& viewer, std::int32_t area);
gfx::Bitmap DrawArea(Viewer& viewer, std::int32_t area, const std::vector<AreaObject>& objects,
                     const ExportLayers& layers, int scale);
std::string AreaObjectsJson(std::int32_t area, const std::vector<AreaObject>& objects, int scale);

// FILE.png and FILE.json beside it; false with `error` when either cannot be written.
bool ExportArea(Viewer& viewer, std::int32_t area, const std::string& pngPath,
                const ExportLayers& layers, int scale, std::string& error);
// The JSON file's name beside the picture: the extension .png, if any, replaced.
std::string JsonPathFor(const std::string& pngPath);

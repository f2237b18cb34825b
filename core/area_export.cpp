// Area export: objects followed with the playback's own spawning and motion on scratch slots,
// drawn with its own object drawing; map and labels from the grid and the glyphs.
#include "core/area_export.h"

#include <cmath>
#include <fstream>
#include <memory>

#include "core/glyph_text.h"
#include "core/playback.h"
#include "core/viewer.h"
#include "objects/ground_object_motion.h"
#include "objects/ground_object_spawn.h"
#include "objects/mover_path.h"
#include "objects/object_drawing.h"
#include "objects/playfield.h"
#include "platform/gfx/scale.h"
#include "platform/gfx/shapes.h"
#include "platform/png_writer.h"

namespace {

constexpr int LabelLeft = 4;

// Far more than any path on the screen takes; a mover still in bounds then is left there.
constexpr int MaxFollowedFrames = 20000;

const gfx::Colorref PathColour = gfx::Rgb(255, 255, 0);
const gfx::Colorref HoldColour = gfx::Rgb(0, 255, 255);

// Where a slot's sprite lies on the map k frames after its spawn frame, that frame's move
// done: the buffer coordinate DrawObject is given, less the place of the row's strip, which
// entered one line below the strip line and has moved k lines since.
MapPoint OnMap(int rowTop, const ObjectSlot& slot, int k) {
  // The playfield offset is added before truncating and taken off after, so a fraction is cut
  // where the buffer coordinate cuts it. With a positive offset, a slot at -0.5 comes out as -1,
  // not 0.
  const int bufferX = static_cast<int>(std::trunc(slot.x + PlayfieldLeft));
  const int bufferY = static_cast<int>(std::trunc(slot.y + PlayfieldTop));
  // A slot at y = 1 with k = 0 lies exactly on rowTop, and so does one at y = 6 with k = 5. An
  // object that only scrolls with the map therefore keeps one map position, and only its own
  // motion shows.
  return {bufferX - PlayfieldLeft, rowTop + bufferY - (PlayfieldTop + 1) - k};
}

// A kind outside the sprite range leaves the size at 0 x 0, and Centre then gives the object's
// corner itself.
void SpriteSize(const Viewer& viewer, AreaObject& object) {
  if (object.kind < 0 || object.kind >= SpriteNumbers) return;
  const PixelSurface& image = viewer.surfaces.SpriteImages[ObjectVariant][object.kind];
  object.width = image.Width();
  object.height = image.Height();
}

// Moves the slot once to get its first drawn place. Only the hold kind is followed further, until
// its counter reaches 0.
void FollowGroundObject(ObjectSlots& slots, int i, int rowTop, AreaObject& object) {
  MoveGroundObject(slots, i);
  object.at = OnMap(rowTop, slots[i], 0);
  if (slots[i].kind != HoldKind) return;
  object.holds = true;
  for (int k = 0; k < MaxFollowedFrames && SlotInUse(slots[i]); ++k) {
    // The move for k = 0 was done above, before the kind test. Repeating it here would put the
    // slot one move ahead of k and shift the hold point.
    if (k > 0) MoveGroundObject(slots, i);
    if (slots[i].counter == 0) {
      object.hold = OnMap(rowTop, slots[i], k);
      return;
    }
  }
}

// Steps one mover until its slot is freed, recording the first place it is drawn, the end of each
// leg and the place it leaves. If it is freed before its delay runs out, the path stays empty.
void FollowMover(const Viewer& viewer, ObjectSlots& slots, int i, int rowTop, AreaObject& object) {
  ObjectSlot& slot = slots[i];
  bool drawn = false;
  int legEnds = 0;
  for (int k = 0; k < MaxFollowedFrames; ++k) {
    // Delay and counter are read before the move, because MoveMover works on the slot in place and
    // the leg test below needs the values the move started from.
    const bool moving = slot.delay == 0;
    const int counterBefore = slot.counter;
    MoveMover(slots, viewer.moverPathTable, i);
    const MapPoint here = OnMap(rowTop, slot, k);
    if (!SlotInUse(slot)) {
      if (drawn) object.path.push_back(here);  // where it leaves
      return;
    }
    // The first frame with no delay left gives the start of the path. The continue keeps that same
    // point from being added again as a leg end.
    if (!drawn && slot.delay == 0) {
      drawn = true;
      object.at = here;
      object.path.push_back(here);
      continue;
    }
    // Each leg's end once; after the last the course goes on unchanged to the way out.
    if (moving && counterBefore - 1 <= 0 && legEnds <= slot.lastLeg) {
      ++legEnds;
      object.path.push_back(here);
    }
  }
  // The last pass ran with k one below the limit, so the same k is needed to match the slot's
  // final position.
  if (drawn) object.path.push_back(OnMap(rowTop, slot, MaxFollowedFrames - 1));
}

void DrawLabel(Viewer& viewer, Surface& picture, int y, std::int32_t row) {
  int x = LabelLeft;
  for (const char ch : FormatRight(row, RowLabelWidth)) {
    // Glyphs start at the space: ' ' is glyph 0 and '0' (48) is glyph 16. The cast through
    // unsigned char and the mask keep the index within 0 to 255 even where char is signed.
    const unsigned glyph = (static_cast<unsigned char>(ch) - 32u) & 0xFFu;
    viewer.surfaces.GlyphSet[glyph].DrawOnto(x, y, -1, -1, gfx::RopSrcCopy, picture);
    x += GlyphCellSize;
  }
}

// Turns a map point, the sprite's corner, into a picture point at the sprite's middle. This is
// where lines get the label margin, so callers must pass points without it.
MapPoint Centre(const AreaObject& object, const MapPoint& at) {
  return {ExportLabelMargin + at.x + object.width / 2, at.y + object.height / 2};
}

void DrawPolyline(gfx::Bitmap& target, const std::vector<MapPoint>& points, gfx::Colorref colour) {
  for (std::size_t k = 1; k < points.size(); ++k)
    gfx::DrawLine(target, points[k - 1].x, points[k - 1].y, points[k].x, points[k].y, colour);
  // Paints the end point itself, which also makes a list of a single point visible, since the loop
  // draws nothing for it.
  if (!points.empty()) target.SetPixel(points.back().x, points.back().y, colour);
}

void AppendPoint(std::string& json, const MapPoint& point) {
  json += "{\"x\": " + std::to_string(point.x) + ", \"y\": " + std::to_string(point.y) + "}";
}

}  // namespace

// Layers named in the text are the only ones on, whatever `layers` held before. Repeated names do
// no harm, but an empty name is an error, so both "" and "map," are refused. On failure the layers
// read so far stay set.
bool ParseExportLayers(std::string_view text, ExportLayers& layers, std::string& error) {
  layers = ExportLayers{false, false, false, false};
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    if (name == "map") {
      layers.map = true;
    } else if (name == "labels") {
      layers.labels = true;
    } else if (name == "objects") {
      layers.objects = true;
    } else if (name == "paths") {
      layers.paths = true;
    } else {
      error = "--layers takes map, labels, objects and paths, not \"" + std::string(name) + "\"";
      return false;
    }
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

std::int32_t AreaFirstRow(std::int32_t area) { return AreaStartRow(area) - (ExportRows - 1); }

int RowTop(std::int32_t area, std::int32_t row) { return (row - AreaFirstRow(area)) * 8; }

std::vector<AreaObject> ListAreaObjects(const Viewer& viewer, std::int32_t area) {
  std::vector<AreaObject> objects;
  // Goes from the bottom of the picture up, from the area's start row to its lowest-numbered row.
  for (std::int32_t row = AreaStartRow(area); row >= AreaFirstRow(area); --row) {
    for (int trigger = 0; trigger < TriggerSlots; ++trigger) {
      const std::int32_t v = RowTrigger(viewer.rowTriggers, row, trigger);
      if (v <= 0) continue;
      // Each trigger gets its own empty slots, so objects of other triggers can neither take up
      // room nor be listed twice.
      ObjectSlots slots{};
      // Any bit under the mover mask makes the trigger a mover, and those bits are the record.
      // Otherwise the whole value divided by the scale is the ground object record.
      const bool mover = (v & MoverTriggerMask) != 0;
      const int record = mover ? v & MoverTriggerMask : v / GroundObjectTriggerScale;
      if (mover) {
        SpawnMover(slots, viewer.moverPathTable, record);
      } else {
        SpawnGroundObject(slots, viewer.kindMap, viewer.groundObjectTable, record);
      }
      for (int i = 0; i < ObjectSlotCount; ++i) {
        if (!SlotInUse(slots[i])) continue;
        AreaObject object;
        object.mover = mover;
        object.record = record;
        object.code = mover ? 0 : viewer.groundObjectTable.kindCode[record];
        object.kind = slots[i].kind;
        object.spawnRow = row;
        // With slots empty before the spawn, slot 0 is taken as the object itself and any later
        // slot as a companion.
        object.companion = i > 0;
        SpriteSize(viewer, object);
        if (mover) {
          FollowMover(viewer, slots, i, RowTop(area, row), object);
        } else {
          FollowGroundObject(slots, i, RowTop(area, row), object);
        }
        objects.push_back(std::move(object));
      }
    }
  }
  return objects;
}

gfx::Bitmap DrawArea(Viewer& viewer, std::int32_t area, const std::vector<AreaObject>& objects,
                     const ExportLayers& layers, int scale) {
  Surface picture;
  picture.SetImage(std::make_unique<gfx::Bitmap>(ExportWidth, ExportHeight));
  for (std::int32_t row = AreaFirstRow(area); row <= AreaStartRow(area); ++row) {
    const int y = RowTop(area, row);
    if (layers.map) {
      for (int column = 0; column < MapRowTiles; ++column) {
        const std::int32_t tile = MapGridCell(viewer.mapGrid, column, row) & TileNumberMask;
        // A tile number past the set is skipped, leaving that cell as the new bitmap had it.
        if (tile >= TileCount) continue;
        viewer.surfaces.TileSet[tile].DrawOnto(ExportLabelMargin + 8 * column, y, -1, -1,
                                               gfx::RopSrcCopy, picture);
      }
    }
    if (layers.labels) DrawLabel(viewer, picture, y, row);
  }
  gfx::Bitmap& target = *picture.Bitmap();
  if (layers.objects) {
    for (const AreaObject& object : objects) {
      DrawObject(static_cast<std::int16_t>(object.kind), ObjectVariant,
                 static_cast<std::int16_t>(ExportLabelMargin + object.at.x),
                 static_cast<std::int16_t>(object.at.y), picture, viewer.surfaces.SpriteSet());
      // The hold line belongs to the objects layer, so it shows even with paths off.
      if (object.holds)
        DrawPolyline(target, {Centre(object, object.at), Centre(object, object.hold)}, HoldColour);
    }
  }
  // A second pass over the objects, so that no sprite covers a path.
  if (layers.paths) {
    for (const AreaObject& object : objects) {
      if (!object.mover) continue;
      std::vector<MapPoint> points;
      for (const MapPoint& point : object.path) points.push_back(Centre(object, point));
      DrawPolyline(target, points, PathColour);
    }
  }
  // The bitmap belongs to the local surface, so this returns a copy.
  if (scale <= 1) return target;
  gfx::Bitmap scaled(ExportWidth * scale, ExportHeight * scale);
  gfx::ScaleInteger(target, scaled, scale, 0, 0);
  return scaled;
}

// Picture sizes and mapLeft are scaled, but positions, holds and paths stay in unscaled map
// pixels. A point's picture x is mapLeft + x * scale: at scale 2, x = 10 lies at 80 + 20 = 100.
std::string AreaObjectsJson(std::int32_t area, const std::vector<AreaObject>& objects, int scale) {
  std::string json = "{\n  \"area\": " + std::to_string(area) +
                     ",\n  \"firstRow\": " + std::to_string(AreaFirstRow(area)) +
                     ",\n  \"lastRow\": " + std::to_string(AreaStartRow(area)) +
                     ",\n  \"picture\": {\"width\": " + std::to_string(ExportWidth * scale) +
                     ", \"height\": " + std::to_string(ExportHeight * scale) +
                     ", \"scale\": " + std::to_string(scale) +
                     ", \"mapLeft\": " + std::to_string(ExportLabelMargin * scale) +
                     "},\n  \"objects\": [";
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const AreaObject& o = objects[k];
    json += k == 0 ? "\n" : ",\n";
    json += "    {\"table\": \"";
    json += o.mover ? MoverPathFileName : GroundObjectFileName;
    json += "\", \"record\": " + std::to_string(o.record);
    if (!o.mover) json += ", \"code\": " + std::to_string(o.code);
    json += ", \"kind\": " + std::to_string(o.kind) + ", \"spawnRow\": " + std::to_string(o.spawnRow);
    if (o.companion) json += ", \"companion\": true";
    json += ", \"position\": ";
    AppendPoint(json, o.at);
    if (o.holds) {
      json += ", \"hold\": ";
      AppendPoint(json, o.hold);
    }
    if (o.mover) {
      json += ", \"path\": [";
      for (std::size_t p = 0; p < o.path.size(); ++p) {
        if (p > 0) json += ", ";
        AppendPoint(json, o.path[p]);
      }
      json += "]";
    }
    json += "}";
  }
  json += objects.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

std::string JsonPathFor(const std::string& pngPath) {
  const std::size_t slash = pngPath.find_last_of('/');
  const std::size_t dot = pngPath.find_last_of('.');
  // A dot before the last slash belongs to a folder: "out.d/area" becomes "out.d/area.json".
  // Otherwise whatever follows the last dot is replaced, not just "png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return pngPath + ".json";
  return pngPath.substr(0, dot) + ".json";
}

bool ExportArea(Viewer& viewer, std::int32_t area, const std::string& pngPath,
                const ExportLayers& layers, int scale, std::string& error) {
  // One list feeds both files, so picture and JSON describe the same objects. The picture is
  // written first: if it fails no JSON is written, and if the JSON fails the picture stays.
  const std::vector<AreaObject> objects = ListAreaObjects(viewer, area);
  const std::string failure = gfx::WritePng(DrawArea(viewer, area, objects, layers, scale), pngPath);
  if (!failure.empty()) {
    error = "cannot write " + pngPath + ": " + failure;
    return false;
  }
  const std::string jsonPath = JsonPathFor(pngPath);
  std::ofstream json(jsonPath, std::ios::binary | std::ios::trunc);
  json << AreaObjectsJson(area, objects, scale);
  // Closing before the test flushes the buffered text, so a failed last write is caught as well as
  // a failed open.
  json.close();
  if (!json) {
    error = "cannot write " + jsonPath;
    return false;
  }
  return true;
}

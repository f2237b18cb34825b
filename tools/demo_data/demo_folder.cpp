// Assembles and writes the demo folder. The layout is the viewer's: bmp/map/NNN.bmp, bmp/chrNN-V.bmp,
// bmp/asc_chr/asc_chrNN.bmp, bmp/msk/ (empty), area_mapdata.csv, ground_chr_data.csv, vetrinox_move_data.csv.
#include "tools/demo_data/demo_folder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tools/demo_data/area_profiles.h"
#include "tools/demo_data/bmp_writer.h"
#include "tools/demo_data/csv_writer.h"
#include "tools/demo_data/demo_map.h"
#include "tools/demo_data/glyph_font.h"
#include "tools/demo_data/object_tables.h"
#include "tools/demo_data/sprite_art.h"
#include "tools/demo_data/tile_art.h"
#include "tools/demo_data/tile_catalogue.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

// Builds the demo data and puts it on disk as one folder. WriteDemoFolder has WriteAll fill a
// temporary folder next to the target, and only a complete set takes the target's name. Images
// pass through WriteImage and the tables through DataFilesOf, and both end in WriteBytes; a
// failure travels back as false with its reason in error. MakeDataFiles uses the same DataFilesOf,
// so its texts match the written files for the same seed.
bool WriteBytes(const fs::path& path, const void* data, std::size_t size, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (out) out.close();
  if (out) return true;
  error = "cannot write " + path.string();
  return false;
}

bool WriteImage(const fs::path& path, const Image& image, std::string& error) {
  const std::vector<std::uint8_t> bytes = EncodeBmp24(image);
  return WriteBytes(path, bytes.data(), bytes.size(), error);
}

// Pads with zeros on the left and never cuts: 7 at width 3 gives 007, 1234 stays 1234. The
// comparison comes first because the subtraction is unsigned and would wrap for a longer number.
std::string Digits(int value, int width) {
  std::string s = std::to_string(value);
  return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

std::string MapGridText(const DemoMap& map) {
  std::string text;
  // Five bytes a cell is only a starting size; the string grows if flagged cells need more digits.
  text.reserve(static_cast<std::size_t>(MapRows) * MapColumns * 5);
  std::vector<int> fields(MapColumns);
  for (int row = 0; row < MapRows; ++row) {
    // The whole cell value goes out, flag bits included, so readers must mask it to get the tile
    // number.
    for (int c = 0; c < MapColumns; ++c) fields[c] = map.CellAt(c, row);
    AppendCsvLine(text, fields);
  }
  return text;
}

// Takes the row's own area even inside a blend zone, and turns market town into market_town.
std::string AreaWord(int row) {
  std::string name = ProfileOfArea(AreaOfRow(row)).name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
}

std::string GroundText(const ObjectTables& tables) {
  std::string text;
  AppendCsvLine(text, std::vector<std::string>{"kind", "name", "note", "x_tile", "trigger_row", "x_fine", "y_start",
                                               "comment"});
  for (const GroundRecord& g : tables.ground) {
    // The order of these eight values must follow the header line above; nothing checks it.
    AppendCsvLine(text, std::vector<std::string>{std::to_string(g.kindCode), NameOfCode(g.kindCode), "-",
                                                 std::to_string(g.xTile), std::to_string(g.triggerRow),
                                                 std::to_string(g.xFine), std::to_string(g.yStart), AreaWord(g.triggerRow)});
  }
  return text;
}

std::string MoverText(const ObjectTables& tables) {
  std::string text;
  std::vector<std::string> header{"x_tile", "trigger_row", "x_fine", "y_start", "leg_count"};
  for (int k = 0; k < MaxLegs; ++k) {
    header.push_back("dx" + std::to_string(k));
    header.push_back("dy" + std::to_string(k));
  }
  AppendCsvLine(text, header);
  for (const MoverRecord& m : tables.movers) {
    std::vector<int> fields{m.xTile, m.triggerRow, m.xFine, m.yStart, m.legCount};
    // Writes all MaxLegs pairs whatever legCount says, so each line has as many columns as the
    // header.
    for (int k = 0; k < MaxLegs; ++k) {
      fields.push_back(m.legDx[k]);
      fields.push_back(m.legDy[k]);
    }
    AppendCsvLine(text, fields);
  }
  return text;
}

DataFiles DataFilesOf(const DemoMap& map, const ObjectTables& tables) {
  // The order must match the members of DataFiles. All three are strings, so a swap would compile
  // and put the wrong text in a file.
  return {MapGridText(map), GroundText(tables), MoverText(tables)};
}

bool WriteAll(const fs::path& root, std::uint64_t seed, std::string& error) {
  std::error_code ec;
  for (const char* dir : {"bmp/map", "bmp/msk", "bmp/asc_chr"}) {
    fs::create_directories(root / dir, ec);
    // Tests ec and not the return value, which is also false when the folder already exists.
    if (ec) {
      error = "cannot create " + (root / dir).string() + ": " + ec.message();
      return false;
    }
  }
  for (int t = 0; t < TileCount; ++t) {
    if (!WriteImage(root / "bmp/map" / (Digits(t, 3) + ".bmp"), PaintTile(t, seed), error)) return false;
  }
  // Sprites and their variants are numbered from 1, while tiles and glyphs start at 0.
  for (int n = 1; n <= SpriteCount; ++n) {
    for (int v = 1; v <= SpriteVariants; ++v) {
      const std::string name = "chr" + Digits(n, 2) + "-" + std::to_string(v) + ".bmp";
      if (!WriteImage(root / "bmp" / name, PaintSprite(n, v), error)) return false;
    }
  }
  for (int g = 0; g < GlyphCount; ++g) {
    if (!WriteImage(root / "bmp/asc_chr" / ("asc_chr" + Digits(g, 2) + ".bmp"), PaintGlyph(g), error)) return false;
  }
  const DemoMap map = GenerateMap(seed);
  const DataFiles files = DataFilesOf(map, PlaceObjects(map, seed));
  // Stops at the first file that fails, so error names that one.
  return WriteBytes(root / "area_mapdata.csv", files.mapGrid.data(), files.mapGrid.size(), error) &&
         WriteBytes(root / "ground_chr_data.csv", files.groundTable.data(), files.groundTable.size(), error) &&
         WriteBytes(root / "vetrinox_move_data.csv", files.moverTable.data(), files.moverTable.size(), error);
}

}  // namespace

DataFiles MakeDataFiles(std::uint64_t seed) {
  const DemoMap map = GenerateMap(seed);
  return DataFilesOf(map, PlaceObjects(map, seed));
}

bool WriteDemoFolder(const WriteOptions& options, std::string& error) {
  if (options.outputDir.empty()) {
    error = "no output folder given";
    return false;
  }
  std::error_code ec;
  fs::path out = fs::path(options.outputDir);
  if (!out.has_filename()) out = out.parent_path();  // "OUT/" names OUT
  // Looks at a symbolic link itself, so a link whose target is gone still counts as existing and
  // needs force.
  const bool exists = fs::exists(fs::symlink_status(out, ec));
  if (exists && !options.force) {
    error = out.string() + " already exists (use --force to replace it)";
    return false;
  }
  // Built from the path after its trailing slash is dropped; otherwise the temporary folder would
  // lie inside the target. As a sibling it can simply be renamed into place.
  const fs::path temp = out.string() + ".tmp-" + std::to_string(getpid());
  fs::remove_all(temp, ec);
  if (!WriteAll(temp, options.seed, error)) {
    fs::remove_all(temp, ec);
    return false;
  }
  // The old folder goes only after the new set is fully written, so a failed write leaves it as it
  // was. If removal fails, the temporary folder is kept and the message says where it is.
  if (exists) {
    fs::remove_all(out, ec);
    if (ec) {
      error = "cannot remove " + out.string() + ": " + ec.message() + "; the new set is in " + temp.string();
      return false;
    }
  }
  fs::rename(temp, out, ec);
  if (ec) {
    // The message is built before the cleanup below, which reuses ec.
    error = "cannot rename " + temp.string() + " to " + out.string() + ": " + ec.message();
    fs::remove_all(temp, ec);
    return false;
  }
  return true;
}

}  // namespace demo

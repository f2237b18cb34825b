// The check of a data folder: the readers and loaders report what they meet as they fill the
// tables; then what the playback needs from the tables (tiles, sprites, glyphs) and what it
// does with the record values is checked against what loaded.
#include "core/data_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include "core/asset_check.h"
#include "core/asset_loading.h"
#include "core/glyph_text.h"
#include "core/playback.h"
#include "core/viewer.h"
#include "data/text_output.h"

namespace {

// Loads a data folder into a windowless viewer while collectors note what the loaders meet, then
// works out what playback would ask of the loaded tables. Loading has to come first, because the
// tile, sprite and glyph passes look up its findings by file name and raise those whose image is
// in use to errors. The ground, mover and mask folder passes add findings of their own. All of it
// gathers in one CheckReport, which is printed as text or JSON and supplies the exit status.
constexpr std::int16_t MoverCode = 4;  // the ground code whose kind is the movers'
constexpr int PlayedRows = TriggerRows;
constexpr char MaskFolder[] = "bmp/msk";

// Where each file's finding sits, so that what needs a missing or refused image can make it
// an error and say what is lost.
std::map<std::string, std::size_t> FindingsByFile(const CheckReport& report) {
  // Positions are stored, not pointers, so entries survive the vector growing as later passes
  // report more. emplace keeps the first finding of a file and ignores later ones.
  std::map<std::string, std::size_t> byFile;
  for (std::size_t i = 0; i < report.findings.size(); ++i) byFile.emplace(report.findings[i].file, i);
  return byFile;
}

// Raises an existing finding in place instead of adding a second one for the file. A file without
// a finding is left alone, and when several uses share a file the last effect stands.
void MarkNeeded(CheckReport& report, const std::map<std::string, std::size_t>& byFile,
                const std::string& file, std::string effect) {
  const auto found = byFile.find(file);
  if (found == byFile.end()) return;
  Finding& finding = report.findings[found->second];
  finding.level = FindingLevel::Error;
  finding.effect = std::move(effect);
}

// The count includes the use already described, so 1 adds nothing and 3 with "cells" gives " (3
// cells in all)".
std::string MoreText(int count, std::string_view what) {
  if (count <= 1) return "";
  return " (" + std::to_string(count) + " " + std::string(what) + " in all)";
}

// Row and column count from 0. The cell keeps the raw map value, including bits outside the tile
// number, so that the report can quote it.
struct FirstUse {
  int count = 0;
  int row = 0;
  int column = 0;
  std::int32_t cell = 0;
};

// Every cell the playback draws: rows 0..4095, columns 0..27.
void CheckTiles(CheckReport& report, const std::map<std::string, std::size_t>& byFile, const Viewer& viewer) {
  std::map<int, FirstUse> uses;
  for (int row = 0; row < PlayedRows; ++row) {
    for (int column = 0; column < MapRowTiles; ++column) {
      const std::int32_t cell = MapGridCell(viewer.mapGrid, column, row);
      const int tile = cell & TileNumberMask;
      // The range test has to come first: it keeps a masked number of TileCount or more from being
      // used as an index into TileSet.
      if (tile < TileCount && viewer.surfaces.TileSet[tile].Bitmap() != nullptr) continue;
      FirstUse& use = uses[tile];
      // A new entry starts at count 0, and the assignment sets the count to 1 along with the
      // place. Later cells only raise the count, so the place stays that of the first cell in row
      // order.
      if (use.count++ == 0) use = {1, row, column, cell};
    }
  }
  for (const auto& [tile, use] : uses) {
    const std::string where = "line " + std::to_string(use.row + 1) + " column " + std::to_string(use.column);
    // A number in range has an image file, whose own finding is raised. A number beyond it names
    // no file, so the map line gets the error, with lines counted from 1 and columns from 0.
    if (tile < TileCount) {
      MarkNeeded(report, byFile, TileFileName(tile),
                 use.count == 1 ? "1 map cell shows what scrolled into it, at " + where
                                : std::to_string(use.count) +
                                      " map cells show what scrolled into them, first at " + where);
      continue;
    }
    report.Report({FindingLevel::Error, MapGridFileName, use.row + 1, 0, "column " + std::to_string(use.column),
                   std::to_string(use.cell),
                   "tile " + std::to_string(tile) + " has no bitmap (tiles are 0-" +
                       std::to_string(TileCount - 1) + ")",
                   "the cell shows what scrolled into it" + MoreText(use.count, "cells")});
  }
}

// The records whose triggers made it into the index.
struct FiringRecords {
  std::array<bool, GroundObjectRecords + 1> ground{};
  std::array<bool, MoverPathRecords + 1> movers{};
};

// Works back from the row index to record numbers. A value with a MoverTriggerMask bit is taken
// whole as the mover record; any other positive value is divided by GroundObjectTriggerScale to
// give the ground record. Both are compared with the record count before they index an array. A
// quotient of 0 sets slot 0, which CheckSprites never reads, as it starts at 1.
FiringRecords RecordsThatFire(const RowTriggers& triggers) {
  FiringRecords firing;
  for (const std::int32_t v : triggers) {
    if (v <= 0) continue;
    if ((v & MoverTriggerMask) != 0) {
      if (v <= MoverPathRecords) firing.movers[v] = true;
    } else if (v / GroundObjectTriggerScale <= GroundObjectRecords) {
      firing.ground[v / GroundObjectTriggerScale] = true;
    }
  }
  return firing;
}

struct SpriteUse {
  int count = 0;
  std::string first;
};

void NeedSprite(std::map<int, SpriteUse>& uses, int sprite, const std::string& who) {
  SpriteUse& use = uses[sprite];
  if (use.count++ == 0) use.first = who;
}

// Sprites drawn by the records whose triggers fire, variant 1 of the sprite of each kind.
void CheckSprites(CheckReport& report, const std::map<std::string, std::size_t>& byFile, const Viewer& viewer) {
  std::map<int, SpriteUse> uses;
  const FiringRecords firing = RecordsThatFire(viewer.rowTriggers);
  const KindMap& kindMap = viewer.kindMap;
  for (int g = 1; g <= GroundObjectRecords; ++g) {
    if (!firing.ground[g]) continue;
    const int code = viewer.groundObjectTable.kindCode[g];
    // The range test guards the kindMap lookups below; codes outside it are left to
    // CheckGroundRecords. A record with ReleaseCode asks for no sprite here.
    if (!IsKindCode(code) || code == ReleaseCode) continue;
    const std::string who = "ground record " + std::to_string(g);
    NeedSprite(uses, kindMap[code], who);
    if (kindMap[code] == ClusterKind) NeedSprite(uses, kindMap[CompanionCode], who);
  }
  for (int m = 1; m <= MoverPathRecords; ++m)
    if (firing.movers[m]) NeedSprite(uses, MoverKind, "mover record " + std::to_string(m));
  for (const auto& [sprite, use] : uses) {
    if (viewer.surfaces.SpriteImages[ObjectVariant][sprite].Bitmap() != nullptr) continue;
    // The first user is named, so the others are count - 1: three records give "ground record 5
    // and 2 more draw it".
    MarkNeeded(report, byFile, SpriteFileName(sprite, ObjectVariant),
               "invisible: " + use.first +
                   (use.count > 1 ? " and " + std::to_string(use.count - 1) + " more draw it" : " draws it"));
  }
}

// The glyphs of the row labels, which are the numbers 0..4095 right-aligned in four places.
void CheckGlyphs(CheckReport& report, const std::map<std::string, std::size_t>& byFile, const Viewer& viewer) {
  // Indexed as DrawGlyphText does, by character minus 32: a blank is glyph 0 and the digits 0 to 9
  // are glyphs 16 to 25. Formatting the real labels also brings in the blanks that pad short
  // numbers.
  std::array<bool, GlyphCount> needed{};
  for (int row = 0; row < PlayedRows; ++row)
    for (const char ch : FormatRight(row, RowLabelWidth))
      needed[(static_cast<unsigned char>(ch) - 32u) & 0xFFu] = true;
  for (int glyph = 0; glyph < GlyphCount; ++glyph) {
    if (!needed[glyph] || viewer.surfaces.GlyphSet[glyph].Bitmap() != nullptr) continue;
    const char ch = static_cast<char>(glyph + 32);
    MarkNeeded(report, byFile, GlyphFileName(glyph % GlyphFiles),
               std::string("the row labels miss their ") + (ch == ' ' ? "blanks" : std::string("'") + ch + "'"));
  }
}

Finding RecordFinding(FindingLevel level, const RecordFindings& records, int record, std::string field,
                      std::optional<std::string> value, std::string problem, std::string effect) {
  const auto& lines = records.RecordLines();
  const int line = record <= static_cast<int>(lines.size()) ? lines[record - 1] : 0;
  return {level, records.File(), line, record, std::move(field), std::move(value), std::move(problem),
          std::move(effect)};
}

void CheckGroundRecords(CheckReport& report, const RecordFindings& records, const GroundObjectTable& table) {
  const int read = static_cast<int>(records.RecordLines().size());
  for (int g = 1; g <= read; ++g) {
    const int code = table.kindCode[g];
    // An out-of-range code is an error because the record is lost; the movers' code still spawns
    // an object, so it is only a warning.
    if (!IsKindCode(code)) {
      report.Report(RecordFinding(FindingLevel::Error, records, g, "kindCode", std::to_string(code),
                                  "outside 0-" + std::to_string(KindCodes - 1), "the record spawns nothing"));
    } else if (code == MoverCode) {
      report.Report(RecordFinding(FindingLevel::Warning, records, g, "kindCode", std::to_string(code),
                                  "code 4 is the movers' kind",
                                  "the object rides with the map, drawn as sprite " + std::to_string(MoverKind)));
    }
  }
}

void CheckMoverRecords(CheckReport& report, const RecordFindings& records, const MoverPathTable& table) {
  const int read = static_cast<int>(records.RecordLines().size());
  for (int m = 1; m <= read; ++m) {
    const int legCount = table.legCount[m];
    if (legCount > MoverLegs) {
      report.Report(RecordFinding(FindingLevel::Warning, records, m, "legCount", std::to_string(legCount),
                                  "above " + std::to_string(MoverLegs),
                                  "the mover follows its " + std::to_string(MoverLegs) +
                                      " legs, then repeats the last"));
    } else if (legCount <= 0) {
      report.Report(RecordFinding(FindingLevel::Warning, records, m, "legCount", std::to_string(legCount),
                                  "0 or less", "the mover repeats its first leg"));
    }
    // The legs the mover follows; the last of them it repeats.
    const int followed = std::clamp(legCount, 1, MoverLegs);
    for (int leg = 0; leg < followed; ++leg) {
      if (table.legDx[m][leg] != 0 || table.legDy[m][leg] != 0) continue;
      // Only a leg with both steps 0 gets here. With three legs followed, such a leg 0 or 1 holds
      // for one frame, while leg 2 is repeated and so holds for good.
      report.Report(RecordFinding(FindingLevel::Warning, records, m, "leg " + std::to_string(leg), std::nullopt,
                                  "a leg of (0, 0)",
                                  leg == followed - 1 ? "the mover stops and rides with the ground from then on"
                                                      : "the mover rides with the ground for one frame"));
    }
  }
}

// The masks a start generates are written into bmp/msk, which must be a folder for that.
void CheckMaskFolder(CheckReport& report, const std::filesystem::path& folder, int generated) {
  std::error_code error;
  // The error_code overload keeps a failed lookup from throwing. A status that could not be
  // determined counts as not existing, so it is reported as missing.
  const std::filesystem::file_status status = std::filesystem::status(folder / MaskFolder, error);
  if (generated == 0 || std::filesystem::is_directory(status)) return;
  report.Report({FindingLevel::Warning, MaskFolder, 0, 0, "", std::nullopt,
                 std::filesystem::exists(status) ? "not a folder" : "missing",
                 "the " + std::to_string(generated) +
                     " generated masks cannot be written: every start shows a message box for each and "
                     "generates them again"});
}

// Splits total into loaded, refused and missing. Records read past total are ignored, cut-short
// ones are refused and the rest are missing: total 10, read 8 and 1 cut short give 7 loaded, 1
// refused and 2 missing. An unread table counts whole as missing or refused.
GroupTally TableTally(std::string name, int total, int read, int cutShort, bool unread, bool missingFile) {
  GroupTally tally{std::move(name), total};
  if (unread) {
    (missingFile ? tally.missing : tally.refused) = total;
    return tally;
  }
  tally.loaded = std::min(read, total) - cutShort;
  tally.refused = cutShort;
  tally.missing = total - tally.loaded - tally.refused;
  return tally;
}

// Compares with the literal problem text "missing", so that wording is part of the logic: changing
// it in the finding would turn missing tables into refused ones.
bool MissingReported(const CheckReport& report, const std::string& file) {
  return std::any_of(report.findings.begin(), report.findings.end(),
                     [&](const Finding& f) { return f.file == file && f.problem == "missing"; });
}

}  // namespace

CheckReport CheckDataFolder(const std::filesystem::path& folder) {
  CheckReport report;
  // No window: nothing is shown, and the buffers stay empty.
  const auto viewer = std::make_unique<Viewer>(folder, ViewerServices{});

  // As LoadViewerFiles loads them, each reader and loader with its findings.
  AssetCheck assets(report);
  LoadAssets(*viewer, &assets);
  MapFindings map(report, MapGridFileName, MapRowTiles, PlayedRows);
  LoadMapGrid(viewer->mapGrid, folder / MapGridFileName, &map);
  BuildKindMap(viewer->kindMap);
  NoProgress progress;
  RecordFindings movers(report, MoverPathFileName, MoverPathFields);
  LoadMoverPathTable(viewer->moverPathTable, viewer->rowTriggers, folder / MoverPathFileName, progress,
                     &movers);
  RecordFindings ground(report, GroundObjectFileName, GroundObjectFields);
  LoadGroundObjectTable(viewer->groundObjectTable, viewer->rowTriggers, folder / GroundObjectFileName,
                        progress, &ground);

  // Loaded sprites without a loaded mask are those whose masks a start generates: 120 sprites and
  // 100 masks give 20.
  CheckMaskFolder(report, folder, assets.sprites.loaded - assets.masks.loaded);
  CheckGroundRecords(report, ground, viewer->groundObjectTable);
  CheckMoverRecords(report, movers, viewer->moverPathTable);
  // Built once the loaders have reported, since the three passes below can only raise findings
  // that are already present.
  const auto byFile = FindingsByFile(report);
  CheckTiles(report, byFile, *viewer);
  CheckSprites(report, byFile, *viewer);
  CheckGlyphs(report, byFile, *viewer);

  const int mapRows = std::min(map.RowsRead(), PlayedRows);
  report.groups.push_back(TableTally("map rows", PlayedRows, mapRows, 0, map.Unread(),
                                     MissingReported(report, MapGridFileName)));
  report.groups.push_back(TableTally("ground records", GroundObjectRecords,
                                     static_cast<int>(ground.RecordLines().size()), ground.RecordsCutShort(),
                                     ground.Unread(), MissingReported(report, GroundObjectFileName)));
  report.groups.push_back(TableTally("mover records", MoverPathRecords,
                                     static_cast<int>(movers.RecordLines().size()), movers.RecordsCutShort(),
                                     movers.Unread(), MissingReported(report, MoverPathFileName)));
  // Missing is what remains after loaded and refused: of 701 with 698 loaded and 1 refused, it is
  // 2.
  for (GroupTally* tally : {&assets.tiles, &assets.sprites, &assets.masks, &assets.glyphs}) {
    tally->missing = tally->total - tally->loaded - tally->refused;
    report.groups.push_back(*tally);
  }
  return report;
}

// Works from the surfaces alone, without findings. A group is listed only when it loaded less than
// its total.
std::string MissingImagesLine(const ViewerSurfaces& surfaces, std::string_view folder) {
  auto loaded = [](const PixelSurface* first, int count) {
    return static_cast<int>(
        std::count_if(first, first + count, [](const PixelSurface& s) { return s.Bitmap() != nullptr; }));
  };
  int sprites = 0;
  for (int number = 1; number <= LoadedSpriteNumbers; ++number)
    for (int variant = 1; variant <= LoadedSpriteVariants; ++variant)
      sprites += surfaces.SpriteImages[variant][number].Bitmap() != nullptr ? 1 : 0;
  const GroupTally groups[] = {{"tiles", TileCount, loaded(surfaces.TileSet, TileCount)},
                               {"sprites", LoadedSpriteNumbers * LoadedSpriteVariants, sprites},
                               {"glyphs", GlyphFiles, loaded(surfaces.GlyphSet, GlyphFiles)}};
  std::vector<std::string> parts;
  for (const GroupTally& group : groups)
    if (group.loaded < group.total)
      parts.push_back(std::to_string(group.loaded) + " of " + std::to_string(group.total) + " " + group.name);
  if (parts.empty()) return "";
  std::string line;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The last part is joined with " and ", those before it with a comma, so three parts read as
    // "a, b and c".
    if (i > 0) line += i + 1 == parts.size() ? " and " : ", ";
    line += parts[i];
  }
  return line + " loaded from " + std::string(folder) + " (run --check for details)";
}

int RunCheck(const ViewerOptions& options) {
  const std::filesystem::path folder = options.dataFolder.empty() ? "." : options.dataFolder;
  std::error_code error;
  // This overload returns false instead of throwing, so a folder that cannot be examined also ends
  // with 2 and no report, in JSON mode too.
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "korvane-map: cannot use %s as the data folder: not a folder\n",
                 folder.string().c_str());
    return 2;
  }
  const CheckReport report = CheckDataFolder(folder);
  const std::string out = options.json ? ReportJson(report, folder.string()) : ReportText(report);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return report.ExitStatus();
}

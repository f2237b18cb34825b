// The check on small data folders made here, each with one or two faults, and on the demo data.
#include "core/data_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/support/bmp_files.h"
#include "tests/support/scratch_folder.h"
#include "tools/demo_data/demo_folder.h"

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, since an ofstream does not create them. An existing file is
// replaced, and the unnamed stream closes at the end of its statement, so the text is on disk when
// this returns.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // Binary mode keeps each "\r\n" as two bytes on every platform; text mode would add a second
  // carriage return on Windows.
  std::ofstream(path, std::ios::binary) << text;
}

// Every pixel gets the same colour, because the expected findings depend on a picture's size and
// format and not on what it shows.
void WriteImage(const fs::path& path, int width, int height) {
  const test_support::Bytes bytes = test_support::MakeBmp24(width, height, [](int, int) { return 0x2828C8u; });
  WriteText(path, std::string(bytes.begin(), bytes.end()));
}

// Fields are joined without any quoting, so a quote mark in a field reaches the file as it stands.
// The case with xTile "\"3\"" needs that.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "," : "") + fields[i];
  return line + "\r\n";
}

std::string Header(int fields) { return Line(std::vector<std::string>(fields, "title")); }

// kindCode, two ignored fields, xTile, triggerRow, xFine, yStart, one ignored field.
std::string GroundRecord(const std::string& kindCode, const std::string& xTile = "3",
                         const std::string& triggerRow = "10") {
  // Eight fields, to match Header(8). The default trigger row 10 is shared, so several records
  // made with the defaults pile up on one row.
  return Line({kindCode, "turret", "-", xTile, triggerRow, "0", "0", "note"});
}

// xTile, triggerRow, xFine, yStart, legCount, then 15 legs of (0, 4) unless given.
std::string MoverRecord(const std::string& legCount, std::vector<std::string> legs = {}) {
  // Five leading fields and 30 leg numbers make the 35 of Header(35). Legs come as a flat list of
  // dx, dy pairs, so their count must be even: {"0", "0", "4", "4", "0", "0"} is three legs, and
  // twelve more are added. An odd count would end with 31 numbers.
  std::vector<std::string> fields{"5", "20", "0", "0", legCount};
  for (std::size_t i = legs.size(); i < 30; i += 2) {
    legs.push_back("0");
    legs.push_back("4");
  }
  fields.insert(fields.end(), legs.begin(), legs.end());
  return Line(fields);
}

constexpr char GroundFile[] = "ground_chr_data.csv";
constexpr char MoverFile[] = "vetrinox_move_data.csv";
constexpr char MapFile[] = "area_mapdata.csv";

// A folder with every file that its one ground object (code 0, sprite 10), its one mover
// (sprite 14), its map of tile 0 and its row labels need: notes only.
class CheckFolder : public ::testing::Test {
 public:
  // Builds the base that every fault starts from. It must give no error or warning of its own,
  // because the fault cases compare the whole list of errors and warnings.
  void SetUp() override {
    scratch = std::make_unique<test_support::ScratchFolder>("check");
    folder = scratch->Path();
    WriteImage(folder / "bmp/map/000.bmp", 8, 8);
    // Each mask has the size of its sprite, as a different size would give a warning.
    for (const char* sprite : {"chr10-1", "chr14-1"}) {
      WriteImage(folder / "bmp" / (std::string(sprite) + ".bmp"), 16, 16);
      WriteImage(folder / "bmp/msk" / (std::string(sprite) + "-ms.bmp"), 16, 16);
    }
    // A glyph's number is its character code less 32: 00 is the space, and 16 to 25 are the digits
    // '0' to '9', since '0' is 48. These eleven are what the row labels use.
    for (const char* glyph : {"00", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25"})
      WriteImage(folder / "bmp/asc_chr" / ("asc_chr" + std::string(glyph) + ".bmp"), 8, 8);
    // Two lines of three cells are enough: cells that the file does not give count as tile 0,
    // which has a bitmap here.
    WriteText(folder / MapFile, "0,0,0\r\n0,0,0\r\n");
    WriteText(folder / GroundFile, Header(8) + GroundRecord("0"));
    WriteText(folder / MoverFile, Header(35) + MoverRecord("1"));
  }
  void TearDown() override { scratch.reset(); }
  // A new folder for the next case of a table.
  void Refresh() {
    // The old folder is let go before SetUp makes the next one, and SetUp then gives both members
    // new values. The test framework calls TearDown once more at the end for the last folder.
    TearDown();
    SetUp();
  }

  // Holds the scratch folder of the present case. The path below is taken from it and is out of
  // date once Refresh has replaced it.
  std::unique_ptr<test_support::ScratchFolder> scratch;
  fs::path folder;
};

// Splits the findings in two: true gives the notes, false gives errors and warnings together. The
// report's order is kept, so a comparison with a list also checks the order.
std::vector<std::string> LinesAt(const CheckReport& report, bool notes) {
  std::vector<std::string> lines;
  for (const Finding& f : report.findings)
    if ((f.level == FindingLevel::Note) == notes) lines.push_back(FindingLine(f));
  return lines;
}

// Guards the base itself. If this fails, the fault cases fail too, each with the same extra lines.
TEST_F(CheckFolder, TheBaseFolderHasOnlyNotes) {
  const CheckReport report = CheckDataFolder(folder);
  EXPECT_EQ(LinesAt(report, false), std::vector<std::string>{});
  EXPECT_EQ(report.ExitStatus(), 0);
}

// One fault and what the check must say about it. The errors and warnings must match in full and
// in order, while a note is only looked for, since the base folder gives notes too.
struct FaultCase {
  const char* name;
  // Gets the path of a freshly built base folder and changes it in place.
  std::function<void(const fs::path&)> fault;
  std::vector<std::string> errorsAndWarnings;
  const char* note = nullptr;  // a note that must be among the findings
};

// The sample pictures lie in the source tree. Without the environment variable the path is
// relative to the current folder, so the tests must then run from the top of that tree.
std::string SourceFile(const char* relative) {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/" + relative;
}

// 4096 map rows of 28 columns make 114688 cells, and all of them are tile 0 in the base folder,
// also those its two short lines leave out. The string stands before the table because the table's
// entries are built from it when the program starts.
const std::string AllTileZero = "114688 map cells show what scrolled into them, first at line 1 column 0";

const FaultCase FaultCases[] = {
    {"tile number without a bitmap", [](const fs::path& d) { WriteText(d / MapFile, "0,0,0\r\n0,0,900\r\n"); },
     {"error: area_mapdata.csv:2: column 2 \"900\": tile 900 has no bitmap (tiles are 0-700); the cell shows "
      "what scrolled into it"}},
    {"map field that is no number", [](const fs::path& d) { WriteText(d / MapFile, "0,abc,0\r\n"); },
     {"warning: area_mapdata.csv:1: column 1 \"abc\": not a number; reads as 0"}},
    {"map field that is no number but is never drawn",
     [](const fs::path& d) {
       // 28 fields fill columns 0 to 27, which is the full width of the map. The empty field after
       // them is no number either, but gets no warning because its column is not drawn.
       std::vector<std::string> fields(28, "0");
       fields.push_back("");  // a comma at the end of the line: an empty column 28
       // The "x" on the second line shows that the check goes on after the extra column and still
       // reports a drawn one.
       WriteText(d / MapFile, Line(fields) + Line({"x"}));
     },
     {"warning: area_mapdata.csv:2: column 0 \"x\": not a number; reads as 0"}},
    {"map field with text after its number", [](const fs::path& d) { WriteText(d / MapFile, "0,0e3\r\n"); },
     {"warning: area_mapdata.csv:1: column 1 \"0e3\": not a number; reads as 0"}},
    {"map field longer than 255 bytes",
     [](const fs::path& d) { WriteText(d / MapFile, "0,0" + std::string(299, ' ') + "\r\n"); },
     {"warning: area_mapdata.csv:1: column 1 \"0" + std::string(31, ' ') +
      "...\": longer than 255 bytes; only the first 255 are read"}},
    {"line of 58 fields", [](const fs::path& d) { WriteText(d / MapFile, Line(std::vector<std::string>(58, "0"))); },
     {"warning: area_mapdata.csv:1: column 57: the line has 58 fields; fields after the 57th are ignored"}},
    {"map of 7003 lines",
     [](const fs::path& d) {
       // Two lines more than the 7001 that are read. There is one finding for the whole surplus,
       // placed at the first ignored line, 7002.
       std::string text;
       for (int i = 0; i < 7003; ++i) text += "0\r\n";
       WriteText(d / MapFile, text);
     },
     {"warning: area_mapdata.csv:7002: the file has 7003 lines; lines after the 7001st are ignored"}},
    {"tile file the map needs is missing", [](const fs::path& d) { fs::remove(d / "bmp/map/000.bmp"); },
     {"error: bmp/map/000.bmp: missing; " + AllTileZero}},
    {"tile file that is no image", [](const fs::path& d) { WriteText(d / "bmp/map/000.bmp", "hello"); },
     {"error: bmp/map/000.bmp: refused: not a BMP, JPEG or GIF file; " + AllTileZero}},
    {"tile file that is a broken BMP", [](const fs::path& d) { WriteText(d / "bmp/map/000.bmp", "BM\x01\x02"); },
     {"error: bmp/map/000.bmp: refused: TooShort; " + AllTileZero}},
    {"tile file that is a GIF the reader refuses",
     [](const fs::path& d) {
       // copy_file throws when its target exists, so the base tile has to go first.
       fs::remove(d / "bmp/map/000.bmp");
       fs::copy_file(SourceFile("tests/inputs/gif/malformed/image_outside_screen.gif"), d / "bmp/map/000.bmp");
     },
     {"error: bmp/map/000.bmp: refused: ImageOutsideScreen; " + AllTileZero}},
    {"tile file that is a PNG",
     [](const fs::path& d) { WriteText(d / "bmp/map/000.bmp", "\x89PNG\r\n\x1a\n"); },
     {"error: bmp/map/000.bmp: refused: a PNG file, which is only measured; " + AllTileZero}},
    {"tile file that is a folder", [](const fs::path& d) { fs::create_directories(d / "bmp/map/001.bmp"); },
     {"error: bmp/map/001.bmp: not a regular file; nothing draws it"}},
    {"sprite an object draws is missing", [](const fs::path& d) { fs::remove(d / "bmp/chr10-1.bmp"); },
     {"error: bmp/chr10-1.bmp: missing; invisible: ground record 1 draws it"}},
    {"sprite of a code-7 object's companions is missing",
     [](const fs::path& d) {
       // Gives the object its own sprite, so that the companions' sprite is the one left missing.
       // No mask is written for it, which gives a note and so stays out of the expected list.
       WriteImage(d / "bmp/chr17-1.bmp", 16, 16);
       // Two records need the same missing picture, yet there is one finding: it names the first
       // record and counts the other as "1 more".
       WriteText(d / GroundFile, Header(8) + GroundRecord("7") + GroundRecord("7"));
     },
     {"error: bmp/chr12-1.bmp: missing; invisible: ground record 1 and 1 more draw it"}},
    {"glyph the row labels need is missing", [](const fs::path& d) { fs::remove(d / "bmp/asc_chr/asc_chr16.bmp"); },
     {"error: bmp/asc_chr/asc_chr16.bmp: missing; the row labels miss their '0'"}},
    {"mask of another size", [](const fs::path& d) { WriteImage(d / "bmp/msk/chr10-1-ms.bmp", 8, 8); },
     {"warning: bmp/msk/chr10-1-ms.bmp: the mask is 8 x 8, its sprite 16 x 16; the mask is applied at its own size"}},
    {"mask missing", [](const fs::path& d) { fs::remove(d / "bmp/msk/chr10-1-ms.bmp"); },
     {},
     "note: bmp/msk/chr10-1-ms.bmp: missing; generated from bmp/chr10-1.bmp and written here on the first start"},
    {"mask folder missing with a mask to generate",
     [](const fs::path& d) { fs::remove_all(d / "bmp/msk"); },
     {"warning: bmp/msk: missing; the 2 generated masks cannot be written: every start shows a message box "
      "for each and generates them again"}},
    {"mask that is a folder",
     [](const fs::path& d) {
       // A folder cannot be made where a file of that name exists, so the mask is removed first.
       fs::remove(d / "bmp/msk/chr10-1-ms.bmp");
       fs::create_directories(d / "bmp/msk/chr10-1-ms.bmp");
     },
     {"error: bmp/msk/chr10-1-ms.bmp: not a regular file; a mask is generated on every start and cannot be "
      "written there: a message box each time"}},
    {"mask that is a JPEG",
     [](const fs::path& d) {
       // The BMP mask must make way for the copy, which would throw on an existing file.
       fs::remove(d / "bmp/msk/chr10-1-ms.bmp");
       fs::copy_file(SourceFile("tests/inputs/jpeg/two_halves.jpg"), d / "bmp/msk/chr10-1-ms.bmp");
     },
     {"error: bmp/msk/chr10-1-ms.bmp: refused: masks are read as BMP only; a mask is generated and written over "
      "it on the first start"}},
    {"kind code outside 0-15", [](const fs::path& d) { WriteText(d / GroundFile, Header(8) + GroundRecord("20")); },
     {"error: ground_chr_data.csv:2: record 1: kindCode \"20\": outside 0-15; the record spawns nothing"}},
    {"kind code 4", [](const fs::path& d) { WriteText(d / GroundFile, Header(8) + GroundRecord("4")); },
     {"warning: ground_chr_data.csv:2: record 1: kindCode \"4\": code 4 is the movers' kind; the object rides "
      "with the map, drawn as sprite 14"}},
    {"trigger row outside the index",
     [](const fs::path& d) { WriteText(d / GroundFile, Header(8) + GroundRecord("0", "3", "5000")); },
     {"error: ground_chr_data.csv:2: record 1: triggerRow \"5000\": outside 0-4095; the trigger is dropped and "
      "the record never spawns"}},
    {"fifth trigger of a row",
     [](const fs::path& d) {
       std::string text = Header(8);
       for (int i = 0; i < 5; ++i) text += GroundRecord("0");
       WriteText(d / GroundFile, text);
     },
     {"error: ground_chr_data.csv:6: record 5: triggerRow \"10\": row 10 already has four triggers; the trigger "
      "is dropped and the record never spawns"}},
    {"record field that is no number",
     [](const fs::path& d) { WriteText(d / GroundFile, Header(8) + GroundRecord("0", "\"3\"")); },
     {"warning: ground_chr_data.csv:2: record 1: xTile \"\\\"3\\\"\": not a number; reads as 0"}},
    {"record value past 16 bits",
     [](const fs::path& d) { WriteText(d / GroundFile, Header(8) + GroundRecord("0", "70000")); },
     {"warning: ground_chr_data.csv:2: record 1: xTile \"70000\": cut to 16 bits; stored as 4464"}},
    {"record cut short by the end of the file",
     [](const fs::path& d) { WriteText(d / GroundFile, Header(8) + "0,a,b,3"); },
     {"error: ground_chr_data.csv:2: record 1: cut short after field 4 of 8; the missing fields read as 0, and "
      "its trigger still fires"}},
    {"legCount above 15", [](const fs::path& d) { WriteText(d / MoverFile, Header(35) + MoverRecord("20")); },
     {"warning: vetrinox_move_data.csv:2: record 1: legCount \"20\": above 15; the mover follows its 15 legs, "
      "then repeats the last"}},
    {"legCount 0", [](const fs::path& d) { WriteText(d / MoverFile, Header(35) + MoverRecord("0")); },
     {"warning: vetrinox_move_data.csv:2: record 1: legCount \"0\": 0 or less; the mover repeats its first leg"}},
    {"legs of (0, 0)",
     [](const fs::path& d) { WriteText(d / MoverFile, Header(35) + MoverRecord("3", {"0", "0", "4", "4", "0", "0"})); },
     {"warning: vetrinox_move_data.csv:2: record 1: leg 0: a leg of (0, 0); the mover rides with the ground for "
      "one frame",
      "warning: vetrinox_move_data.csv:2: record 1: leg 2: a leg of (0, 0); the mover stops and rides with the "
      "ground from then on"}},
    {"data file that is a folder",
     [](const fs::path& d) {
       // The file is removed first so that a folder can take its name. The check has to tell such
       // a folder from a missing file.
       fs::remove(d / GroundFile);
       fs::create_directories(d / GroundFile);
     },
     {"error: ground_chr_data.csv: not a regular file; the table stays empty and spawns nothing"}},
    {"data file missing", [](const fs::path& d) { fs::remove(d / MoverFile); },
     {"error: vetrinox_move_data.csv: missing; the table stays empty and spawns nothing"}},
};

// Pictures the browser decodes in the web build, apart so that it can skip them.
const FaultCase PictureCases[] = {
    {"JPEG under a .bmp name",
     [](const fs::path& d) { fs::copy_file(SourceFile("tests/inputs/jpeg/two_halves.jpg"), d / "bmp/map/001.bmp"); },
     {},
     "note: bmp/map/001.bmp: a JPEG file under a .bmp name; read as what its leading bytes say"},
    {"GIF under a .bmp name",
     [](const fs::path& d) { fs::copy_file(SourceFile("tests/inputs/gif/six_pixels.gif"), d / "bmp/chr02-1.bmp"); },
     {},
     "note: bmp/chr02-1.bmp: a GIF file under a .bmp name; read as what its leading bytes say"},
};


// The folder is a reference to the fixture's own member, so after Refresh it names the new folder.
// A copy made by the caller would still hold the path of the old one.
void ExpectFindings(CheckFolder& fixture, const fs::path& folder, const FaultCase& c) {
  // Adds the case's name to each failure below, as the cases share these lines.
  SCOPED_TRACE(c.name);
  fixture.Refresh();
  c.fault(folder);
  const CheckReport report = CheckDataFolder(folder);
  EXPECT_EQ(LinesAt(report, false), c.errorsAndWarnings);
  if (c.note != nullptr) {
    const std::vector<std::string> notes = LinesAt(report, true);
    // The whole line must be equal; a part of a note does not count as found.
    EXPECT_NE(std::find(notes.begin(), notes.end(), c.note), notes.end());
  }
  // The status follows from the list: a case with notes alone must end with 0.
  EXPECT_EQ(report.ExitStatus(), c.errorsAndWarnings.empty() ? 0 : 1);
}

TEST_F(CheckFolder, EachFaultGivesItsFindings) {
  // The checks in ExpectFindings do not stop at a failure, so one run shows every case that is
  // wrong.
  for (const FaultCase& c : FaultCases) ExpectFindings(*this, folder, c);
}

TEST_F(CheckFolder, PicturesUnderBmpNamesAreNotes) {
  for (const FaultCase& c : PictureCases) ExpectFindings(*this, folder, c);
}

// The result points into the report and is good only while that report lives and its groups stay
// unchanged. It is null when no group has the name.
const GroupTally* Tally(const CheckReport& report, const std::string& name) {
  for (const GroupTally& tally : report.groups)
    if (tally.name == name) return &tally;
  return nullptr;
}

void ExpectTally(const CheckReport& report, const std::string& name, int loaded, int missing, int refused) {
  const GroupTally* tally = Tally(report, name);
  // Leaves this function before the null pointer is used. The calling test goes on, so the other
  // groups are still checked.
  ASSERT_NE(tally, nullptr) << name;
  EXPECT_EQ(tally->loaded, loaded) << name;
  EXPECT_EQ(tally->missing, missing) << name;
  EXPECT_EQ(tally->refused, refused) << name;
  // Every item falls under exactly one of the three counts. This also fixes the total: 2 + 4094 +
  // 0 means 4096 map rows.
  EXPECT_EQ(tally->loaded + tally->missing + tally->refused, tally->total) << name;
}

TEST_F(CheckFolder, TalliesCountLoadedMissingAndRefused) {
  // A second tile that is no image, so that one tile is loaded, one refused and the other 699
  // missing.
  WriteText(folder / "bmp/map/001.bmp", "hello");
  // The second record breaks off after two of its eight fields. It counts as refused and not as
  // missing, which leaves 385 of the 387 records missing.
  WriteText(folder / GroundFile, Header(8) + GroundRecord("0") + "0,a");
  const CheckReport report = CheckDataFolder(folder);
  ExpectTally(report, "map rows", 2, 4094, 0);
  ExpectTally(report, "ground records", 1, 385, 1);
  ExpectTally(report, "mover records", 1, 107, 0);
  ExpectTally(report, "tiles", 1, 699, 1);
  ExpectTally(report, "sprites", 2, 382, 0);
  ExpectTally(report, "masks", 2, 382, 0);
  // Eleven glyphs from SetUp and 89 absent ones make up the set of 100.
  ExpectTally(report, "glyphs", 11, 89, 0);
}

TEST_F(CheckFolder, WritesNothingAndGeneratesNoMask) {
  // Takes away a mask whose sprite is still there, so that there is one to generate. The game
  // would write it on its first start, while the check may only report it.
  fs::remove(folder / "bmp/msk/chr10-1-ms.bmp");
  CheckDataFolder(folder);
  EXPECT_FALSE(fs::exists(folder / "bmp/msk/chr10-1-ms.bmp"));
}

// Uses a scratch folder of its own, because the files that CheckFolder puts down would mix with
// the demo data.
TEST(CheckDemoData, TheDemoDataHasNoErrorOrWarning) {
  const test_support::ScratchFolder scratch("check-demo");
  const fs::path folder = scratch.Path() / "demo";
  std::string error;
  ASSERT_TRUE(demo::WriteDemoFolder({folder.string(), 1, false}, error)) << error;
  const CheckReport report = CheckDataFolder(folder);
  EXPECT_EQ(LinesAt(report, false), std::vector<std::string>{});
  // Masks are left out because a missing one is no fault: it gives a note and is generated on the
  // first start. All other groups must be complete.
  for (const GroupTally& tally : report.groups)
    if (tally.name != "masks") EXPECT_EQ(tally.loaded, tally.total) << tally.name;
}

// The line names a group only while it is incomplete, and is empty once none is. The steps below
// fill the groups one after another to show each form.
TEST(MissingImagesLine, NamesTheGroupsThatDidNotLoadFully) {
  const auto surfaces = std::make_unique<ViewerSurfaces>();
  EXPECT_EQ(MissingImagesLine(*surfaces, "DIR"),
            "0 of 701 tiles, 0 of 384 sprites and 0 of 100 glyphs loaded from DIR (run --check for details)");
  // No pixel cache is read here: no worker is started.
  auto give = [](PixelSurface& surface) {
    surface.SetRowDelay(-1);
    surface.Adopt(std::make_unique<gfx::Bitmap>(8, 8));
  };
  // Glyphs and sprites are filled first, so that the tiles alone remain and the text has to do
  // without its comma and "and".
  for (PixelSurface& glyph : surfaces->GlyphSet) give(glyph);
  // The 384 sprites are spread over the variants, so every image of every variant must be given.
  for (auto& variant : surfaces->SpriteImages)
    for (PixelSurface& image : variant) give(image);
  EXPECT_EQ(MissingImagesLine(*surfaces, "DIR"), "0 of 701 tiles loaded from DIR (run --check for details)");
  for (PixelSurface& tile : surfaces->TileSet) give(tile);
  // An empty text stands for nothing to report. Masks were never given here, so they do not count.
  EXPECT_EQ(MissingImagesLine(*surfaces, "DIR"), "");
}

}  // namespace

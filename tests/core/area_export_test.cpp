// The area export on a small data set made here: tiles, labels and objects where the cells
// and records put them, objects where the playback itself shows them against the map, the
// JSON list of the tables' objects, the layers, the scale, and both files written.
#include "core/area_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "core/playback.h"
#include "core/viewer.h"
#include "objects/kind_map.h"
#include "objects/mover_path.h"
#include "objects/playfield.h"
#include "tests/support/scratch_folder.h"

namespace {

// The area whose picture starts at row 0, which makes the expected positions easy to work out: the
// top of row r is simply 8 r. The three trigger rows below all lie in its rows 0 to 255.
constexpr std::int32_t Area = 16;
// Every colour here differs from the others and from black, so a single pixel tells which tile,
// glyph or sprite was drawn there, or that nothing was.
const gfx::Colorref TileA = gfx::Rgb(0, 80, 0), TileB = gfx::Rgb(0, 0, 160);
const gfx::Colorref GlyphOne = gfx::Rgb(200, 200, 200);
const gfx::Colorref GroundPaint = gfx::Rgb(250, 10, 10), MoverPaint = gfx::Rgb(10, 250, 250);
const gfx::Colorref HoldPaint = gfx::Rgb(250, 0, 250);
constexpr int GroundKind = 10;  // of code 0

// The x is 2 tiles of 8 pixels and 3 fine pixels, 19 in all. The y counts from the top of the
// trigger row: 8 * 100 - 6 = 794, the position that the JSON test expects.
constexpr int GroundRecord = 5, GroundRow = 100, GroundX = 2 * 8 + 3, GroundY = -6;
constexpr int HoldRecord = 6, HoldRow = 150;
constexpr int MoverRecord = 7, MoverRow = 200, MoverX = 10 * 8, MoverY = -12;

// Each call gives a new bitmap that the caller owns, as SetImage takes it over.
std::unique_ptr<gfx::Bitmap> Solid(int w, int h, gfx::Colorref c) {
  auto image = std::make_unique<gfx::Bitmap>(w, h);
  image->Fill(c);
  return image;
}

// A 4 x 4 sprite whose top-left pixel is black, so transparent, with the mask to match.
void SetSprite(Viewer& viewer, int kind, gfx::Colorref paint) {
  auto image = Solid(4, 4, paint);
  // The hole in the corner makes the pixel to its right the first one seen when a frame is scanned
  // from the top left. The playback test takes 1 off the x it finds for that reason.
  image->SetPixel(0, 0, 0);
  auto mask = std::make_unique<gfx::Bitmap>(4, 4);
  // White in the mask marks the transparent pixel.
  mask->SetPixel(0, 0, gfx::Rgb(255, 255, 255));
  viewer.surfaces.SpriteImages[ObjectVariant][kind].SetImage(std::move(image));
  viewer.surfaces.SpriteMasks[ObjectVariant][kind].SetImage(std::move(mask));
}

class AreaExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ViewerSurfaces& s = viewer.surfaces;
    s.FrameBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    s.ScrollBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    s.TileSet[1].SetImage(Solid(8, 8, TileA));
    s.TileSet[2].SetImage(Solid(8, 8, TileB));
    // Glyphs are indexed by character code less 32. No other digit has an image, so the label
    // checks use rows 1 and 11, which are written with this digit alone.
    s.GlyphSet['1' - 32].SetImage(Solid(8, 8, GlyphOne));
    for (int column = 0; column < MapRowTiles; ++column)
      for (int row = 0; row <= AreaStartRow(Area); ++row) viewer.mapGrid.At(column, row) = 1;
    // One cell of its own, at column 3 of row 10, with tile 1 on all sides, so that a cell drawn
    // one place off is noticed.
    viewer.mapGrid.At(3, 10) = 2 | 0x7000;  // bits above the tile number are not part of it
    // Maps a record's code to the kind that picks the sprite, here code 0 to kind 10 and code 12
    // to HoldKind. The sprites are set under these kinds, so the two must agree.
    BuildKindMap(viewer.kindMap);
    SetSprite(viewer, GroundKind, GroundPaint);
    SetSprite(viewer, HoldKind, HoldPaint);
    SetSprite(viewer, MoverKind, MoverPaint);

    GroundObjectTable& g = viewer.groundObjectTable;
    g.kindCode[GroundRecord] = 0;
    g.xTile[GroundRecord] = 2;
    g.xFine[GroundRecord] = 3;
    g.yStart[GroundRecord] = GroundY;
    g.triggerRow[GroundRecord] = GroundRow;
    // The trigger holds the record times GroundObjectTriggerScale, while a mover's trigger holds
    // the bare record. Both go into the same row triggers, and the factor tells them apart.
    RegisterRowTrigger(viewer.rowTriggers, GroundRow, GroundRecord * GroundObjectTriggerScale);
    g.kindCode[HoldRecord] = 12;
    g.xTile[HoldRecord] = 20;
    g.triggerRow[HoldRecord] = HoldRow;
    RegisterRowTrigger(viewer.rowTriggers, HoldRow, HoldRecord * GroundObjectTriggerScale);

    MoverPathTable& m = viewer.moverPathTable;
    m.xTile[MoverRecord] = 10;
    m.yStart[MoverRecord] = MoverY;
    m.triggerRow[MoverRecord] = MoverRow;
    // Two legs, first (0, 40) and then (16, 0): straight down, then straight right. The components
    // that are not set here count as 0.
    m.legCount[MoverRecord] = 2;
    m.legDy[MoverRecord][0] = 40;
    m.legDx[MoverRecord][1] = 16;
    RegisterRowTrigger(viewer.rowTriggers, MoverRow, MoverRecord);
  }

  // Ground and mover records are numbered separately, so both the table and the number must match.
  // The result refers into the given list, which must outlive it. If there is no match the test is
  // marked as failed and goes on with the first object.
  const AreaObject& Find(const std::vector<AreaObject>& objects, bool mover, int record) {
    for (const AreaObject& o : objects)
      if (o.mover == mover && o.record == record) return o;
    ADD_FAILURE() << "no record " << record;
    return objects.front();
  }

  Viewer viewer{"", ViewerServices{nullptr, nullptr, nullptr, true}};
};

// Where a frame shows a colour first, scanning rows from the top; (-1, -1) when nowhere.
std::pair<int, int> FirstPixel(const gfx::Bitmap& frame, gfx::Colorref colour) {
  // Rows are the outer loop, so the topmost pixel wins, and the leftmost one within that row.
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (frame.PixelAt(x, y) == colour) return {x, y};
  return {-1, -1};
}

// For each colour, the first frame that shows it: where, and how far the strip of `row` has
// moved down by then.
class SightingSink final : public FrameSink {
 public:
  // The test fills in the colour and the trigger row; the rest is set once, on the first frame
  // that shows the colour.
  struct Sighting {
    gfx::Colorref colour;
    std::int32_t row;
    bool seen = false;
    int x = 0, y = 0, stripTop = 0;
  };
  // Notes the frame on which a row's strip comes in, then looks for the colour from that frame on.
  // The strip moves down a line a frame, so ten frames later its top is at PlayfieldTop + 11.
  // Taking that from the sprite's y gives a place relative to the map, whatever frame the sprite
  // was first seen on.
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override {
    for (Sighting& s : sightings) {
      if (info.row == s.row && info.subStep == 0) rowFrame[s.row] = frames;
      // A colour found before its row has come in is not counted, as there would be no strip to
      // measure it against.
      if (s.seen || !rowFrame.count(s.row)) continue;
      const auto [x, y] = FirstPixel(frame, s.colour);
      if (x < 0) continue;
      // The strip enters one line below the strip line and moves a line a frame.
      s = {s.colour, s.row, true, x, y, PlayfieldTop + 1 + (frames - rowFrame[s.row])};
    }
    // Counted last, so that during a call it is the number of the present frame, starting from 0.
    ++frames;
  }
  std::vector<Sighting> sightings;
  std::map<std::int32_t, int> rowFrame;
  int frames = 0;
};

}  // namespace

TEST_F(AreaExportTest, TilesLabelsAndObjectsLieWhereTheCellsAndRecordsPutThem) {
  const std::vector<AreaObject> objects = ListAreaObjects(viewer, Area);
  const gfx::Bitmap picture = DrawArea(viewer, Area, objects, ExportLayers{}, 1);
  // The picture is the label margin and 28 columns of 8 pixels, 224 in all, wide, and 256 rows of
  // 8 lines, 2048, high.
  ASSERT_EQ(picture.Width(), ExportWidth);
  ASSERT_EQ(picture.Height(), 2048);
  EXPECT_EQ(ExportWidth - ExportLabelMargin, 224);

  // Area 16 shows rows 0 (top) to 255: row r's top line is 8 r.
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx) {
      // Column 3 of row 10 starts at x 24 and y 80. The next two lines look at the cells to the
      // right and below, so the tile must fill its own cell and no more.
      EXPECT_EQ(picture.PixelAt(ExportLabelMargin + 3 * 8 + dx, 80 + dy), TileB);
      EXPECT_EQ(picture.PixelAt(ExportLabelMargin + 4 * 8 + dx, 80 + dy), TileA);
      EXPECT_EQ(picture.PixelAt(ExportLabelMargin + 3 * 8 + dx, 88 + dy), TileA);
    }
  // "   1" and "  11": the glyph of 1 in the last one and two of the four label cells.
  EXPECT_EQ(picture.PixelAt(4 + 3 * 8, 8), GlyphOne);
  // Row 1 has a single digit, so the cell before it must stay black.
  EXPECT_EQ(picture.PixelAt(4 + 2 * 8, 8), 0u);
  EXPECT_EQ(picture.PixelAt(4 + 2 * 8 + 7, 11 * 8 + 7), GlyphOne);
  EXPECT_EQ(picture.PixelAt(4 + 1 * 8, 11 * 8), 0u);

  // The ground object: its record's place against the top of its trigger row, through its mask.
  const AreaObject& ground = Find(objects, false, GroundRecord);
  EXPECT_EQ(ground.at.x, GroundX);
  EXPECT_EQ(ground.at.y, 8 * GroundRow + GroundY);
  const int left = ExportLabelMargin + GroundX, top = 8 * GroundRow + GroundY;
  EXPECT_EQ(picture.PixelAt(left, top), TileA) << "the black pixel lets the map through";
  EXPECT_EQ(picture.PixelAt(left + 1, top), GroundPaint);
  EXPECT_EQ(picture.PixelAt(left + 3, top + 3), GroundPaint);
  // The sprite is 4 pixels wide, so x + 4 is the first pixel past it and shows the map again.
  EXPECT_EQ(picture.PixelAt(left + 4, top + 3), TileA);

  // The mover: first drawn when its spawn delay is over, where its path starts.
  const AreaObject& mover = Find(objects, true, MoverRecord);
  EXPECT_EQ(mover.kind, MoverKind);
  EXPECT_EQ(mover.at.x, MoverX);
  // The start, the ends of the two legs and at least one point beyond them.
  ASSERT_GE(mover.path.size(), 4u);
  EXPECT_EQ(mover.path[0].x, mover.at.x);
  EXPECT_EQ(mover.path[0].y, mover.at.y);
  EXPECT_EQ(mover.path[1].x - mover.path[0].x, 0);
  EXPECT_EQ(mover.path[1].y - mover.path[0].y, 40);
  EXPECT_EQ(mover.path[2].x - mover.path[1].x, 16);
  EXPECT_EQ(mover.path[2].y - mover.path[1].y, 0);
  EXPECT_GT(mover.path.back().x, mover.path[2].x) << "on along the last leg to the way out";
  // The centre of a 4 x 4 sprite is at (2, 2), and 20 lines further down is halfway along the
  // first leg of 40.
  EXPECT_EQ(picture.PixelAt(ExportLabelMargin + mover.at.x + 2, mover.at.y + 2 + 20),
            gfx::Rgb(255, 255, 0))
      << "the path from the sprite's centre";

  // The hold object: descending two lines a frame against the screen, one against the map.
  const AreaObject& hold = Find(objects, false, HoldRecord);
  EXPECT_TRUE(hold.holds);
  EXPECT_EQ(hold.at.y, 8 * HoldRow + 1);
  // The two places are 44 lines apart on the map. At one line a frame against it, the object
  // descends for 44 frames before it holds.
  EXPECT_EQ(hold.hold.y, 8 * HoldRow + 45);
  EXPECT_EQ(hold.hold.x, hold.at.x);
  // The three records give three objects, with nothing listed twice.
  EXPECT_EQ(objects.size(), 3u);
}

TEST_F(AreaExportTest, ObjectsLieOnTheMapWhereThePlaybackShowsThem) {
  const std::vector<AreaObject> objects = ListAreaObjects(viewer, Area);
  // The pipeline owns the sink and hands back a reference to its base type. The cast is right
  // because the object was made as a SightingSink on this line.
  auto& sink = static_cast<SightingSink&>(viewer.pipeline.Add(std::make_unique<SightingSink>()));
  // The order must be that of the expected objects below, as the loop pairs them by index.
  sink.sightings = {{GroundPaint, GroundRow}, {MoverPaint, MoverRow}, {HoldPaint, HoldRow}};
  PlayRows(viewer, Area);
  const AreaObject* expected[] = {&Find(objects, false, GroundRecord), &Find(objects, true, MoverRecord),
                                  &Find(objects, false, HoldRecord)};
  for (int k = 0; k < 3; ++k) {
    const SightingSink::Sighting& s = sink.sightings[k];
    ASSERT_TRUE(s.seen) << k;
    // The first pixel seen is the sprite's second, its first being transparent.
    EXPECT_EQ(s.x - 1 - PlayfieldLeft, expected[k]->at.x) << k;
    // Both sides count from the top of the trigger row, one on the screen and one in the picture.
    // For the ground object that is 794 - 800 = -6.
    EXPECT_EQ(s.y - s.stripTop, expected[k]->at.y - RowTop(Area, s.row)) << k;
  }
}

TEST_F(AreaExportTest, LayersSwitchOnAndOffAndTheScaleEnlarges) {
  const std::vector<AreaObject> objects = ListAreaObjects(viewer, Area);
  // One pixel to the right of the sprite's corner, since the corner itself is transparent and
  // would show the map.
  const int objectX = ExportLabelMargin + GroundX + 1, objectY = 8 * GroundRow + GroundY;
  const AreaObject& mover = Find(objects, true, MoverRecord);
  const int pathX = ExportLabelMargin + mover.at.x + 2, pathY = mover.at.y + 22;
  struct Case {
    const char* layers;
    gfx::Colorref tile, label, object, path;
  };
  const gfx::Colorref yellow = gfx::Rgb(255, 255, 0);
  // Each case looks at the same four pixels. With the map off, a pixel whose layer is also off
  // stays black, which is the 0 here; with the map alone, the object and path pixels show the tile
  // below.
  for (const Case& c : {Case{"map", TileB, 0, TileA, TileA},
                        Case{"labels", 0, GlyphOne, 0, 0}, Case{"objects", 0, 0, GroundPaint, 0},
                        Case{"paths", 0, 0, 0, yellow},
                        Case{"map,labels,objects,paths", TileB, GlyphOne, GroundPaint, yellow}}) {
    ExportLayers layers;
    std::string error;
    ASSERT_TRUE(ParseExportLayers(c.layers, layers, error)) << error;
    const gfx::Bitmap picture = DrawArea(viewer, Area, objects, layers, 1);
    EXPECT_EQ(picture.PixelAt(ExportLabelMargin + 3 * 8, 80), c.tile) << c.layers;
    EXPECT_EQ(picture.PixelAt(4 + 3 * 8, 8), c.label) << c.layers;
    EXPECT_EQ(picture.PixelAt(objectX, objectY), c.object) << c.layers;
    EXPECT_EQ(picture.PixelAt(pathX, pathY), c.path) << c.layers;
  }
  ExportLayers layers;
  std::string error;
  // One unknown name refuses the whole list, even after a good one, and an empty list is refused
  // too.
  EXPECT_FALSE(ParseExportLayers("map,grid", layers, error));
  EXPECT_FALSE(ParseExportLayers("", layers, error));

  const gfx::Bitmap one = DrawArea(viewer, Area, objects, ExportLayers{}, 1);
  const gfx::Bitmap three = DrawArea(viewer, Area, objects, ExportLayers{}, 3);
  ASSERT_EQ(three.Width(), 3 * ExportWidth);
  ASSERT_EQ(three.Height(), 3 * ExportHeight);
  // Samples every seventh line and fifth column to save time. Neither step is a multiple of 3, so
  // the samples still fall on all nine places of the 3 x 3 blocks that one pixel becomes.
  for (int y = 0; y < three.Height(); y += 7)
    for (int x = 0; x < three.Width(); x += 5)
      ASSERT_EQ(three.PixelAt(x, y), one.PixelAt(x / 3, y / 3)) << x << "," << y;
}

TEST_F(AreaExportTest, JsonListsTheTablesObjectsAndBothFilesAreWritten) {
  test_support::ScratchFolder scratch("area-export");
  const std::string png = (scratch.Path() / "sixteen.png").string();
  std::string error;
  // At scale 2 the sizes in the JSON double: 264 becomes 528, 2048 becomes 4096 and the map's left
  // edge 40 becomes 80. Object positions stay in map pixels, so the ground object is still at (19,
  // 794).
  ASSERT_TRUE(ExportArea(viewer, Area, png, ExportLayers{}, 2, error)) << error;
  EXPECT_EQ(JsonPathFor(png), (scratch.Path() / "sixteen.json").string());
  std::stringstream json;
  json << std::ifstream(JsonPathFor(png)).rdbuf();
  const std::string text = json.str();
  // The mover's parts stop before its y, because that depends on how long its spawn delay lasts.
  for (const std::string& part :
       {std::string("\"area\": 16"), std::string("\"firstRow\": 0"), std::string("\"lastRow\": 255"),
        std::string("\"width\": 528, \"height\": 4096, \"scale\": 2, \"mapLeft\": 80"),
        std::string("{\"table\": \"ground_chr_data.csv\", \"record\": 5, \"code\": 0, \"kind\": 10, "
                    "\"spawnRow\": 100, \"position\": {\"x\": 19, \"y\": 794}}"),
        std::string("\"record\": 6, \"code\": 12, \"kind\": 30, \"spawnRow\": 150, \"position\": "
                    "{\"x\": 160, \"y\": 1201}, \"hold\": {\"x\": 160, \"y\": 1245}}"),
        std::string("{\"table\": \"vetrinox_move_data.csv\", \"record\": 7, \"kind\": 14, "
                    "\"spawnRow\": 200, \"position\": {\"x\": 80, "),
        std::string("\"path\": [{\"x\": 80, ")})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;
  // Listed from the area's first row down, as the playback meets them.
  EXPECT_LT(text.find("\"record\": 7"), text.find("\"record\": 6"));
  // The playback runs from high rows to low ones, so rows 200, 150 and 100 give the records in the
  // order 7, 6, 5.
  EXPECT_LT(text.find("\"record\": 6"), text.find("\"record\": 5"));
  EXPECT_TRUE(std::filesystem::exists(png));
  // The folder "none" does not exist and the export does not make it, so the write fails and the
  // reason comes back in the error text.
  EXPECT_FALSE(ExportArea(viewer, Area, (scratch.Path() / "none" / "x.png").string(),
                          ExportLayers{}, 1, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

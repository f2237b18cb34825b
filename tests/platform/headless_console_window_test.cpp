// The headless console window: typed lines and keys from a pipe, the text mirrored to
// another, the comma rule end to end, the pending key, ClearConsole's modes, and the end
// of input closing the window.
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/console_window.h"

namespace {

constexpr gfx::Colorref White = gfx::Rgb(255, 255, 255);

// A headless window whose input is fed and whose mirror is read through pipes.
class HeadlessWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(output_), 0);
  }
  void TearDown() override {
    for (int fd : {input_[0], input_[1], output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  std::unique_ptr<gfx::ConsoleWindow> Open(std::vector<std::uint64_t> escapeAt = {},
                                           std::vector<gfx::ScheduledKey> keysAt = {}) {
    gfx::ConsoleWindowOptions options;
    options.headless = true;
    options.escapeAt = std::move(escapeAt);
    options.keysAt = std::move(keysAt);
    options.inputFd = input_[0];
    options.outputFd = output_[1];
    auto window = gfx::CreateHeadlessConsole(options);
    window->Start();
    return window;
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(input_[1]);
    input_[1] = -1;
  }

  std::string Mirrored() {
    close(output_[1]);
    output_[1] = -1;
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(output_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
  }

  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
};

TEST_F(HeadlessWindow, CommaLineIsRefusedAndThePromptAskedAgain) {
  auto window = Open();
  EXPECT_TRUE(window->IsReady());
  Type("1,2\r\n  12abc\n");
  EXPECT_EQ(window->InputNumber("AREA="), 12);
  EXPECT_EQ(Mirrored(), "AREA=1,2\n入力データの個数が多すぎます\nAREA=  12abc\n");
}

TEST_F(HeadlessWindow, LinesAndKeysAreReadOnlyWhenWaitedFor) {
  auto window = Open();
  Type("x3\n\n");
  window->WaitKey();  // takes the one byte "x"
  EXPECT_EQ(window->InputNumber("AREA="), 3);
  EXPECT_EQ(window->InputNumber("AREA="), 0);  // the empty line
}

TEST_F(HeadlessWindow, PendingEscapeMakesWaitKeyReturnAtOnce) {
  auto window = Open({2});
  Type("5\n");
  window->WindowImageChanged();
  EXPECT_FALSE(window->IsEscapeDown());
  window->WindowImageChanged();
  EXPECT_TRUE(window->IsEscapeDown());
  window->WaitKey();  // the Escape press is pending: no byte is read
  EXPECT_EQ(window->InputNumber("AREA="), 5);
}

TEST_F(HeadlessWindow, ScheduledKeysComeAtTheirFramesInOrderAndArePendingKeys) {
  using gfx::ViewerKey;
  std::vector<gfx::ScheduledKey> keys;
  std::string error;
  ASSERT_TRUE(gfx::ParseKeySchedule("2:bracketright,1:period,2:Q,3:Tab", keys, error)) << error;
  auto window = Open({}, keys);
  Type("7\n");
  EXPECT_EQ(window->NextPlaybackKey(), ViewerKey::None);
  window->WindowImageChanged();
  EXPECT_EQ(window->NextPlaybackKey(), ViewerKey::Period);
  EXPECT_EQ(window->NextPlaybackKey(), ViewerKey::None);
  window->WindowImageChanged();
  EXPECT_EQ(window->NextPlaybackKey(), ViewerKey::BracketRight);
  EXPECT_EQ(window->NextPlaybackKey(), ViewerKey::Q);
  // Tab is held from its frame until the next present.
  window->WindowImageChanged();
  EXPECT_FALSE(window->IsTabHeld());
  EXPECT_EQ(window->NextPlaybackKey(), ViewerKey::Tab);
  EXPECT_TRUE(window->IsTabHeld());
  window->WindowImageChanged();
  EXPECT_FALSE(window->IsTabHeld());
  window->WaitKey();  // a scheduled key is pending: no byte is read
  window->DropPendingKey();
  EXPECT_EQ(window->InputNumber("AREA="), 7);
}

TEST(KeySchedule, NamesAndRefusals) {
  std::vector<gfx::ScheduledKey> keys;
  std::string error;
  ASSERT_TRUE(gfx::ParseKeySchedule(
      "0:period,1:Right,2:bracketright,3:bracketleft,4:Tab,5:BackSpace,6:q,7:Next,8:F12,9:I,"
      "10:g,11:o,12:F1",
      keys, error))
      << error;
  ASSERT_EQ(keys.size(), 13u);
  for (const gfx::ScheduledKey& key : keys) {
    EXPECT_NE(key.key, gfx::ViewerKey::None);
    EXPECT_EQ(gfx::ViewerKeyFromName(gfx::ViewerKeyName(key.key)), key.key);
  }
  for (const char* bad : {"", "1", "1:", ":q", "1:Escape", "1:qq", "-1:q", "1:q,", "1 :q"}) {
    EXPECT_FALSE(gfx::ParseKeySchedule(bad, keys, error)) << bad;
  }
}

TEST_F(HeadlessWindow, EndOfInputWhileWaitingEndsTheProcessWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EndInput();
  EXPECT_EXIT(
      {
        auto window = Open();
        window->InputNumber("AREA=");
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        auto window = Open();
        window->WaitKey();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessWindow, LastLineWithoutLineFeedCountsAsEntered) {
  auto window = Open();
  Type("&H10");
  EndInput();
  EXPECT_EQ(window->InputNumber("AREA="), 16);
}

TEST_F(HeadlessWindow, ClearConsoleModes) {
  struct Case {
    int mode;
    bool blanksPicture;
    bool keepsText;
  };
  const Case cases[] = {
      {0, false, false}, {1, false, false}, {2, true, true}, {3, true, false}, {7, false, false},
  };
  auto window = Open();
  auto fillPicture = [&] {
    std::lock_guard lock(window->CanvasLock());
    window->BackBuffer().Fill(White);
  };
  for (const Case& c : cases) {
    fillPicture();
    window->ClearConsole(1);
    window->PrintText("ab");
    window->ClearConsole(c.mode);
    {
      std::lock_guard lock(window->CanvasLock());
      const gfx::Bitmap& back = window->BackBuffer();
      EXPECT_EQ(back.PixelAt(back.Width() - 1, back.Height() - 1) == 0, c.blanksPicture)
          << "mode " << c.mode;
    }
    // Redraw line 0 over a white picture: kept text shows as black cells.
    fillPicture();
    window->PrintText("\r\n");
    std::lock_guard lock(window->CanvasLock());
    EXPECT_EQ(window->WindowImage().PixelAt(4, 8) == 0, c.keepsText) << "mode " << c.mode;
    EXPECT_EQ(window->WindowImage().PixelAt(100, 8), White) << "mode " << c.mode;
  }
}

TEST_F(HeadlessWindow, ImagesHaveTheWindowAndScreenSizes) {
  auto window = Open();
  std::lock_guard lock(window->CanvasLock());
  EXPECT_EQ(window->WindowImage().Width(), gfx::WindowOuterWidth);
  EXPECT_EQ(window->WindowImage().Height(), gfx::WindowOuterHeight);
  EXPECT_GE(window->BackBuffer().Width(), gfx::WindowOuterWidth);
  EXPECT_GE(window->BackBuffer().Height(), gfx::WindowOuterHeight);
}

}  // namespace

// Nothing shows a headless window's images, so a present is kept by reference and copied in
// when the text layer next paints over them.
TEST_F(HeadlessWindow, PresentsHeldBackReachTheImagesBeforeTheTextLayerPaints) {
  auto window = Open();
  gfx::Bitmap first(8, 4), second(8, 4), moved(8, 4);
  first.Fill(gfx::Rgb(1, 2, 3));
  second.Fill(gfx::Rgb(4, 5, 6));
  moved.Fill(gfx::Rgb(7, 8, 9));
  ASSERT_TRUE(window->PresentLater(first, 0, 300, true));
  // The same place again: the earlier one is never needed.
  ASSERT_TRUE(window->PresentLater(second, 0, 300, true));
  first.Fill(0);
  EXPECT_EQ(window->WindowImage().PixelAt(0, 300), 0u) << "not copied yet";
  window->PrintText("A");
  EXPECT_EQ(window->WindowImage().PixelAt(7, 303), gfx::Rgb(4, 5, 6));
  EXPECT_EQ(window->BackBuffer().PixelAt(7, 303), gfx::Rgb(4, 5, 6));

  // Elsewhere, and to the window image alone: what it does not cover stays.
  ASSERT_TRUE(window->PresentLater(second, 0, 320, true));
  ASSERT_TRUE(window->PresentLater(moved, 4, 321, false));
  {
    std::lock_guard lock(window->CanvasLock());
    window->SettlePresent();
  }
  EXPECT_EQ(window->WindowImage().PixelAt(0, 320), gfx::Rgb(4, 5, 6));
  EXPECT_EQ(window->WindowImage().PixelAt(11, 324), gfx::Rgb(7, 8, 9));
  EXPECT_EQ(window->BackBuffer().PixelAt(11, 324), 0u);
  EXPECT_EQ(window->BackBuffer().PixelAt(3, 323), gfx::Rgb(4, 5, 6));
}

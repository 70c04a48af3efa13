// A notice framed over the screen until a key or a button, the screen put back after it;
// on the text screen while graphics is closed.
#include "screen/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"
#include "play/match.h"
#include "screen/input.h"
#include "screen/prompts.h"
#include "support/game_fixture.h"
#include "support/screen_check.h"
#include "support/script_run.h"
#include "support/snapshot_image.h"
#include "support/temp_dir.h"

namespace {

using Notice = GameTest;

const std::string setAsideText =
    "the interrupted match could not be resumed: its log is damaged; its log is kept as "
    "CARDOMAT.OLD";

// A line holds up to 44 characters. The first line of setAsideText has 43, so the next word moves
// down. A word longer than a line is cut: 50 letters become 44 and 6, and the following "B" joins
// the 6. Empty text gives no lines.
TEST_F(Notice, TheTextIsInCapitalsInLinesThatFitTheFrame) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"its log is kept", {"ITS LOG IS KEPT"}},
      {setAsideText,
       {"THE INTERRUPTED MATCH COULD NOT BE RESUMED:", "ITS LOG IS DAMAGED; ITS LOG IS KEPT AS",
        "CARDOMAT.OLD"}},
      // A path keeps its case: it names the file.
      {"kept as /home/anna/games/CARDOMAT.OLD", {"KEPT AS /home/anna/games/CARDOMAT.OLD"}},
      {"a " + std::string(50, 'x') + " b", {"A", std::string(44, 'X'), std::string(6, 'X') + " B"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(noticeLines(c.text), c.lines) << c.text;
  // 800 words of four letters, nine to a line (36 letters and 8 spaces make 44), would need 89
  // lines; the result is cut to 15, whose frame must still lie within rows 0 to 199.
  std::string many;
  for (int i = 0; i < 100; ++i) many += "word word word word word word word word ";
  const std::vector<std::string> lines = noticeLines(many);
  EXPECT_EQ(lines.size(), 15u) << "no more than the screen holds";
  const ScreenRect frame = noticeFrame(lines.size());
  EXPECT_GE(frame.y1, 0);
  EXPECT_LE(frame.y2, 199);
}

// The picture the notice shows over the table, and the table after the key.
struct Shown {
  bool ended = false;
  std::vector<uint8_t> during, after;
};

// Seeding right before the deal makes the cards independent of random numbers drawn earlier.
void dealATable() {
  buildSuitPictures();
  resetMatchState();
  seedRandom(3);
  dealHand();
}

// The snapshot is the script's first step, so it is taken while the notice waits; the input after
// it then closes the notice. The caller must have drawn the table already.
Shown showOverTheTable(const std::string& text, const std::string& input, const TempDir& dir) {
  const std::string shot = screenSnapshotPath(dir, "notice.png");
  Shown shown;
  shown.ended =
      runUnderScript(screenScript("snapshot " + shot + "\n" + input), [&] { showNotice(text); });
  shown.during = readSnapshot(shot).pixels;
  shown.after = framebuffer();
  return shown;
}

TEST_F(Notice, IsFramedOverTheTableUntilAKeyOrAButtonAndTheTableComesBack) {
  TempDir dir;
  for (const char* input : {"key space\n", "click 320 100\n", "click 10 10 right\n"}) {
    freshStart();
    dealATable();
    const std::vector<uint8_t> table = framebuffer();
    // A colour and font set by the caller, the font being other than the notice's SMALL_FONT, so
    // that a notice which left its own behind would be noticed.
    setcolor(highlightColour);
    settextstyle(TRIPLEX_FONT, 0, 4);
    const DrawingState drawing = drawingState();
    testing::internal::CaptureStdout();
    const Shown shown = showOverTheTable(setAsideText, input, dir);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "THE INTERRUPTED MATCH COULD NOT BE RESUMED:\nITS LOG IS DAMAGED; ITS LOG IS KEPT AS\n"
        "CARDOMAT.OLD\n")
        << input << ": a headless run writes it out";
    ASSERT_TRUE(shown.ended) << input;
    EXPECT_EQ(shown.after, table) << input << ": the table as it was";
    EXPECT_EQ(drawingState().colour, drawing.colour) << input;
    EXPECT_EQ(drawingState().font, drawing.font) << input;
    EXPECT_EQ(lastKey, noKey) << input << ": the key was the notice's";

    // The border is two outlines, the inner one 2 pixels in at the sides and 1 at top and bottom.
    // The content therefore starts at x1 + 3 and y1 + 2.
    const std::vector<std::string> lines = noticeLines(setAsideText);
    const ScreenRect f = noticeFrame(lines.size());
    EXPECT_TRUE(outlineInColour(shown.during, f.x1, f.y1, f.x2, f.y2, frameColour)) << input;
    EXPECT_TRUE(outlineInColour(shown.during, f.x1 + 2, f.y1 + 1, f.x2 - 2, f.y2 - 1, frameColour));
    const std::vector<uint8_t> inside = drawnAlone(f.x1 + 3, f.y1 + 2, f.x2 - 3, f.y2 - 2, [&] {
      settextstyle(SMALL_FONT, 0, 4);
      setcolor(15);
      for (std::size_t i = 0; i < lines.size(); ++i)
        outtextxy(f.x1 + 8, f.y1 + 4 + 10 * int(i), lines[i]);
      setcolor(frameColour);
      const std::string prompt = pressAnyText(" TO CONTINUE.");
      outtextxy(160 - textwidth(prompt) / 2, f.y2 - 12, prompt);
    });
    EXPECT_EQ(region(shown.during, f.x1 + 3, f.y1 + 2, f.x2 - 3, f.y2 - 2), inside)
        << input << ": the lines and the prompt on black, within the frame";
    // Above and below the frame the full screen width is compared, so the notice may not draw
    // outside its own rows.
    EXPECT_EQ(region(shown.during, 0, 0, 319, f.y1 - 1), region(table, 0, 0, 319, f.y1 - 1))
        << input << ": the table above the frame";
    EXPECT_EQ(region(shown.during, 0, f.y2 + 1, 319, 199), region(table, 0, f.y2 + 1, 319, 199))
        << input << ": the table below it";
  }
}

// Only the prompt's band is compared, since its wording is what changes without a mouse. The text
// a headless run writes out is captured just to keep it off the test's output.
TEST_F(Notice, WithoutAMouseItAsksForAKey) {
  startMouseModule(false);
  resetMouse();
  TempDir dir;
  dealATable();
  testing::internal::CaptureStdout();
  const Shown shown = showOverTheTable("its log is kept", "key a\n", dir);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(shown.ended);
  const ScreenRect f = noticeFrame(1);
  const std::string prompt = "PRESS ANY KEY TO CONTINUE.";
  // The width depends on the current font, so the notice's font has to be selected before the
  // prompt is measured.
  settextstyle(SMALL_FONT, 0, 4);
  const int x = 160 - textwidth(prompt) / 2;
  EXPECT_EQ(
      region(shown.during, 23, f.y2 - 12, 296, f.y2 - 2),
      textAlone(23, f.y2 - 12, 296, f.y2 - 2, SMALL_FONT, 4, frameColour, x, f.y2 - 12, prompt));
}

// With no graphics the same wrapped lines go to standard output, each indented by a space, with a
// blank line before the text and another before the prompt.
TEST_F(Notice, WithGraphicsClosedItIsOnTheTextScreenUntilAKey) {
  closegraph();
  testing::internal::CaptureStdout();
  const bool ended = runUnderScript(scriptSteps("key x\n"), [] { showNotice(setAsideText); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ended);
  EXPECT_EQ(out,
            "\n THE INTERRUPTED MATCH COULD NOT BE RESUMED:\n ITS LOG IS DAMAGED; ITS LOG IS KEPT "
            "AS\n CARDOMAT.OLD\n\n PRESS ANY MOUSE BUTTON TO CONTINUE.\n");
}

}  // namespace

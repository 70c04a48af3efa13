/*
 * Plays the part of the mouse hardware with driverSetButtons and driverMoveTo, then checks what
 * the program gets from readPointer and buttonPressed. The buttons, ranges, shape and press delay
 * are globals shared by the driver and the program's side, so a test with several event sequences
 * calls freshStart between them. Other tests compare the pointer shapes with a table and check how
 * rows of mask text become words.
 */
#include "platform/devices/mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/program/clock.h"
#include "platform/program/reads.h"
#include "platform/source/script.h"
#include "support/game_fixture.h"

namespace {

class Mouse : public GameTest {};

// Shows and hides are not counted: one hide undoes two shows.
TEST_F(Mouse, ShowTwiceHideOnceLeavesThePointerHidden) {
  showPointer();
  showPointer();
  EXPECT_TRUE(driverPointerShown());
  hidePointer();
  EXPECT_FALSE(pointerVisible);
  EXPECT_FALSE(driverPointerShown());
  hidePointer();
  // One show is enough after two hides in a row.
  showPointer();
  EXPECT_TRUE(driverPointerShown());
}

TEST_F(Mouse, ButtonBitsMapToButtonState) {
  struct Case {
    int bits;
    int state;
    bool pressed;
  };
  // Left is state 1 and right is 2, but both together (bits 3) give 4 and the third button alone
  // (bits 4) gives 3. Only states 1 and 2 count as pressed; the remaining combinations give state
  // 0.
  const Case cases[] = {{0, 0, false}, {1, 1, true},  {2, 2, true},  {3, 4, false},
                        {4, 3, false}, {5, 0, false}, {6, 0, false}, {7, 0, false}};
  for (const Case& c : cases) {
    driverSetButtons(c.bits);
    int x = 0, y = 0;
    readPointer(x, y);
    EXPECT_EQ(buttonState, c.state) << "bits " << c.bits;
    EXPECT_EQ(buttonPressed(), c.pressed) << "bits " << c.bits;
  }
}

// The display may bring a press and its release in one drain of its events.
TEST_F(Mouse, AClickQuickerThanAReadIsOnePressAndOneRelease) {
  struct Case {
    const char* name;
    std::vector<int> events;  // button bits, in order, before one read
    std::vector<int> reads;   // buttonState of the reads that follow
  };
  // A press that is already over is kept for one read: events 1, 0 give the states 1, 0, 0.
  // Presses are not counted, so a double click within one drain still reads as 1, 0. With the
  // right button held, a quick left click shows both buttons once, as 4, and then 2 again.
  const Case cases[] = {
      {"click", {1, 0}, {1, 0, 0}},
      {"right click", {2, 0}, {2, 0}},
      {"double click", {1, 0, 1, 0}, {1, 0}},
      {"press, release and press again", {1, 0, 1}, {1, 1}},
      {"left click while right is held", {2, 3, 2}, {4, 2, 2}},
      {"held", {1}, {1, 1}},
  };
  for (const Case& c : cases) {
    // Clears the buttons and kept presses of the case before.
    freshStart();
    for (int bits : c.events) driverSetButtons(bits);
    std::vector<int> reads;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      int x = 0, y = 0;
      readPointer(x, y);
      reads.push_back(buttonState);
    }
    EXPECT_EQ(reads, c.reads) << c.name;
  }
}

// The ranges include both ends and apply to moves of the mouse as well as to positions set by the
// program: 639 becomes 630 and -4 becomes 1.
TEST_F(Mouse, RangesHoldThePointer) {
  setPointerXRange(1, 630);
  setPointerYRange(1, 184);
  int x = 0, y = 0;
  // The first entry names std::tuple because the type of the list is deduced from it alone; the
  // bare braces after it are converted to that type.
  for (auto [tx, ty, ex, ey] : {std::tuple{0, 0, 1, 1}, {639, 199, 630, 184}, {300, 90, 300, 90}}) {
    driverMoveTo(tx, ty);
    readPointer(x, y);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
  }
  setPointerPosition(700, -4);
  readPointer(x, y);
  EXPECT_EQ(x, 630);
  EXPECT_EQ(y, 1);
}

// Valid numbers run from 0 to 7. Any other leaves the shape chosen before in place, here number 4
// with its hot spot at x 5.
TEST_F(Mouse, SelectPointerShapeIgnoresNumbersOutsideTheEight) {
  selectPointerShape(4);
  EXPECT_EQ(mouseDriver.shape.hotSpotX, 5);
  for (int n : {8, -1, 100}) {
    selectPointerShape(n);
    EXPECT_EQ(mouseDriver.shape.hotSpotX, 5) << n;
    EXPECT_EQ(mouseDriver.shape.cursorMask[4], 0x1200) << n;
  }
  // The disk has no number of its own and is set directly.
  setPointerShape(diskShape);
  EXPECT_EQ(mouseDriver.shape.cursorMask[1], 0x7FFE);
  EXPECT_EQ(mouseDriver.shape.hotSpotY, 5);
}

TEST_F(Mouse, ShapesCarryTheirMasksAndHotSpots) {
  // Screen mask / cursor mask of rows 0..15, shapes 0..7 and the disk.
  const char* words[16][9] = {
      {"FFFF/0000", "3FFF/0000", "FEFF/0000", "FC3F/0000", "F3FF/0C00", "07E0/0000", "F83F/0000",
       "F81F/0000", "0000/0000"},
      {"FFFF/0000", "1FFF/4000", "FC7F/0100", "F83F/0380", "E1FF/1200", "03C0/781E", "F83F/0380",
       "E007/0FF0", "0000/7FFE"},
      {"FFFF/0000", "0FFF/6000", "F83F/0380", "F03F/0780", "E1FF/1200", "8181/3C3C", "F83F/0380",
       "C003/1998", "0000/7FFC"},
      {"FFFF/0000", "07FF/7000", "F01F/07C0", "E03F/0F80", "E1FF/1200", "C003/1E78", "F83F/0380",
       "8C31/2184", "0000/7FFC"},
      {"FFFF/0000", "03FF/7800", "E00F/0FE0", "C000/1F80", "E1FF/1200", "E007/0FF0", "0001/0380",
       "1C38/4182", "0000/7E7E"},
      {"FFFF/0000", "01FF/7C00", "C007/1FF0", "8000/3FFE", "E001/13FE", "F00F/07E0", "0001/7FFC",
       "0000/4002", "0180/7C3E"},
      {"FFFF/0000", "00FF/7E00", "8003/3FF8", "0000/7FFE", "E000/1249", "E007/0FF0", "0001/7FFC",
       "0180/7C3E", "0180/7C3E"},
      {"FFFF/0000", "007F/7F00", "0001/7FFC", "8000/3FFE", "E000/1249", "C003/1E78", "0001/0380",
       "0180/7C3E", "0000/7E7E"},
      {"FFFF/0000", "003F/7F80", "0001/0380", "C000/1F80", "8000/7249", "8181/3C3C", "F83F/0380",
       "0000/4002", "0000/7FFE"},
      {"FFFF/0000", "003F/7E00", "F83F/0380", "E03F/0F80", "0000/9001", "03C0/781E", "F83F/0380",
       "1C38/4182", "0000/7E7E"},
      {"FFFF/0000", "01FF/7C00", "F83F/0380", "F03F/0780", "0000/9001", "07E0/0000", "F83F/0380",
       "8C31/2184", "0000/7E7E"},
      {"FFFF/0000", "10FF/4600", "F83F/0380", "F83F/0380", "0000/9001", "FFFF/0000", "F83F/0000",
       "C003/1998", "0000/7FFE"},
      {"FFFF/0000", "30FF/0600", "F83F/0380", "FC3F/0000", "0000/8001", "FFFF/0000", "FFFF/0000",
       "E007/0FF0", "0000/0000"},
      {"FFFF/0000", "F87F/0300", "F83F/0380", "FFFF/0000", "0000/8001", "FFFF/0000", "FFFF/0000",
       "F81F/0000", "FFFF/0000"},
      {"FFFF/0000", "F87F/0300", "F83F/0000", "FFFF/0000", "8001/4002", "FFFF/0000", "FFFF/0000",
       "FFFF/0000", "FFFF/0000"},
      {"FFFF/0000", "FC7F/0000", "FFFF/0000", "FFFF/0000", "C003/3FFC", "FFFF/0000", "FFFF/0000",
       "FFFF/0000", "FFFF/0000"},
  };
  // One pair of x and y for each column of the table above. The image's corner lies at the
  // position minus the hot spot, so with (-1, -1) the arrow begins one pixel right of and below
  // the position: 202, 62 for a pointer at 201, 61.
  const int hotSpots[9][2] = {{0, 0}, {-1, -1}, {7, 0}, {0, 6}, {5, 0},
                              {7, 5}, {7, 5},   {7, 6}, {7, 5}};
  for (int n = 0; n < 9; ++n) {
    // Column 8 is the disk, which is not part of pointerShapes.
    const PointerShape& shape = n < 8 ? pointerShapes[n] : diskShape;
    for (int row = 0; row < 16; ++row) {
      // Two words of four hex digits, the slash and the ending zero fill exactly 10 characters.
      char got[10];
      std::snprintf(got, sizeof got, "%04X/%04X", shape.screenMask[row], shape.cursorMask[row]);
      EXPECT_STREQ(got, words[row][n]) << "shape " << n << " row " << row;
    }
    EXPECT_EQ(shape.hotSpotX, hotSpots[n][0]) << "shape " << n;
    EXPECT_EQ(shape.hotSpotY, hotSpots[n][1]) << "shape " << n;
  }
}

TEST_F(Mouse, ResetHidesThePointerUntilItIsShownAgain) {
  showPointer();
  ASSERT_TRUE(driverPointerShown());
  // A reset brings back the hidden state but keeps the mouse present, so a single show is enough
  // afterwards.
  resetMouse();
  EXPECT_TRUE(mousePresent);
  EXPECT_FALSE(pointerVisible);
  EXPECT_FALSE(driverPointerShown());
  showPointer();
  EXPECT_TRUE(driverPointerShown());
}

// A script runs during this test, so the clock is virtual and the 250 ms pass without a real wait.
// What counts is the answer before: after a press the next call waits, after a release it does
// not.
TEST_F(Mouse, AHeldButtonIsReadAgainOnlyAfterThePressDelay) {
  std::vector<ScriptStep> steps(20, ScriptStep{.kind = ScriptStep::move, .x = 320, .y = 100});
  startScript(steps);
  setPressDelay(250);
  driverSetButtons(1);
  long long start = clockMilliseconds();
  EXPECT_TRUE(buttonPressed());
  EXPECT_LT(clockMilliseconds() - start, 250);  // no wait after a release
  start = clockMilliseconds();
  // The call before reported a press, so this one lets the delay pass before it answers.
  EXPECT_TRUE(buttonPressed());
  EXPECT_GE(clockMilliseconds() - start, 250);
  driverSetButtons(0);
  // This call still follows a press, so its time is not checked; the next one follows a release
  // and must not wait.
  EXPECT_FALSE(buttonPressed());
  start = clockMilliseconds();
  EXPECT_FALSE(buttonPressed());
  EXPECT_LT(clockMilliseconds() - start, 250);
  stopScript();
  // Starting the module again clears the delay and the remembered press, so neither carries over
  // into later reads.
  startMouseModule();
  EXPECT_EQ(pressDelay, 0);
  EXPECT_FALSE(lastPressed);
}

TEST(MaskRows, TextsBecomeWords) {
  struct Case {
    const char* text;
    uint16_t value;
  };
  // Digits are shifted in from the right: a short text fills the low bits, so 101 gives 5, and of
  // 17 digits the first falls out at the top, which leaves 0xFFFE.
  const Case cases[] = {{"1000000000000000", 0x8000},
                        {"0000000000000001", 0x0001},
                        {"1111111111111111", 0xFFFF},
                        {"101", 0x0005},
                        {"", 0x0000},
                        {"11111111111111110", 0xFFFE}};
  for (const Case& c : cases) EXPECT_EQ(parseMaskRow(c.text), c.value) << c.text;
}

TEST_F(Mouse, WithoutAMouseNothingChangesAndNoButtonIsSeen) {
  // Started without a mouse, the module reports no button even though the driver is told of a
  // press.
  startMouseModule(false);
  EXPECT_FALSE(mousePresent);
  driverSetButtons(1);
  int x = 5, y = 5;
  readPointer(x, y);
  EXPECT_EQ(buttonState, 0);
  EXPECT_FALSE(buttonPressed());
}

}  // namespace

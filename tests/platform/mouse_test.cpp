/*
 * Checks the mouse module by playing the driver's part: the tests set buttons and position with
 * the driver calls, then readPointer brings them into x, y and buttonState. Pointer, ranges, shape
 * and buttons are global, so the fixture starts the module anew before each of its tests.
 */
#include <gtest/gtest.h>

#include "platform/mouse.h"
#include "platform/script.h"

namespace {

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    // startMouseModule looks at this variable, and "0" means no mouse, so it has to be gone before
    // the start.
    unsetenv("CARDOMAT_MOUSE");
    stopScript();
    startMouseModule();
  }
  void TearDown() override { driverSetButtons(0); }
};

TEST_F(Mouse, ShowTwiceHideOnceLeavesThePointerHidden) {
  showPointer();
  showPointer();
  EXPECT_TRUE(driverPointerShown());
  // One hide is enough after two shows: showing a visible pointer again does not add up. In the
  // same way one show undoes the second hide below.
  hidePointer();
  EXPECT_FALSE(pointerVisible);
  EXPECT_FALSE(driverPointerShown());
  hidePointer();
  showPointer();
  EXPECT_TRUE(driverPointerShown());
}

TEST_F(Mouse, ButtonBitsMapToButtonState) {
  struct Case {
    int bits;
    int state;
    bool pressed;
  };
  // Only the bits 1 and 2 alone count as pressed. Both together give state 4 and bit 4 alone gives
  // 3, yet neither is a press.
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

TEST_F(Mouse, RangesHoldThePointer) {
  setPointerXRange(1, 630);
  setPointerYRange(1, 184);
  int x = 0, y = 0;
  for (auto [tx, ty, ex, ey] : {std::tuple{0, 0, 1, 1}, {639, 199, 630, 184}, {300, 90, 300, 90}}) {
    driverMoveTo(tx, ty);
    readPointer(x, y);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
  }
  // The ranges hold for a position set by the program too: 700 becomes 630 and -4 becomes 1.
  setPointerPosition(700, -4);
  readPointer(x, y);
  EXPECT_EQ(x, 630);
  EXPECT_EQ(y, 1);
}

TEST_F(Mouse, SelectPointerShapeIgnoresNumbersOutsideTheEight) {
  selectPointerShape(4);
  // The hot spot of shape 4 serves as its mark: it must still be 5 after each refused number.
  EXPECT_EQ(mouseDriver.shape.hotSpotX, 5);
  for (int n : {8, -1, 100}) {
    selectPointerShape(n);
    EXPECT_EQ(mouseDriver.shape.hotSpotX, 5) << n;
    EXPECT_EQ(mouseDriver.shape.cursorMask[4], 0x1200) << n;
  }
  setPointerShape(diskShape);
  EXPECT_EQ(mouseDriver.shape.cursorMask[1], 0x7FFE);
  EXPECT_EQ(mouseDriver.shape.hotSpotY, 5);
}

TEST_F(Mouse, ShapesCarryTheirMasksAndHotSpots) {
  EXPECT_EQ(pointerShapes[0].screenMask[0], 0xFFFF);
  EXPECT_EQ(pointerShapes[1].screenMask[15], 0xFC7F);
  EXPECT_EQ(pointerShapes[1].cursorMask[8], 0x7F80);
  EXPECT_EQ(pointerShapes[1].hotSpotX, -1);
  EXPECT_EQ(pointerShapes[7].cursorMask[6], 0x7C3E);
  EXPECT_EQ(pointerShapes[7].hotSpotY, 6);
  EXPECT_EQ(diskShape.screenMask[13], 0xFFFF);
}

TEST(MaskRows, TextsBecomeWords) {
  struct Case {
    const char* text;
    uint16_t value;
  };
  // The last character is the lowest bit, so "101" gives 5. Of 17 characters the first falls off
  // the top, which leaves 0xFFFE.
  const Case cases[] = {{"1000000000000000", 0x8000}, {"0000000000000001", 0x0001},
                        {"1111111111111111", 0xFFFF}, {"101", 0x0005},
                        {"", 0x0000},                 {"11111111111111110", 0xFFFE}};
  for (const Case& c : cases) EXPECT_EQ(parseMaskRow(c.text), c.value) << c.text;
}

TEST(NoMouse, NothingChangesAndNoButtonIsSeen) {
  setenv("CARDOMAT_MOUSE", "0", 1);
  startMouseModule();
  unsetenv("CARDOMAT_MOUSE");
  EXPECT_FALSE(mousePresent);
  driverSetButtons(1);
  int x = 5, y = 5;
  readPointer(x, y);
  EXPECT_EQ(buttonState, 0);
  EXPECT_FALSE(buttonPressed());
  driverSetButtons(0);
}

}  // namespace

/*
 * Drives the drawing calls on a 320 by 200 screen and checks what they leave there, as palette
 * indices from 0 to 3. Drawing goes through shared state (colour, fill style, viewport, current
 * position), so the setters come before the calls that use them. The checks read absolute screen
 * coordinates, whatever the viewport, and count a colour inside inclusive corners. The palette and
 * driver tests at the end run without the fixture that opens the screen.
 */
#include "platform/video/graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/environment.h"
#include "platform/program/graphics_mode.h"
#include "support/headless.h"

namespace {

// Opens the graphics anew before each test, because counts over the whole screen need a blank
// start.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { openHeadlessGraphics(); }
};

TEST_F(Graphics, BarFillsExactlyItsCornersInclusive) {
  setfillstyle(1, 2);
  bar(10, 20, 14, 23);
  // Corners are inclusive: 14 - 10 + 1 = 5 columns and 23 - 20 + 1 = 4 rows. The same total here
  // and inside the corners proves that nothing was drawn outside them.
  EXPECT_EQ(countPixels(0, 0, 319, 199, 2), 5 * 4);
  EXPECT_EQ(countPixels(10, 20, 14, 23, 2), 20);
  // Corners given the other way round fill the same rectangle.
  cleardevice();
  bar(14, 23, 10, 20);
  EXPECT_EQ(countPixels(10, 20, 14, 23, 2), 20);
}

TEST_F(Graphics, RectangleDrawsOnlyItsBorder) {
  setcolor(1);
  rectangle(5, 5, 9, 8);
  // Two full rows of 5, plus two columns of 2 between them, since the corners already belong to
  // the rows: 14 pixels.
  EXPECT_EQ(countPixels(0, 0, 319, 199, 1), 2 * 5 + 2 * 2);
  EXPECT_EQ(screenPixel(5, 5), 1);
  EXPECT_EQ(screenPixel(9, 8), 1);
  EXPECT_EQ(screenPixel(7, 6), 0);
}

TEST_F(Graphics, LineIncludesBothEndPoints) {
  struct Case {
    int x1, y1, x2, y2, pixels;
  };
  // A line has one pixel for each step along its longer axis, plus one. The last case runs
  // leftwards and up with dx 10 and dy 5, so it expects 11.
  const Case cases[] = {{0, 0, 9, 0, 10}, {3, 3, 3, 12, 10}, {0, 0, 7, 7, 8}, {20, 5, 10, 0, 11}};
  for (const Case& c : cases) {
    cleardevice();
    setcolor(2);
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(screenPixel(c.x1, c.y1), 2);
    EXPECT_EQ(screenPixel(c.x2, c.y2), 2);
    EXPECT_EQ(countPixels(0, 0, 319, 199, 2), c.pixels) << c.x1 << "," << c.y1;
  }
}

TEST_F(Graphics, LinerelMovesTheCurrentPosition) {
  setcolor(1);
  moveto(48, 43);
  // The position goes from (48, 43) to (43, 48), then to (48, 53); the second line must start
  // where the first ended.
  linerel(-5, 5);
  linerel(5, 5);
  EXPECT_EQ(getx(), 48);
  EXPECT_EQ(gety(), 53);
  EXPECT_EQ(screenPixel(43, 48), 1);
  EXPECT_EQ(screenPixel(48, 53), 1);
}

TEST_F(Graphics, ColourFifteenDrawsAsIndexThree) {
  // The colour reaches the screen by three routes, each checked below: the pixel's own argument,
  // the line colour and the fill colour.
  setcolor(15);
  putpixel(1, 1, 15);
  line(2, 2, 4, 2);
  setfillstyle(1, 15);
  bar(10, 10, 11, 11);
  EXPECT_EQ(screenPixel(1, 1), 3);
  EXPECT_EQ(screenPixel(3, 2), 3);
  EXPECT_EQ(screenPixel(10, 11), 3);
}

TEST_F(Graphics, ViewportOffsetsAndClipsEveryPrimitive) {
  setviewport(100, 50, 109, 59, true);
  setcolor(1);
  // The viewport's origin is screen (100, 50), so of x -5 to 20 only 0 to 9 survive, landing on
  // columns 100 to 109.
  line(-5, 0, 20, 0);  // runs past both edges
  EXPECT_EQ(countPixels(0, 0, 319, 199, 1), 10);
  EXPECT_EQ(screenPixel(100, 50), 1);
  EXPECT_EQ(screenPixel(109, 50), 1);
  setfillstyle(1, 2);
  bar(5, 5, 50, 50);
  // Viewport coordinates 5 to 9 are what remains of 5 to 50 in each direction.
  EXPECT_EQ(countPixels(0, 0, 319, 199, 2), 5 * 5);
  // Column 10 is the first one past the viewport's right edge.
  putpixel(10, 0, 3);
  EXPECT_EQ(countPixels(0, 0, 319, 199, 3), 0);
  setcolor(3);
  settextstyle(TRIPLEX_FONT, 0, 4);
  outtextxy(-10, -10, "WWWWWWWW");
  // These four areas surround the viewport and together cover the rest of the screen. The text
  // starts above and left of it and is too wide for it; the last check makes sure that some of it
  // was drawn at all.
  EXPECT_EQ(countPixels(0, 0, 99, 199, 3) + countPixels(110, 0, 319, 199, 3) +
                countPixels(100, 0, 109, 49, 3) + countPixels(100, 60, 109, 199, 3),
            0);
  EXPECT_GT(countPixels(100, 50, 109, 59, 3), 0);
}

TEST_F(Graphics, WithoutClippingABarReachesPastTheViewportButNotTheScreen) {
  // With clipping off the offset still applies: 300 - 5 = 295 and 190 - 5 = 185, leaving 320 - 295
  // = 25 columns and 200 - 185 = 15 rows.
  setviewport(300, 190, 309, 195, false);
  setfillstyle(1, 2);
  bar(-5, -5, 100000, 100000);
  // From (295, 185) to the screen's corner.
  EXPECT_EQ(countPixels(0, 0, 319, 199, 2), 25 * 15);
  EXPECT_EQ(countPixels(295, 185, 319, 199, 2), 25 * 15);
}

TEST_F(Graphics, ClearViewportClearsOnlyTheViewport) {
  setfillstyle(1, 1);
  bar(0, 0, 319, 199);
  setviewport(10, 10, 19, 19, true);
  clearviewport();
  EXPECT_EQ(countPixels(0, 0, 319, 199, 0), 100);
  EXPECT_EQ(countPixels(10, 10, 19, 19, 0), 100);
}

TEST_F(Graphics, FloodfillStopsAtItsBorderOnly) {
  setcolor(2);
  rectangle(10, 10, 20, 20);
  setcolor(1);
  line(12, 15, 18, 15);  // another colour inside is filled over
  setfillstyle(1, 3);
  // The fill starts above the inner line and must cross it, since only colour 2 stops it. The 81
  // pixels include the line's 7, and the untouched border is 11 * 11 - 9 * 9 = 40.
  floodfill(15, 12, 2);
  EXPECT_EQ(countPixels(11, 11, 19, 19, 3), 9 * 9);
  EXPECT_EQ(countPixels(10, 10, 20, 20, 2), 40);
  EXPECT_EQ(countPixels(0, 0, 319, 199, 3), 81);
  // A start on the border fills nothing.
  setfillstyle(1, 1);
  floodfill(10, 10, 2);
  EXPECT_EQ(countPixels(0, 0, 319, 199, 1), 0);
}

TEST_F(Graphics, FloodfillUsesTheFillPattern) {
  setcolor(2);
  rectangle(0, 0, 17, 17);
  setfillstyle(8, 1);
  floodfill(5, 5, 2);
  // Inside, each pixel follows the cross-hatch of its screen position.
  for (int y = 1; y <= 16; ++y) {
    for (int x = 1; x <= 16; ++x) {
      // One diagonal has equal remainders, the other has remainders adding up to 7: (1, 1) and (6,
      // 1) are lit, (2, 1) is not. The inside starts at 1, so a pattern counted from there instead
      // of from the screen's corner would be shifted and fail.
      bool onX = (x % 8) == (y % 8) || (x % 8) == 7 - (y % 8);
      EXPECT_EQ(screenPixel(x, y), onX ? 1 : 0) << x << "," << y;
    }
  }
}

TEST_F(Graphics, PatternEightIsAnXInEachCell) {
  setfillstyle(8, 15);
  bar(0, 0, 15, 7);
  const char* rows[8] = {"X......X", ".X....X.", "..X..X..", "...XX...",
                         "...XX...", "..X..X..", ".X....X.", "X......X"};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(screenPixel(x, y), rows[y][x % 8] == 'X' ? 3 : 0) << x << "," << y;
    }
  }
}

TEST_F(Graphics, GetimagePutimageRoundTrip) {
  // The value changes from each pixel to its neighbour across and down, so a picture shifted by
  // one column or row would not match.
  for (int x = 42; x <= 54; ++x) {
    for (int y = 43; y <= 53; ++y) putpixel(x, y, (x * 3 + y) % 4);
  }
  // The buffer is sized from the same corners that getimage is given below.
  std::vector<unsigned char> picture(imagesize(42, 43, 54, 53));
  getimage(42, 43, 54, 53, picture.data());
  putimage(200, 100, picture.data(), 0);
  for (int dx = 0; dx <= 12; ++dx) {
    for (int dy = 0; dy <= 10; ++dy) {
      ASSERT_EQ(screenPixel(200 + dx, 100 + dy), screenPixel(42 + dx, 43 + dy));
    }
  }
  EXPECT_EQ(screenPixel(213, 100), 0);  // nothing beyond the picture's 13 columns
  EXPECT_EQ(screenPixel(200, 111), 0);
}

TEST_F(Graphics, CircleIsFlattenedByTheAspectRatio) {
  setcolor(1);
  circle(160, 100, 60);
  // Horizontal radius 60, vertical radius 50.
  EXPECT_EQ(screenPixel(220, 100), 1);
  EXPECT_EQ(screenPixel(100, 100), 1);
  EXPECT_EQ(screenPixel(160, 50), 1);
  EXPECT_EQ(screenPixel(160, 150), 1);
  // With the four extreme points lit, these empty margins show that the outline reaches no further
  // on any side.
  EXPECT_EQ(countPixels(0, 0, 319, 49, 1), 0);
  EXPECT_EQ(countPixels(0, 151, 319, 199, 1), 0);
  EXPECT_EQ(countPixels(0, 0, 99, 199, 1), 0);
  EXPECT_EQ(countPixels(221, 0, 319, 199, 1), 0);
}

TEST(GraphicsModes, PalettesAreTheCgaOnes) {
  struct Case {
    int mode, index;
    Rgb rgb;
  };
  // Modes 0 and 1 have the light colours, 2 and 3 the dark ones. Brown, {170, 85, 0}, has its
  // green halved.
  const Case cases[] = {{0, 1, {85, 255, 85}},  {0, 3, {255, 255, 85}},  {1, 1, {85, 255, 255}},
                        {1, 2, {255, 85, 255}}, {1, 3, {255, 255, 255}}, {2, 2, {170, 0, 0}},
                        {2, 3, {170, 85, 0}},   {3, 1, {0, 170, 170}},   {3, 3, {170, 170, 170}},
                        {2, 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    Rgb rgb = paletteColour(c.mode, c.index);
    EXPECT_EQ(rgb.r, c.rgb.r) << c.mode << "/" << c.index;
    EXPECT_EQ(rgb.g, c.rgb.g) << c.mode << "/" << c.index;
    EXPECT_EQ(rgb.b, c.rgb.b) << c.mode << "/" << c.index;
  }
}

TEST(GraphicsModes, InitgraphRejectsOtherDriversAndModes) {
  // The variable must be set before readEnvironment reads it, and both come before the first
  // initgraph.
  setenv("CARDOMAT_VIDEO", "headless", 1);
  readEnvironment();
  registerbgidriver(cgaDriver);
  struct Case {
    int driver, mode, result;
  };
  const Case cases[] = {{CGA, 1, CGA},
                        {MCGA, 0, MCGA},
                        {ATT400, 3, ATT400},
                        {3, 0, grInvalidDriver},
                        {CGA, 4, grInvalidMode}};
  for (const Case& c : cases) {
    // initgraph reports failure by overwriting the driver, so it gets copies; an accepted driver
    // keeps its value.
    int driver = c.driver, mode = c.mode;
    initgraph(driver, mode, "");
    EXPECT_EQ(driver, c.result) << c.driver << "/" << c.mode;
    graphresult();
  }
  int driver = DETECT, mode = 0;
  detectgraph(driver, mode);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(grapherrormsg(grNotDetected), "Graphics hardware not detected");
}

}  // namespace

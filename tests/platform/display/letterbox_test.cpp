/*
 * Checks that letterbox() fits the largest 4:3 picture into a window, splits the leftover evenly
 * with halves rounded down, and keeps both sides at 1 or more even for 0x0.
 */
#include "platform/display/letterbox.h"

#include <gtest/gtest.h>

namespace {

// At 1200x600 the height allows 600 * 4 / 3 = 800 columns, leaving (1200 - 800) / 2 = 200 on the
// left.
TEST(Letterbox, ThePictureKeepsFourToThreeCentredBetweenBlackBars) {
  const struct {
    int width, height;
    PictureBox box;
  } cases[] = {
      {960, 720, {0, 0, 960, 720}},
      {1200, 600, {200, 0, 800, 600}},
      {640, 1000, {0, 260, 640, 480}},
      {321, 240, {0, 0, 320, 240}},
      {1, 1, {0, 0, 1, 1}},
      {1, 1000, {0, 499, 1, 1}},
      {1000, 1, {499, 0, 1, 1}},
      {0, 0, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const PictureBox box = letterbox(c.width, c.height);
    EXPECT_EQ(box.x, c.box.x) << c.width << "x" << c.height;
    EXPECT_EQ(box.y, c.box.y) << c.width << "x" << c.height;
    EXPECT_EQ(box.w, c.box.w) << c.width << "x" << c.height;
    EXPECT_EQ(box.h, c.box.h) << c.width << "x" << c.height;
  }
}

}  // namespace

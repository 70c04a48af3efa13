/*
 * Draws on the screen, saves it as a picture in each of the four palettes and reads it back,
 * expecting the same palette indices; unusable files must be refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/video/graphics.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

class Snapshot : public GameTest {};

TEST_F(Snapshot, ReadsBackThePaletteIndicesItWrote) {
  TempDir dir;
  for (int colour = 0; colour < 4; ++colour) {
    setfillstyle(1, colour);
    // Four stripes of 80 columns fill the screen, so each index has to survive the trip through
    // every palette.
    bar(colour * 80, 0, colour * 80 + 79, 199);
  }
  putpixel(5, 5, 2);
  for (int mode = 0; mode < 4; ++mode) {
    const std::string path = dir.file("shot" + std::to_string(mode) + ".png");
    ASSERT_TRUE(writeSnapshot(path, mode));
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(readSnapshot(path, mode, pixels)) << "mode " << mode;
    EXPECT_TRUE(pixels == framebuffer()) << "mode " << mode;
  }
}

TEST_F(Snapshot, AFileThatIsNoPictureOfTheScreenIsRefused) {
  TempDir dir;
  dir.write("text.png", "not a picture");
  std::vector<uint8_t> pixels;
  EXPECT_FALSE(readSnapshot(dir.file("text.png"), 1, pixels));
  EXPECT_FALSE(readSnapshot(dir.file("missing.png"), 1, pixels));
}

}  // namespace

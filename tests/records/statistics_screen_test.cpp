/*
 * Checks the statistics screen by drawing it for real and comparing pixels, and the two computed
 * figures on their own as text. The player's record lives in global variables that the fixture
 * fills before a test changes them. A script of keys and mouse steps then drives showStatistics,
 * and the framebuffer is read once the run is over. Leaving the screen clears it, so tests of the
 * picture need a script that ends with the screen still open.
 */
#include "records/statistics_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/mouse.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "records/statistics.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "support/screen_check.h"
#include "support/temp_dir.h"
#include "table/layout.h"

namespace {

TEST(StatisticsFigures, OneDecimalWithTheTenthsCarried) {
  struct Case {
    int played, won, hands;
    const char* handsPerGame;
    const char* wonPercent;
  };
  // The expected texts have a space on each side of the point, as they are drawn. Rounding works
  // on the tenths and may reach the whole part: 74 hands in 25 games are 29.6 tenths, so 30, shown
  // as "3 . 0". A played count of zero or below gives zeros instead of a division.
  const Case cases[] = {
      {3, 2, 7, "2 . 3", "66 . 7"},     // 2.333..., 66.666...
      {25, 0, 74, "3 . 0", "0 . 0"},    // 2.96: the tenths carry
      {20, 11, 59, "3 . 0", "55 . 0"},  // 2.95 in doubles is a little above: 9.5 rounds up
      {8, 1, 8, "1 . 0", "12 . 5"},     // half a tenth rounds away from zero
      {4, 4, 10, "2 . 5", "100 . 0"},
      {3, 1, 3, "1 . 0", "33 . 3"},
      {7, 5, 100, "14 . 3", "71 . 4"},
      {1, 1, 32767, "32767 . 0", "100 . 0"},
      {0, 0, 0, "0 . 0", "0 . 0"},
      {0, 5, 12, "0 . 0", "0 . 0"},  // no games: both figures stay at zero
      {-3, 1, 7, "0 . 0", "0 . 0"},
  };
  for (const Case& c : cases) {
    const DerivedFigures figures = derivedFigures(c.played, c.won, c.hands);
    EXPECT_EQ(figures.handsPerGame, c.handsPerGame) << c.hands << " in " << c.played;
    EXPECT_EQ(figures.wonPercent, c.wonPercent) << c.won << " of " << c.played;
  }
}

// The record in memory of a player with a few games.
class StatisticsScreen : public GameTest {
 protected:
  TempDir dir;

  // The base runs first so that it cannot overwrite these values. They leave 20 - 11 - 7 = 2
  // draws, which no variable holds.
  void freshStart() override {
    GameTest::freshStart();
    playerName = "ANNA";
    gamesPlayed = 20;
    gamesWon = 11;
    gamesLost = 7;
    handsPlayed = 59;
    avgScoreWhole = 23;
    avgScoreTenths = 4;
  }

  // Runs the screen on the script; true when it returned by itself.
  static bool runScreen(const std::string& script) {
    return runUnderScript(screenScript(script), [] { showStatistics(); });
  }

  // The script must run out before the screen returns, or the picture would be the cleared one.
  // The default empty script leaves the screen as first drawn.
  static std::vector<uint8_t> screenWith(const std::string& script = "") {
    EXPECT_FALSE(runScreen(script));
    return framebuffer();
  }
};

struct Value {
  int x, y;
  const char* text;
};

// The eight values of the table, each alone in its row beside its label.
void expectValues(const std::vector<uint8_t>& picture, const std::vector<Value>& values) {
  for (const Value& v : values) {
    // A value in the left column may reach up to column 149, since the labels of the right column
    // start at 150. The right column runs to the screen's edge.
    const int right = v.x < 200 ? 149 : 319;
    // The whole cell is compared, so stray pixels of a label fail the test as well as a wrong
    // value.
    EXPECT_EQ(
        region(picture, v.x, v.y, right, v.y + 12),
        textAlone(v.x, v.y, right, v.y + 12, SMALL_FONT, 4, highlightColour, v.x, v.y, v.text))
        << v.text << " at " << v.x << "," << v.y;
  }
}

TEST_F(StatisticsScreen, ShowsTheRecordAndItsFigures) {
  expectValues(screenWith(), {{105, 92, "20"},
                              {105, 120, "11"},
                              {105, 148, "7"},
                              {105, 176, "2"},
                              {282, 92, "59"},
                              {282, 120, "23 . 4"},
                              {282, 148, "3 . 0"},
                              {282, 176, "55 . 0"}});
}

TEST_F(StatisticsScreen, PlayerWithoutGamesShowsZerosEverywhere) {
  // With no games played, both divisions by that count have to be avoided.
  gamesPlayed = gamesWon = gamesLost = handsPlayed = avgScoreWhole = avgScoreTenths = 0;
  expectValues(screenWith(), {{105, 92, "0"},
                              {105, 120, "0"},
                              {105, 148, "0"},
                              {105, 176, "0"},
                              {282, 92, "0"},
                              {282, 120, "0 . 0"},
                              {282, 148, "0 . 0"},
                              {282, 176, "0 . 0"}});
}

TEST_F(StatisticsScreen, DrawsTheHeadingNameLabelsAndBox) {
  playerName = "Zed";
  const std::vector<uint8_t> picture = screenWith();
  // Bounds are inclusive: columns 40 to 279 and rows 34 to 36 make 240 x 3 pixels, all of them
  // set.
  EXPECT_EQ(colourCount(picture, 40, 34, 279, 36, 15 & 3), 240 * 3) << "the rule";
  // The box outline spans columns 75 to 242 and rows 41 to 59: two sides of 168 pixels, and two of
  // 17 once the corners are counted.
  EXPECT_EQ(colourCount(picture, 0, 0, 319, 33, frameColour),
            colourCount(picture, 0, 0, 319, 199, frameColour) - (2 * 168 + 2 * 17))
      << "the heading and the MAIN MENU box are all there is in the frame colour";
  EXPECT_EQ(region(picture, 160, 60, 319, 85),
            textAlone(160, 60, 319, 85, TRIPLEX_FONT, 1, highlightColour, 160, 63, "Zed"));
  // "M" of MAIN MENU over the white label, the rest of it white.
  EXPECT_GT(colourCount(picture, 106, 42, 117, 58, highlightColour), 10);
  EXPECT_GT(colourCount(picture, 120, 42, 240, 58, 15 & 3), 50);
  EXPECT_EQ(colourCount(picture, 120, 42, 240, 58, highlightColour), 0);
  const struct {
    int x, y;
    const char* text;
  } labels[] = {{10, 92, "GAMES PLAYED :"},         {10, 120, "GAMES WON :"},
                {10, 148, "GAMES LOST :"},          {10, 176, "DRAW GAMES :"},
                {150, 92, "HANDS PLAYED :"},        {150, 120, "AVG SCORE PER HAND :"},
                {150, 148, "AVG HANDS PER GAME :"}, {150, 176, "GAMES WON PERCENT :"}};
  for (const auto& label : labels) {
    // Each label must end before its value's first column, 105 on the left and 282 on the right.
    const int right = label.x == 10 ? 104 : 281;
    EXPECT_EQ(region(picture, label.x, label.y, right, label.y + 12),
              textAlone(label.x, label.y, right, label.y + 12, SMALL_FONT, 4, 15, label.x, label.y,
                        label.text))
        << label.text << ": whole, and clear of its value";
  }
}

TEST_F(StatisticsScreen, EveryTextStaysInsideItsPlace) {
  // Eight wide letters and large numbers make the texts long; 32767 is the largest signed 16-bit
  // value.
  playerName = "WWWWWWWW";
  gamesPlayed = 9999;
  gamesWon = 9999;
  gamesLost = 0;
  handsPlayed = 32767;
  avgScoreWhole = 999;
  avgScoreTenths = 9;
  const std::vector<uint8_t> picture = screenWith();
  writeSnapshot(screenSnapshotPath(dir, "statistics.png"));
  EXPECT_EQ(colourCount(picture, 76, 42, 241, 58, frameColour), 0) << "MAIN MENU inside its box";
  EXPECT_TRUE(outlineInColour(picture, 75, 41, 242, 59, frameColour));
  // The heading is in the frame colour and the rule in colour 3, so colour 3 in these rows would
  // mean that the two overlap.
  EXPECT_EQ(colourCount(picture, 0, 0, 319, 33, 15 & 3), 0) << "the heading above the rule";
  EXPECT_EQ(colourCount(picture, 0, 37, 319, 40, 15 & 3) +
                colourCount(picture, 0, 37, 319, 40, highlightColour),
            0)
      << "MAIN MENU below the rule";
  // Rows 60 to 62 lie between the box's last row, 59, and the name drawn from row 63.
  EXPECT_EQ(colourCount(picture, 0, 60, 319, 62, 15 & 3) +
                colourCount(picture, 0, 60, 319, 62, highlightColour),
            0)
      << "the name row below the box";
  EXPECT_GT(colourCount(picture, 300, 120, 319, 132, highlightColour), 0) << "999 . 9 drawn";
}

TEST_F(StatisticsScreen, MainMenuLeavesByKeyEnterOrAnyButton) {
  struct Case {
    std::string script;
    bool leaves;
  };
  // Pointer positions are not picture columns: 484 is twice 242, the box's right edge, and still
  // counts as inside. A press counts only if the button is also released inside, and a cancelled
  // press leaves Enter working.
  const Case cases[] = {
      {"key m", true},
      {"key M", true},
      {"key enter", true},
      {"click 304 48", true},  // the pointer starts inside the box
      {"click 300 50 right", true},
      {"click 300 50 middle", true},
      {"click 300 50 both", true},
      {"click 484 58", true},
      {"click 485 50", false},  // on the edge of the open range
      {"click 300 41", false},  // 72 x yScale is 41.04
      {"click 300 100", false},
      {"key x\next f1\nkey space", false},
      {"move 300 50\ndown\nmove 300 70\nup\nmove 0 0", false},  // left the box: cancelled
      {"move 300 50\ndown\nmove 300 70\nup\nkey enter", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A case that leaves clears the screen, so each one starts afresh.
    freshStart();
    EXPECT_EQ(runScreen(c.script), c.leaves);
    const std::vector<uint8_t> picture = framebuffer();
    if (c.leaves) {
      EXPECT_EQ(colourCount(picture, 0, 0, 319, 199, 0), 320 * 200) << "cleared";
      EXPECT_TRUE(pointerVisible);
    } else {
      EXPECT_TRUE(outlineInColour(picture, 75, 41, 242, 59, frameColour)) << "the box is restored";
    }
  }
}

TEST_F(StatisticsScreen, BoxFlashesWhileTheButtonIsHeld) {
  // The script ends with no "up", so the picture is taken in mid-press, after a move that stays
  // inside the box. The press alone must not leave the screen.
  const std::vector<uint8_t> picture = screenWith("move 300 50\ndown\nmove 310 52");
  EXPECT_TRUE(outlineInColour(picture, 75, 41, 242, 59, highlightColour));
}

TEST_F(StatisticsScreen, ChangesNothing) {
  // Leaves by the key, so the way out is covered too; the expected values are those set in
  // freshStart.
  EXPECT_TRUE(runScreen("key m"));
  EXPECT_EQ(gamesPlayed, 20);
  EXPECT_EQ(gamesWon, 11);
  EXPECT_EQ(gamesLost, 7);
  EXPECT_EQ(handsPlayed, 59);
  EXPECT_EQ(avgScoreWhole, 23);
  EXPECT_EQ(avgScoreTenths, 4);
  EXPECT_EQ(playerName, "ANNA");
}

}  // namespace

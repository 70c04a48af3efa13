#include "start/title_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/mouse.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "records/statistics.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "table/layout.h"

namespace {

// The title screen's menu, driven by a script until the script runs out.
class TitleMenu : public GameTest {
 protected:
  // No screen may touch the files of the current directory.
  void freshStart() override {
    GameTest::freshStart();
    noDisk = true;
  }
  void run(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseScript(script, steps, error)) << error;
    startScript(steps);
    EXPECT_THROW(runTitleScreen(), ScriptEnded) << script;
  }
  // A pass of the title puts the pointer into BEGIN GAME.
  static bool titleDrawnAnew() { return mouseDriver.x == 323 && mouseDriver.y == 88; }
  // Where the script ran out. The high scores screen shows nothing under NODISK, so it
  // is given a save directory of its own.
  void runTo(const std::string& script, bool withDisk = false) {
    TempDir dir;
    if (withDisk) {
      savePath = dir.dosPath();
      noDisk = false;
    }
    run(script);
  }
};

enum class Screen { title, match, options, highScores, statistics, unknown };

const char* nameOf(Screen screen) {
  const char* names[] = {"title", "match", "options", "high scores", "statistics", "unknown"};
  return names[int(screen)];
}

bool whiteRow(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) {
    if (screenPixel(x, y) != 3) return false;
  }
  return true;
}

// The screen on show, told by the rules each one draws, or by a dealt hand.
Screen shownScreen() {
  if (whiteRow(1, 319, 44) && whiteRow(1, 319, 72)) return Screen::title;
  if (handNumber >= 1) return Screen::match;
  if (whiteRow(45, 269, 37) && screenPixel(42, 35) != 3) return Screen::options;
  if (whiteRow(40, 279, 35) && screenPixel(40, 37) != 3) return Screen::statistics;
  if (screenPixel(5, 13) == frameColour && screenPixel(310, 13) == frameColour) {
    return Screen::highScores;
  }
  return Screen::unknown;
}

// A press as a hand makes it: down for a while, then up. The waits let every poll of
// the menu see each step.
std::string press(int x, int y, const std::string& button = "left") {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown " + button +
         "\nwait 1\nup\nwait 1\n";
}

// Leaves the options menu, the high scores screen or the statistics screen, and
// does nothing on the title.
const std::string leaveByKey = "key m\nwait 1\n";
// Quits a match in its first hand: Q, then Y in the quit dialog.
const std::string quitMatch = "key q\nwait 1\nkey y\nwait 1\n";

// The OPTIONS frame, drawn in one colour all round.
bool optionsFrameIn(int colour) {
  for (int x = 115; x <= 205; ++x) {
    if (screenPixel(x, 105) != colour || screenPixel(x, 125) != colour) return false;
  }
  for (int y = 105; y <= 125; ++y) {
    if (screenPixel(115, y) != colour || screenPixel(205, y) != colour) return false;
  }
  return true;
}

TEST_F(TitleMenu, APassStartsWithThePointerShownInsideBeginGame) {
  run("");
  EXPECT_EQ(shownScreen(), Screen::title);
  EXPECT_TRUE(titleDrawnAnew());
  EXPECT_TRUE(driverPointerShown());
  EXPECT_TRUE(optionsFrameIn(frameColour));
}

TEST_F(TitleMenu, EveryHotKeyAndEnterOpenTheirScreenInAnyCase) {
  struct {
    const char* script;
    bool noKeyboard;
    Screen screen;
  } cases[] = {
      {"key B", false, Screen::match},      {"key b", false, Screen::match},
      {"key enter", false, Screen::match},  {"key O", false, Screen::options},
      {"key o", false, Screen::options},    {"key H", false, Screen::highScores},
      {"key h", false, Screen::highScores}, {"key S", false, Screen::statistics},
      {"key s", false, Screen::statistics}, {"key X", false, Screen::title},
      {"key 1", false, Screen::title},      {"ext f1", false, Screen::title},
      {"key space", false, Screen::title},  {"key o", true, Screen::title},
      {"key enter", true, Screen::title},   {"key B", true, Screen::title},
  };
  for (const auto& c : cases) {
    freshStart();
    noKeyboard = c.noKeyboard;
    runTo(std::string("move 40 20\n") + c.script + "\nwait 1\n", c.screen == Screen::highScores);
    EXPECT_STREQ(nameOf(shownScreen()), nameOf(c.screen))
        << c.script << (c.noKeyboard ? " NOKEYBOARD" : "");
  }
}

TEST_F(TitleMenu, APressChoosesStrictlyInsideTheOpenRangesWithTheLeftOrRightButton) {
  struct {
    int x, y;
    const char* button;
    Screen screen;
  } cases[] = {
      // OPTIONS: x 230..410 open, y above 183 x yScale (104.31) and below 219 x yScale (124.83).
      {320, 115, "left", Screen::options}, {320, 115, "right", Screen::options},
      {320, 115, "middle", Screen::title}, {320, 115, "both", Screen::title},
      {231, 105, "left", Screen::options}, {230, 115, "left", Screen::title},
      {410, 115, "left", Screen::title},   {409, 124, "left", Screen::options},
      {320, 104, "left", Screen::title},   {320, 125, "left", Screen::title},
      {323, 88, "left", Screen::match},    {161, 81, "right", Screen::match},
      {160, 90, "left", Screen::title},    {211, 130, "left", Screen::highScores},
      {210, 140, "left", Screen::title},   {231, 154, "left", Screen::statistics},
      {230, 160, "left", Screen::title},   {300, 199, "left", Screen::title},
      {40, 20, "left", Screen::title},     {600, 150, "left", Screen::title},
  };
  for (const auto& c : cases) {
    freshStart();
    runTo("move 40 20\n" + press(c.x, c.y, c.button), c.screen == Screen::highScores);
    EXPECT_STREQ(nameOf(shownScreen()), nameOf(c.screen)) << c.x << "," << c.y << " " << c.button;
  }
}

TEST_F(TitleMenu, WithNoKeyboardThePointerStillChooses) {
  noKeyboard = true;
  run("move 40 20\n" + press(320, 115));
  EXPECT_EQ(shownScreen(), Screen::options);
}

TEST_F(TitleMenu, TheTitleIsDrawnAnewWhenAScreenOrTheMatchReturns) {
  for (const std::string& script : {"key o\nwait 1\n" + leaveByKey, "key s\nwait 1\n" + leaveByKey,
                                    "key b\nwait 1\n" + quitMatch}) {
    freshStart();
    run("move 40 20\n" + script);
    EXPECT_EQ(shownScreen(), Screen::title) << script;
    EXPECT_TRUE(titleDrawnAnew()) << script;
  }
  freshStart();
  runTo("move 40 20\nkey h\nwait 1\n" + leaveByKey, true);
  EXPECT_EQ(shownScreen(), Screen::title);
  EXPECT_TRUE(titleDrawnAnew());
  freshStart();
  run("move 40 20\nkey h\nwait 1\n");
  EXPECT_EQ(shownScreen(), Screen::title) << "under NODISK the high scores show nothing";
  EXPECT_TRUE(titleDrawnAnew());
}

TEST_F(TitleMenu, GoStartsTheFirstMatchBeforeTheTitleIsDrawn) {
  skipIntro = true;
  run("wait 1\n");
  EXPECT_EQ(shownScreen(), Screen::match);
  EXPECT_FALSE(skipIntro);
  EXPECT_FALSE(whiteRow(1, 319, 44)) << "no title drawn yet";
  freshStart();
  skipIntro = true;
  run("wait 1\n" + quitMatch);
  EXPECT_EQ(shownScreen(), Screen::title);
  EXPECT_FALSE(skipIntro);
}

TEST_F(TitleMenu, BeginGameAfterAGoMatchStartsFromNoScoreAndNoHand) {
  // GO's match quit in its first hand, then BEGIN GAME: a new match in its first hand,
  // which a quit leaves without a trace again.
  scoreLimit = 100;
  skipIntro = true;
  run("wait 1\n" + quitMatch + "key b\nwait 1\n");
  EXPECT_EQ(shownScreen(), Screen::match);
  EXPECT_EQ(handNumber, 1);
  EXPECT_FALSE(quitRequested);
  freshStart();
  scoreLimit = 100;
  skipIntro = true;
  run("wait 1\n" + quitMatch + "key b\nwait 1\n" + quitMatch);
  EXPECT_EQ(shownScreen(), Screen::title) << "no result screen";
}

TEST_F(TitleMenu, APressFlashesItsFrameUntilItIsReleased) {
  run("move 320 115\ndown\nwait 1\n");
  EXPECT_TRUE(optionsFrameIn(highlightColour));
}

TEST_F(TitleMenu, APressReleasedOutsideItsBoxChangesNothingButTheFlash) {
  // HitBox of OPTIONS: x 230..410, rows 104..125; row 126 is outside.
  run("move 320 115\ndown\nwait 1\nmove 320 126\nwait 1\nup\nwait 1\n");
  EXPECT_EQ(shownScreen(), Screen::title);
  EXPECT_TRUE(optionsFrameIn(frameColour));
  EXPECT_FALSE(titleDrawnAnew());
  EXPECT_TRUE(driverPointerShown());
  freshStart();
  run("move 320 115\ndown\nwait 1\nmove 400 125\nwait 1\nup\nwait 1\n");
  EXPECT_EQ(shownScreen(), Screen::options) << "released on the edge of its HitBox";
}

TEST_F(TitleMenu, TheStatisticsAreLoadedAfterTheOptionsOnlyWhenTheNameDiffers) {
  struct {
    const char* key;
    const char* loadedName;
    bool loads;
  } cases[] = {{"o", "", true},
               {"o", "OTTO", true},
               {"o", "ANNA", false},
               {"h", "", false},
               {"s", "", false}};
  for (const auto& c : cases) {
    freshStart();
    TempDir dir;
    savePath = dir.dosPath();
    noDisk = false;
    playerName = "ANNA";
    loadedStatsName = c.loadedName;
    run(std::string("key ") + c.key + "\nwait 1\n" + leaveByKey);
    EXPECT_EQ(loadedStatsName, c.loads ? "ANNA" : c.loadedName) << c.key << " " << c.loadedName;
    EXPECT_EQ(dir.exists("CARDOMAT.STA"), c.loads) << c.key << " " << c.loadedName;
  }
}

}  // namespace

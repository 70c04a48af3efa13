// The options menu, the statistics screen and the high scores screen of the real
// executable, reached from the title and driven by scripts: their pictures and files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/graphics.h"
#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "support/headless.h"
#include "support/run_program.h"
#include "support/screen_check.h"
#include "support/snapshot_image.h"
#include "support/temp_dir.h"
#include "table/layout.h"

namespace {

// A run with its own current directory and a save directory given as a DOS path word.
struct ScreensRun {
  // Three directories, so that a file's place shows who wrote it: the script goes in cwd, the
  // options, statistics and scores files in save, and the snapshots in pictures.
  TempDir cwd, save, pictures;
  ProgramRun run;

  // The program runs to its end inside this call, so files it should find in save must be written
  // before it, and pictures and saved files are read only after it. The words follow the save
  // directory unquoted, so several may be passed at once; the environment goes behind the two
  // fixed settings as further NAME=value pairs.
  void start(const std::string& script, const std::string& words = "",
             const std::string& environment = "") {
    cwd.write("script", heldClicks(script));
    run = runProgramIn(
        cwd.path(),
        "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + cwd.file("script") + " " + environment,
        "'" + save.dosPath() + "' " + words);
  }
  std::string picture(const std::string& name) const { return pictures.file(name); }
  // The line ends in a newline but has no wait, unlike a step, so it can be joined straight
  // between other script lines.
  std::string snapshot(const std::string& name) const { return "snapshot " + picture(name) + "\n"; }
};

// Title steps with a second between them, so each is seen by a poll of its own.
std::string step(const std::string& text) { return text + "\nwait 1\n"; }
const std::string quitGame = step("key q") + "wait 7\n";

// The rectangle of a snapshot against the same rectangle with the drawing alone, made
// here on the headless screen.
template <typename Draw>
void expectDrawn(const SnapshotImage& image, int x1, int y1, int x2, int y2, Draw draw) {
  openHeadlessGraphics();
  // Both corners belong to the rectangle, and the loops below collect the pixels row by row from
  // the left, the order in which the two vectors are compared. For 136,64 to 241,82 that makes 106
  // columns by 19 rows, 2014 pixels.
  const std::vector<uint8_t> expected = drawnAlone(x1, y1, x2, y2, draw);
  std::vector<uint8_t> seen;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) seen.push_back(uint8_t(image.at(column, row)));
  }
  EXPECT_EQ(seen, expected) << "in " << x1 << "," << y1 << "-" << x2 << "," << y2;
}

// The first four numbers bound the area compared, while x and y say where the text starts. The
// area is wider than most of the texts, so remains of a longer old text fail the comparison as
// well as a wrong letter does.
void expectText(const SnapshotImage& image, int x1, int y1, int x2, int y2, int font, int size,
                int colour, int x, int y, const std::string& text) {
  SCOPED_TRACE(text);
  expectDrawn(image, x1, y1, x2, y2, [&] {
    settextstyle(font, 0, size);
    setcolor(colour);
    outtextxy(x, y, text);
  });
}

// The limit comes from the command word and not from the file: 038 beats the 250 saved there, and
// one press of + adds 50 to give 88. The screen pads the limit with a blank, the saved line with a
// zero (088). The name fills exactly eight places, and the second flag turns from F to T with BIG
// CARDS.
TEST(ScreensRun, OptionsMenuStepsTheLimitEditsTheNameAndSavesTheLine) {
  ScreensRun r;
  r.save.write("CARDOMAT.CFG", "ANNA    250TFFFT155\r\n");
  r.start(step("key o") + r.snapshot("options.png") +
              "key +\n"                                    // 38 from the command line: 88
              "click 377 73\ntext zedWWWWWx\nkey enter\n"  // the ninth character refused
              "key b\nclick 500 181\n" +                   // BIG CARDS, SAVE OPTIONS
              r.snapshot("saved.png") +
              step("key m") + quitGame,
          "038");
  ASSERT_EQ(r.run.status, 0) << r.run.output;
  EXPECT_EQ(r.save.read("CARDOMAT.CFG"), "zedWWWWW088TTFFT155\r\n");
  // The save directory was named on the command line, so nothing may land in the directory the
  // game ran in.
  EXPECT_FALSE(r.cwd.exists("CARDOMAT.CFG"));

  const SnapshotImage before = readSnapshot(r.picture("options.png"));
  ASSERT_TRUE(before.read);
  expectText(before, 136, 64, 241, 82, SMALL_FONT, 6, highlightColour, 142, 65, "ANNA");
  expectText(before, 116, 111, 149, 127, SMALL_FONT, 6, highlightColour, 118, 111, " 38");
  const SnapshotImage after = readSnapshot(r.picture("saved.png"));
  ASSERT_TRUE(after.read);
  expectText(after, 136, 64, 241, 82, SMALL_FONT, 6, highlightColour, 142, 65, "zedWWWWW");
  expectText(after, 116, 111, 149, 127, SMALL_FONT, 6, highlightColour, 118, 111, " 88");
  expectText(after, 281, 111, 314, 127, SMALL_FONT, 6, highlightColour, 284, 111, "YES");
}

// The pointer is the first digit after the five flags. Both runs save without changing anything on
// the screen, so a difference between the line read and the line written comes from the game's own
// handling of the 0.
TEST(ScreensRun, PointerZeroInTheOptionsFileBecomesOneWithAMouse) {
  const struct {
    const char* environment;
    const char* saved;
  } cases[] = {
      {"", "ANNA    100TFFFT155\r\n"},
      {"CARDOMAT_MOUSE=0", "ANNA    100TFFFT055\r\n"},
  };
  for (const auto& c : cases) {
    ScreensRun r;
    r.save.write("CARDOMAT.CFG", "ANNA    100TFFFT055\r\n");
    r.start(step("key o") + step("key s") + step("key m") + quitGame, "", c.environment);
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_EQ(r.save.read("CARDOMAT.CFG"), c.saved) << c.environment;
  }
}

// Only the final limit is checked, and it depends on each step before it. Had one of the two
// middle clicks counted as a step up, the three steps down would start from 50 and pass 0 and 500
// to end at 450, not 400.
TEST(ScreensRun, ScoreLimitWrapsBothWaysAndTheMiddleButtonChangesNothing) {
  ScreensRun r;
  r.save.write("CARDOMAT.CFG", "ANNA    500TFFFT155\r\n");
  r.start(step("key o") +
          "click 265 119\n"               // 500 up: 0
          "click 265 119 middle\n"        // nothing
          "click 265 119 both\n"          // nothing
          "click 265 119 right\n"         // 0 down: 500
          "click 265 119 right\nkey -\n"  // 450, 400
          "click 500 181\n" +
          step("key enter") + quitGame);
  ASSERT_EQ(r.run.status, 0) << r.run.output;
  EXPECT_EQ(r.save.read("CARDOMAT.CFG"), "ANNA    400TFFFT155\r\n");
}

// The first run has a keyboard but no mouse: two presses of P take the pointer digit from 3 to 5.
// The second has NOKEYBOARD and a mouse, so it opens the menu, saves and leaves by clicks; a P
// that counted there would add to the click on POINTER and save 3 instead of 2.
TEST(ScreensRun, NameEditorTakesKeysUnderNoKeyboardAndThePointerCyclesWithoutAMouse) {
  ScreensRun r;
  r.save.write("CARDOMAT.CFG", "ANNA    100TFFFT355\r\n");
  // Without a mouse the pointer is never pressed: the keys must come from somewhere.
  r.start(step("key o") + "key p\nkey p\nkey n\nmove 0 0\ntext Quix\nkey enter\nkey s\n" +
              step("key m") + quitGame,
          "", "CARDOMAT_MOUSE=0");
  ASSERT_EQ(r.run.status, 0) << r.run.output;
  EXPECT_EQ(r.save.read("CARDOMAT.CFG"), "Quix    100TFFFT555\r\n");

  ScreensRun p;
  p.save.write("CARDOMAT.CFG", "ANNA    100TFFFT155\r\n");
  p.start(step("move 320 115\ndown\nwait 1\nup") +  // OPTIONS by the pointer
              "key g\nclick 377 73\ntext Quix\nkey enter\nkey p\nclick 595 164\n"
              "click 500 181\n" +
              step("click 300 50") + step("move 320 188\ndown\nwait 1\nup") + "wait 7\n",
          "NOKEYBOARD");
  ASSERT_EQ(p.run.status, 0) << p.run.output;
  EXPECT_EQ(p.save.read("CARDOMAT.CFG"), "Quix    100TFFFT255\r\n")
      << "the name typed, the keys G and P ignored, one press on POINTER";
}

std::string statsFile() {
  StatsNumbers anna;
  anna.gamesPlayed = 3;
  anna.gamesWon = 2;
  anna.gamesLost = 1;
  anna.handsPlayed = 7;
  anna.avgScoreWhole = 12;
  anna.avgScoreTenths = 5;
  StatsNumbers zed;
  zed.gamesPlayed = 8;
  zed.gamesWon = 1;
  zed.gamesLost = 6;
  zed.handsPlayed = 59;
  zed.avgScoreWhole = 9;
  zed.avgScoreTenths = 1;
  // Each record is scrambled on its own and the results are joined, so a player's record can be
  // read without the others.
  return scrambleRecord(statsRecordText("ANNA", anna)) +
         scrambleRecord(statsRecordText("ZED", zed));
}

// The name is changed in the options without the save step, and the second visit to the statistics
// must already show the record of the new name.
TEST(ScreensRun, RenamedPlayersStatisticsAreShownBackOnTheTitle) {
  ScreensRun r;
  r.save.write("CARDOMAT.CFG", "ANNA    100TFFFT155\r\n");
  r.save.write("CARDOMAT.STA", statsFile());
  r.start(step("key s") + r.snapshot("anna.png") + step("key m") + step("key o") +
          "click 377 73\ntext ZED\nkey enter\n" + step("key m") + step("key s") +
          r.snapshot("zed.png") + step("click 300 50") + quitGame);
  ASSERT_EQ(r.run.status, 0) << r.run.output;
  EXPECT_EQ(r.save.read("CARDOMAT.STA"), statsFile()) << "the screens change no record";

  struct Value {
    int x, y;
    const char* text;
  };
  // The fourth and the last two values are not stored but follow from the record. For ANNA 3
  // played less 2 won and 1 lost leaves 0, 7 hands in 3 games give 2.3, and 2 wins in 3 give 66.7.
  // For ZED 59 / 8 is 7.375 and shows as 7.4, so tenths are rounded, not cut.
  const struct {
    const char* picture;
    const char* name;
    std::vector<Value> values;
  } players[] = {
      {"anna.png",
       "ANNA",
       {{105, 92, "3"},
        {105, 120, "2"},
        {105, 148, "1"},
        {105, 176, "0"},
        {282, 92, "7"},
        {282, 120, "12 . 5"},
        {282, 148, "2 . 3"},
        {282, 176, "66 . 7"}}},
      {"zed.png",
       "ZED",
       {{105, 92, "8"},
        {105, 120, "1"},
        {105, 148, "6"},
        {105, 176, "1"},
        {282, 92, "59"},
        {282, 120, "9 . 1"},
        {282, 148, "7 . 4"},
        {282, 176, "12 . 5"}}},
  };
  for (const auto& player : players) {
    SCOPED_TRACE(player.picture);
    const SnapshotImage image = readSnapshot(r.picture(player.picture));
    ASSERT_TRUE(image.read);
    expectText(image, 160, 60, 319, 85, TRIPLEX_FONT, 1, highlightColour, 160, 63, player.name);
    for (const Value& v : player.values) {
      // The area runs on to the end of the value's column, 149 on the left and 319 on the right,
      // so that stray digits behind a short value are caught.
      const int right = v.x < 200 ? 149 : 319;
      expectText(image, v.x, v.y, right, v.y + 12, SMALL_FONT, 4, highlightColour, v.x, v.y,
                 v.text);
    }
  }
}

TEST(ScreensRun, HighScoresListTheFileAndNoDiskGoesStraightBackToTheTitle) {
  ScreensRun r;
  const std::string a = highScoreEntry(40, "ANNA", 200, 100, 5, false, 1994, 3, 5);
  const std::string b = highScoreEntry(30, "WWWWWWWW", 300, 250, 10, true, 2019, 11, 23);
  std::vector<std::string> entries = {a, fillerEntry, b};
  // Fills the places after the third with fillers up to the full length of the list, so that just
  // two rows are due on the screen.
  entries.resize(highScoreEntries, fillerEntry);
  std::string bytes;
  for (const std::string& entry : entries) bytes += scrambleRecord(entry);
  r.save.write("CARDOMAT.SCR", bytes);
  r.start(step("key h") + r.snapshot("scores.png") + step("key x") + r.snapshot("title.png") +
          quitGame);
  ASSERT_EQ(r.run.status, 0) << r.run.output;
  EXPECT_EQ(r.save.read("CARDOMAT.SCR"), bytes);
  const SnapshotImage image = readSnapshot(r.picture("scores.png"));
  ASSERT_TRUE(image.read);
  EXPECT_EQ(image.count(5, 44, 310, 44, frameColour), 306) << "the line below two rows";
  EXPECT_GT(image.count(10, 47, 319, 55, highlightColour), 50) << "the prompt below it";
  // With two rows the list ends high up, and the lower part of the screen must hold neither the
  // prompt's colour nor colour 3, which the title shows in the strip counted below.
  EXPECT_EQ(image.count(0, 56, 319, 199, highlightColour) + image.count(0, 56, 319, 199, 3), 0);
  // The rows of places 1 and 3: the filler between them is skipped but keeps its rank.
  expectDrawn(image, 0, 26, 319, 41, [&] {
    settextstyle(SMALL_FONT, 0, 4);
    // Full width but three quarters of the height, which lets the rows stand 8 pixels apart, at 26
    // and 34.
    setusercharsize(1, 1, 3, 4);
    setcolor(15);
    outtextxy(2, 26, "   1    40   ANNA      200   100     5    N 03/05/94");
    outtextxy(2, 34, "   3    30   WWWWWWWW  300   250    10    Y 11/23/19");
  });
  const SnapshotImage title = readSnapshot(r.picture("title.png"));
  ASSERT_TRUE(title.read);
  EXPECT_EQ(title.count(1, 44, 319, 47, 3), 319 * 4) << "the title drawn anew";

  // The same scores file is present, so an empty list can't be the reason that no list appears. No
  // key is sent to leave the screen: the snapshot follows H directly, and the quit key must work
  // from there.
  ScreensRun noDisk;
  noDisk.save.write("CARDOMAT.SCR", bytes);
  noDisk.start(step("key h") + noDisk.snapshot("nodisk.png") + quitGame, "NODISK");
  ASSERT_EQ(noDisk.run.status, 0) << noDisk.run.output;
  const SnapshotImage back = readSnapshot(noDisk.picture("nodisk.png"));
  ASSERT_TRUE(back.read);
  EXPECT_EQ(back.count(1, 44, 319, 47, 3), 319 * 4) << "the title, no list";
}

}  // namespace

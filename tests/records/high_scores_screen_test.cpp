/*
 * Checks the high score screen by comparing whole framebuffers with screens the test draws itself.
 * A case writes CARDOMAT.SCR into a temporary directory, runs showHighScores under a script of
 * keys and clicks, and compares the pixels, the file and the input state left behind. An empty
 * script stops the screen in its wait, which is how most pictures are taken. Apart from converting
 * a list in the old plain form, the screen must leave the file as it found it.
 */
#include "records/high_scores_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "records/high_scores.h"
#include "records/scramble.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "support/screen_check.h"
#include "support/temp_dir.h"
#include "table/layout.h"
#include "test_files.h"

namespace {

const std::string quixEntry = " 12QUIX      49100 4FALSE 3/ 7/1994";
const std::string joEntry = " 12JO        72250 6TRUE  1/13/2019";

TEST(HighScoreRow, ColumnsOfAnEntry) {
  struct Case {
    int rank;
    std::string entry;
    const char* row;
  };
  // The row spells the entry anew: FALSE becomes N and TRUE becomes Y, the year loses its century,
  // and month and day get leading zeros, so " 3/ 7/1994" turns into "03/07/94".
  const Case cases[] = {
      {1, quixEntry, "   1    12   QUIX       49   100     4    N 03/07/94"},
      {10, joEntry, "  10    12   JO         72   250     6    Y 01/13/19"},
      {9, highScoreEntry(999, "WWWWWWWW", 9999, 500, 99, true, 2005, 12, 5),
       "   9   999   WWWWWWWW 9999   500    99    Y 12/05/05"},
      {20, highScoreEntry(7, "a.b", 140, 100, 20, false, 1999, 10, 31),
       "  20     7   a.b       140   100    20    N 10/31/99"},
      {3, fillerEntry, "   3     0   ........    0     0     0    N 00/00/00"},
  };
  for (const Case& c : cases) EXPECT_EQ(highScoreRow(c.rank, c.entry), c.row) << c.entry;
}

std::string storedList(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) bytes += scrambleRecord(entry);
  return bytes;
}

// The match of place i: averages falling from 90, a day of the month that needs its zero.
std::string entryOf(int i) {
  // Place 1 has the average 87 and place 20 has 30; the first name fills all eight columns, and
  // the day stays between 1 and 9.
  return highScoreEntry(90 - 3 * i, i == 1 ? "WWWWWWWW" : "ANNA", 400 - i, 250, i, i % 2 == 0,
                        2000 + i, i % 12 + 1, i % 9 + 1);
}

std::vector<std::string> entries(int n) {
  std::vector<std::string> list;
  for (int i = 1; i <= n; ++i) list.push_back(entryOf(i));
  return list;
}

// Small font at three quarters of its height.
void shortText(int colour, int x, int y, const std::string& text) {
  settextstyle(SMALL_FONT, 0, 4);
  setusercharsize(1, 1, 3, 4);
  setcolor(colour);
  outtextxy(x, y, text);
}

// The screen as it must look: the title, the header, the rows given with their
// ranks, the closing line and the prompt at the rows given.
struct ListedRow {
  int rank;
  std::string entry;
};
// The line and the prompt follow the rows, which start at y 26 and are 8 apart: the line is 2
// below the end of the rows and the prompt 3 below the line. Five rows give 26 + 40 + 2 = 68 and
// 71.
std::vector<uint8_t> expectedScreen(const std::vector<ListedRow>& rows, int lineY, int promptY,
                                    const char* prompt = "PRESS ANY MOUSE BUTTON TO CONTINUE.") {
  return drawnAlone(0, 0, 319, 199, [&] {
    shortText(highlightColour, 10, 1, "Cardomat High Scores List - Average Score per Hand");
    setcolor(frameColour);
    line(5, 13, 310, 13);
    shortText(frameColour, 10, 15, "Rank  Avg  Name     Score  Limit  Hands Okl.  Date");
    for (std::size_t k = 0; k < rows.size(); ++k) {
      // The height on the screen comes from k, the number from the rank, so a gap in the ranks
      // leaves no empty row.
      shortText(15, 2, 26 + 8 * int(k), highScoreRow(rows[k].rank, rows[k].entry));
    }
    // The message stands at a fixed y 43, under the prompt, which without rows is at 31.
    if (rows.empty()) shortText(15, 10, 43, " No high score file found.");
    setcolor(frameColour);
    line(5, lineY, 310, lineY);
    shortText(highlightColour, 10, promptY, prompt);
  });
}

std::vector<ListedRow> ranked(const std::vector<std::string>& list) {
  std::vector<ListedRow> rows;
  for (std::size_t i = 0; i < list.size(); ++i) rows.push_back({int(i) + 1, list[i]});
  return rows;
}

class HighScoresScreen : public GameTest {
 protected:
  TempDir dir;

  void freshStart() override {
    GameTest::freshStart();
    savePath = dir.dosPath();
  }

  // Runs the screen on the script; true when it returned by itself.
  static bool runScreen(const std::string& script) {
    // False means the script ran out while the screen was still waiting.
    return runUnderScript(screenScript(script), [] { showHighScores(); });
  }

  // The screen waiting for a key or button.
  static std::vector<uint8_t> waitingScreen() {
    // Must not return by itself: only then does the framebuffer show the screen during its wait.
    EXPECT_FALSE(runScreen(""));
    return framebuffer();
  }

  void writeList(const std::string& bytes) { dir.write("CARDOMAT.SCR", bytes); }
};

TEST_F(HighScoresScreen, ListsNoneFiveOrTwentyEntriesWithTheLineAndPromptBelow) {
  struct Case {
    int entries;
    int lineY, promptY;
  };
  for (const Case& c : {Case{0, 28, 31}, Case{5, 68, 71}, Case{20, 188, 191}}) {
    SCOPED_TRACE(c.entries);
    // Each count starts from a fresh state, so the picture before it cannot help the comparison.
    freshStart();
    std::vector<std::string> list = entries(c.entries);
    // With no entries no file is written at all; with five, fifteen fillers complete the list and
    // must not be shown.
    if (c.entries > 0) {
      std::vector<std::string> file = list;
      file.resize(highScoreEntries, fillerEntry);
      writeList(storedList(file));
    }
    EXPECT_EQ(waitingScreen(), expectedScreen(ranked(list), c.lineY, c.promptY));
  }
  // The picture saved is the last one, with all twenty entries.
  writeSnapshot(screenSnapshotPath(dir, "high_scores.png"));
}

// The fillers at places 2, 5 and 6 are skipped, and entry 3 moves up to the second row but is
// still numbered 3. Three rows put the line at 26 + 24 + 2 = 52.
TEST_F(HighScoresScreen, SkippedEntryKeepsItsRank) {
  const std::string file =
      storedList({entryOf(1), fillerEntry, entryOf(3), entryOf(4), fillerEntry, fillerEntry});
  writeList(file);
  EXPECT_EQ(waitingScreen(),
            expectedScreen({{1, entryOf(1)}, {3, entryOf(3)}, {4, entryOf(4)}}, 52, 55));
  EXPECT_EQ(dir.read("CARDOMAT.SCR"), file) << "the screen changes nothing";
}

TEST_F(HighScoresScreen, FileWithoutRealEntriesShowsNoList) {
  // An empty file, a list of nothing but fillers and a file shorter than one entry must all look
  // as if there were no file.
  for (const std::string& bytes :
       {std::string(), storedList(std::vector<std::string>(20, fillerEntry)),
        std::string(20, 'x')}) {
    freshStart();
    writeList(bytes);
    EXPECT_EQ(waitingScreen(), expectedScreen({}, 28, 31));
  }
}

TEST_F(HighScoresScreen, ShortLastRecordIsIgnored) {
  const std::vector<std::string> list = entries(5);
  // Five whole entries and 20 bytes of a sixth: the part is neither shown nor cut off the file.
  writeList(storedList(list) + scrambleRecord(entryOf(6)).substr(0, 20));
  EXPECT_EQ(waitingScreen(), expectedScreen(ranked(list), 68, 71));
  EXPECT_EQ(dir.read("CARDOMAT.SCR").size(), 5u * 35 + 20) << "the file stays as it was";
}

TEST_F(HighScoresScreen, OnlyTheFirstTwentyEntriesAreRead) {
  std::vector<std::string> file = entries(20);
  // The extra entries carry the best average, 87, so sorting or reading past the twentieth would
  // change the picture.
  for (int i = 0; i < 5; ++i) file.push_back(entryOf(1));
  writeList(storedList(file));
  EXPECT_EQ(waitingScreen(), expectedScreen(ranked(entries(20)), 188, 191));
}

TEST_F(HighScoresScreen, OldPlainFileIsConvertedAndListed) {
  std::string plain;
  // The old form holds entries as plain text, one to a line. Showing the list also rewrites it,
  // scrambled and filled up to twenty entries.
  for (const std::string& entry : {quixEntry, fillerEntry, entryOf(3)}) plain += entry + "\r\n";
  writeList(plain);
  EXPECT_EQ(waitingScreen(), expectedScreen({{1, quixEntry}, {3, entryOf(3)}}, 44, 47));
  std::vector<std::string> converted = {quixEntry, fillerEntry, entryOf(3)};
  converted.resize(highScoreEntries, fillerEntry);
  EXPECT_EQ(dir.read("CARDOMAT.SCR"), storedList(converted));
}

TEST_F(HighScoresScreen, OldPlainFileThatCannotBeConvertedIsListedAsItsEntries) {
  std::string plain;
  for (const std::string& entry : {quixEntry, fillerEntry, entryOf(3)}) plain += entry + "\r\n";
  writeList(plain);
  // Made only after the list is written, since a new file needs a writable directory. The
  // conversion then fails, and the entries must be shown from the plain text itself.
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  EXPECT_EQ(waitingScreen(), expectedScreen({{1, quixEntry}, {3, entryOf(3)}}, 44, 47));
  EXPECT_EQ(dir.read("CARDOMAT.SCR"), plain);
}

TEST_F(HighScoresScreen, DamagedFileDrawsWhatItHoldsWithoutEndingTheProgram) {
  // A fixed seed, so a failure comes back with the same bytes. The sizes lie around the borders of
  // one entry (34, 36) and of a full list (699, 700), with 1000 beyond it.
  std::mt19937 random(20);
  for (std::size_t size : {std::size_t(1), std::size_t(34), std::size_t(36), std::size_t(699),
                           std::size_t(700), std::size_t(1000)}) {
    SCOPED_TRACE(size);
    freshStart();
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = char(random() % 256);
    writeList(bytes);
    EXPECT_TRUE(runScreen("key x"));
    EXPECT_EQ(dir.read("CARDOMAT.SCR"), bytes);
  }
}

TEST_F(HighScoresScreen, NoDiskDrawsNothingAndWaitsForNothing) {
  writeList(storedList(entries(3)));
  noDisk = true;
  setfillstyle(1, frameColour);
  // Something on the screen to lose: clearing or drawing over it would change the framebuffer.
  bar(10, 10, 200, 100);
  const std::vector<uint8_t> before = framebuffer();
  EXPECT_TRUE(runScreen("")) << "no poll: an empty script would have ended";
  EXPECT_EQ(framebuffer(), before);
}

TEST_F(HighScoresScreen, PromptSaysKeyWithoutAMouse) {
  // The variable is read when the mouse module starts, so it can be removed right after and does
  // not reach later tests.
  setenv("CARDOMAT_MOUSE", "0", 1);
  startMouseModule();
  unsetenv("CARDOMAT_MOUSE");
  EXPECT_EQ(waitingScreen(), expectedScreen({}, 28, 31, "PRESS ANY KEY TO CONTINUE."));
}

TEST_F(HighScoresScreen, AnyKeyOrButtonEnds) {
  struct Case {
    const char* script;
    bool noKeyboard;
    bool ends;
  };
  // With noKeyboard set, keys are passed over and only the click ends the screen; moving the mouse
  // alone does not.
  const Case cases[] = {
      {"key x", false, true},
      {"key enter", false, true},
      {"key space", false, true},
      {"ext up", false, true},  // an extended key leaves 0, which counts
      {"click 10 10", false, true},
      {"click 600 190 right", false, true},
      {"click 300 100 middle", false, true},
      {"click 300 100 both", false, true},
      {"move 300 100\nmove 20 20", false, false},
      {"key x\nkey enter", true, false},
      {"key x\nclick 300 100", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    freshStart();
    writeList(storedList(entries(3)));
    noKeyboard = c.noKeyboard;
    EXPECT_EQ(runScreen(c.script), c.ends);
    if (c.ends) {
      EXPECT_EQ(framebuffer(), expectedScreen(ranked(entries(3)), 52, 55)) << "the list stays";
      EXPECT_EQ(lastKey, noKey);
      EXPECT_TRUE(pointerVisible);
    }
  }
}

TEST_F(HighScoresScreen, KeysWaitingAtTheEndAreDiscarded) {
  // The press holds the screen in its wait for the release while the keys come.
  EXPECT_TRUE(runScreen("move 300 100\ndown\ntext abc\nup\nmove 0 0"));
  EXPECT_FALSE(keypressed());
  EXPECT_EQ(lastKey, noKey);
}

TEST_F(HighScoresScreen, DiskPointerGivesWayToTheChosenShapeForTheWait) {
  pointerShape = 4;
  selectPointerShape(1);
  // The script ends during the wait, so the shape compared is the one in force then, and not one
  // set on leaving.
  EXPECT_FALSE(runScreen(""));
  EXPECT_EQ(std::memcmp(&mouseDriver.shape, &pointerShapes[4], sizeof(PointerShape)), 0);
  EXPECT_TRUE(pointerVisible);
}

}  // namespace

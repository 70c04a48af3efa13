/*
 * Checks the test that tells the game's own settings, statistics and score files from damaged or
 * foreign ones. The fixture lets the game write all three into a temporary directory; the cases
 * then feed those bytes, whole, cut, lengthened or altered, to gameFileWellFormed. It judges by
 * file name and content together, so good bytes under the wrong name are refused too.
 */
#include "records/game_files.h"

#include <gtest/gtest.h>

#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "settings/options_file.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "test_files.h"

namespace {

// The three files as the game writes them for QUIX after a match.
class GameFiles : public GameTest {
 protected:
  TempDir dir;

  // savePath must point into the temporary directory before the first save. Statistics are loaded
  // before the counters are set, so that loading cannot overwrite the 3 games and 24 hands about
  // to be saved.
  void freshStart() override {
    GameTest::freshStart();
    savePath = dir.dosPath();
    playerName = "QUIX";
    startScript({});
    saveSettings();
    loadStatistics();
    gamesPlayed = 3;
    handsPlayed = 24;
    saveStatistics();
    matchAverage = 12;
    handNumber = 4;
    finalPlayerScore = 49;
    updateHighScores();
  }
  std::string bytesOf(const std::string& name) { return readFileBytes(dir.file(name)); }
};

std::string replaced(std::string bytes, std::size_t at, char with) {
  bytes[at] = with;
  return bytes;
}

TEST_F(GameFiles, WhatTheGameWritesIsWellFormedAndDamageIsNot) {
  const std::string cfg = bytesOf("CARDOMAT.CFG");
  const std::string sta = bytesOf("CARDOMAT.STA");
  const std::string scr = bytesOf("CARDOMAT.SCR");
  const std::string line = optionsLine();
  ASSERT_EQ(cfg, line + "\r\n");
  // One statistics record is 29 bytes, and a score list is 20 entries of 35, hence 700.
  ASSERT_EQ(sta.size(), 29u);
  ASSERT_EQ(scr.size(), 700u);
  const std::string otherRecord = scrambleRecord(statsRecordText("ANNA", {1, 2, 3, 4, 5, 6}));
  // Twenty-one records are one too many: dropping the first 29 bytes leaves twenty, which pass.
  std::string twentyOne;
  for (int i = 0; i < 21; ++i) twentyOne += otherRecord;
  // A settings line may end in CR LF, LF or nothing, but no second line may follow. The two record
  // files need a whole number of records, at least one and at most twenty, and names must match in
  // upper case.
  const struct {
    const char* name;
    std::string bytes;
    bool wellFormed;
  } cases[] = {
      {"CARDOMAT.CFG", cfg, true},
      {"CARDOMAT.CFG", line, true},
      {"CARDOMAT.CFG", line + "\n", true},
      {"CARDOMAT.CFG", line + "\r\n\r\n", false},
      {"CARDOMAT.CFG", cfg.substr(0, 10), false},
      {"CARDOMAT.CFG", replaced(cfg, 9, 'x'), false},  // the score limit's digits
      {"CARDOMAT.CFG", "", false},
      {"CARDOMAT.STA", sta, true},
      {"CARDOMAT.STA", sta + otherRecord, true},
      {"CARDOMAT.STA", twentyOne.substr(29), true},
      {"CARDOMAT.STA", twentyOne, false},
      {"CARDOMAT.STA", sta.substr(0, 28), false},
      {"CARDOMAT.STA", sta + "x", false},
      {"CARDOMAT.STA", scrambleRecord("QUIX      125  3   2   1   2"), false},
      {"CARDOMAT.STA", "QUIX      125  3   2   1   24", false},  // not scrambled
      {"CARDOMAT.STA", "", false},
      {"CARDOMAT.SCR", scr, true},
      {"CARDOMAT.SCR", scr.substr(0, 35), true},
      {"CARDOMAT.SCR", scr.substr(0, 699), false},
      {"CARDOMAT.SCR", scr + scr.substr(0, 35), false},
      {"CARDOMAT.SCR", sta, false},
      {"CARDOMAT.SCR", std::string(700, 'x'), false},
      {"CARDOMAT.LOG", sta, false},
      {"cardomat.sta", sta, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gameFileWellFormed(c.name, c.bytes), c.wellFormed)
        << c.name << " of " << c.bytes.size() << " bytes";
  }
}

// A byte changed anywhere in a record's number fields is caught by its structure.
TEST_F(GameFiles, AChangedDigitOfAStoredRecordIsRefused) {
  const std::string text = statsRecordText("QUIX", {12, 5, 3, 2, 1, 24});
  // In a text laid out like the unscrambled one in the table above, these are the 2 of 12, the 3
  // and the 2 after it. The damage is done before scrambling, so the check has to look at the
  // unscrambled text.
  for (std::size_t at : {11u, 15u, 19u}) {
    std::string damaged = text;
    damaged[at] = 'x';
    EXPECT_FALSE(gameFileWellFormed("CARDOMAT.STA", scrambleRecord(damaged))) << at;
  }
  const std::string entry = highScoreEntry(12, "QUIX", 49, 100, 4, false, 1994, 3, 7);
  std::string damaged = entry;
  // Index 27 is the first slash of the date; the length stays 35, so only the structure can give
  // the damage away.
  damaged[27] = '-';
  EXPECT_TRUE(gameFileWellFormed("CARDOMAT.SCR", scrambleRecord(entry)));
  EXPECT_FALSE(gameFileWellFormed("CARDOMAT.SCR", scrambleRecord(damaged)));
}

}  // namespace

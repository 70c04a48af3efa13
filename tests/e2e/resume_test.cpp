// A match cut off in its second hand comes back at the next start that reaches a
// match, as it stood, and counts once; a log that cannot come back is set aside and
// a new match begins; the log goes when the match ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/source/input_log.h"
#include "platform/source/script.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "records/test_files.h"
#include "screen/notice.h"
#include "support/program_match.h"
#include "support/run_program.h"
#include "support/snapshot_image.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

// What readLog returns is not looked at, so a caller has to expect a log that did not parse. The
// tests here call this after cutOffInTheSecondHand, which asserts that the file exists, or check
// that the entries are not empty.
LogContents logIn(const TempDir& dir) {
  LogContents log;
  std::string problem;
  readLog(dir.read("CARDOMAT.LOG"), log, problem);
  return log;
}

class Resume : public ProgramMatch {
 protected:
  // Plays seed 9's first hand to its end (the computer knocks), then a turn of the second,
  // and is cut off at its next pick: the script runs out. before.png shows the table then.
  void cutOffInTheSecondHand() {
    // The whole script is played once to learn which picture shows the hand's end; endingOfHand
    // puts that picture's name in shot. The second run uses seed 9 again, so it reaches the same
    // end at the same place in the script.
    const std::string firstHand = neverKeeping(60, dir.file("shot"));
    ASSERT_EQ(play(firstHand, 9).status, scriptEndStatus);
    std::string shot;
    ASSERT_EQ(endingOfHand(60, "shot", shot), "computer knocks");
    // The line that takes this picture marks where the script is cut. Its newline is part of the
    // search, so a picture whose name merely begins the same is not taken for it.
    const std::string upToTheEnd = "snapshot " + dir.file(shot) + "\n";
    // A match log left by the first run would be resumed by the second, which has to play seed 9's
    // match from its deal.
    emptyDir();
    // The script up to the marker is kept and the marker put back. Space then leaves the first
    // hand's end, and the two D keys make one turn of the second hand.
    const ProgramRun run = play(firstHand.substr(0, firstHand.find(upToTheEnd)) + upToTheEnd +
                                    "key space\nmove 10 10\nkey D\nmove 10 10\nkey D\nmove 10 10\n",
                                9);
    ASSERT_EQ(run.status, scriptEndStatus) << run.output;
    ASSERT_TRUE(dir.exists("CARDOMAT.LOG"));
    // Each play leaves the picture of its end in last.png, so this one is moved before the next
    // run writes another.
    std::filesystem::rename(dir.file("last.png"), dir.file("before.png"));
    // The expected texts are drawn on a cleared screen for the comparison; drawing left by an
    // earlier check would become part of what is expected.
    cleardevice();
    drawTexts({{"PICK A CARD FROM THE", 4, 182, 15}, {"HAND 2", 30, 55, highlightColour}});
    ASSERT_TRUE(textShown(picture("before.png"))) << "cut off at the second hand's pick";
  }

  // The next start: GO, then a picture at the first poll and a quit of the match.
  ProgramRun startAgain() {
    // The seed is not the one the match was dealt with, so a table equal to before.png has to come
    // from the log. Q and Y quit the match, N leaves its result, and the last Q ends the program
    // from the title with status 0, where a script that ran out would give scriptEndStatus.
    return play(snap("after.png") + "key Q\nmove 10 10\nkey Y\nmove 10 10\n" + snap("result.png") +
                    "key N\nmove 10 10\nkey Q\nmove 10 10\nwait 7\nmove 10 10\n",
                77);
  }

  // The notice's lines one below the other somewhere on the picture.
  bool noticeShown(const std::vector<uint8_t>& shot, const std::vector<std::string>& lines) {
    for (int top = 0; top < 200; ++top) {
      cleardevice();
      for (std::size_t i = 0; i < lines.size(); ++i) {
        drawTexts({{lines[i], 28, top + 10 * int(i), 15}});
      }
      if (textShown(shot)) return true;
    }
    return false;
  }

  std::vector<std::string> warnings(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t at = output.find("crdmtcga: "); at != std::string::npos;
         at = output.find("crdmtcga: ", at + 1)) {
      // On a last line without a newline, find gives npos, and npos - at is still a huge count, so
      // substr takes the rest of the output.
      lines.push_back(output.substr(at, output.find('\n', at) - at));
    }
    return lines;
  }
};

TEST_F(Resume, AMatchCutOffInItsSecondHandComesBackAsItStoodAndCountsOnce) {
  cutOffInTheSecondHand();
  const ProgramRun run = startAgain();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(warnings(run.output).empty()) << run.output;
  EXPECT_EQ(picture("after.png"), picture("before.png")) << "the table as it was cut off";
  // The quit in the second hand ends the match the first hand won for the computer.
  const StatsNumbers numbers = record();
  // Two runs took part but one game is recorded; if the cut had counted as well, gamesPlayed would
  // be 2. The second hand was not finished, so handsPlayed stays at 1.
  EXPECT_EQ(numbers.gamesPlayed, 1);
  EXPECT_EQ(numbers.gamesLost, 1);
  EXPECT_EQ(numbers.handsPlayed, 1);
  EXPECT_FALSE(dir.exists("CARDOMAT.LOG")) << "the match is over";
  EXPECT_FALSE(dir.exists("CARDOMAT.OLD"));
}

// A session recorded while a match comes back holds only what the match's log did not
// answer: from the same files its replay resumes the same match and ends as it did.
TEST_F(Resume, ASessionThatResumesAMatchReplaysAsItWasRecorded) {
  cutOffInTheSecondHand();
  const auto gameFiles = [this] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("CARDOMAT.", 0) == 0) files[name] = dir.read(name);
    }
    return files;
  };
  const auto before = gameFiles();
  dir.write("script",
            "key Q\nmove 10 10\nkey Y\nmove 10 10\nkey N\nmove 10 10\nkey Q\nmove "
            "10 10\nwait 7\nmove 10 10\n");
  const ProgramRun live =
      runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") +
                     " CARDOMAT_SEED=77 CARDOMAT_RECORD=" + dir.file("session.log") +
                     " CARDOMAT_SNAPSHOT=" + dir.file("live.png"),
                 "GO " + dir.path() + "/");
  ASSERT_EQ(live.status, 0) << live.output;
  const auto after = gameFiles();
  for (const auto& [name, bytes] : after) std::filesystem::remove(dir.file(name));
  for (const auto& [name, bytes] : before) dir.write(name, bytes);
  const ProgramRun again =
      runProgram("CARDOMAT_VIDEO=headless CARDOMAT_REPLAY=" + dir.file("session.log") +
                 " CARDOMAT_SNAPSHOT=" + dir.file("replay.png"));
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(gameFiles(), after);
  EXPECT_EQ(dir.read("replay.png"), dir.read("live.png"));
}

// Another game counted matches of its own while this one was cut off: the match comes
// back all the same, and counts in the record as the file holds it at its end.
TEST_F(Resume, AMatchComesBackAfterAnotherGameCountedItsOwnAndCountsOnTopOfIt) {
  cutOffInTheSecondHand();
  const std::string anna = scrambleRecord(statsRecordText("ANNA", StatsNumbers{7, 5, 2, 1, 1, 6}));
  dir.write("CARDOMAT.STA",
            scrambleRecord(statsRecordText("PLAYER", StatsNumbers{12, 0, 3, 2, 1, 9})) + anna);
  const ProgramRun run = startAgain();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(warnings(run.output).empty()) << run.output;
  EXPECT_EQ(picture("after.png"), picture("before.png")) << "the table as it was cut off";
  const std::vector<std::string> stored = splitStatsRecords(dir.read("CARDOMAT.STA"));
  ASSERT_EQ(stored.size(), 2u);
  // 9 hands at 12.0 and the match's one hand at 0.
  EXPECT_EQ(unscrambleRecord(stored[0]),
            statsRecordText("PLAYER", StatsNumbers{10, 8, 4, 2, 2, 10}));
  EXPECT_EQ(stored[1], anna) << "the other game's record stays";
}

// The second start is itself a resumed one: it returns to the pick, draws the hint and is cut off
// there. The third start therefore has to replay a log that goes past the last finished turn.
TEST_F(Resume, AMatchCutOffBetweenTwoTurnsComesBackAtItsLastPoll) {
  cutOffInTheSecondHand();
  // The pick's hint is drawn, and the script ends before the next turn: the log written
  // as the program ended has the hint.
  ASSERT_EQ(play(snap("first.png") + "key H\nmove 10 10\n", 31).status, scriptEndStatus);
  // This replaces the before.png of the first cut, so the last comparison is with the picture that
  // has the hint.
  std::filesystem::rename(dir.file("last.png"), dir.file("before.png"));
  // Without this check the test could pass for a match that came back at the pick but before the
  // hint.
  EXPECT_NE(picture("before.png"), picture("first.png")) << "the hint is drawn";
  const ProgramRun run = startAgain();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(picture("after.png"), picture("before.png")) << "back with the hint";
}

TEST_F(Resume, AMatchCutOffTwiceComesBackTwice) {
  cutOffInTheSecondHand();
  // Back, a turn of its own, and cut off again: the log holds both sessions' turns.
  ASSERT_EQ(play(snap("first.png") + "key D\nmove 10 10\nkey D\nmove 10 10\n", 31).status,
            scriptEndStatus);
  // This has to come before the rename below, which overwrites the picture of the first cut.
  EXPECT_EQ(picture("first.png"), picture("before.png")) << "back after the first cut";
  std::filesystem::rename(dir.file("last.png"), dir.file("before.png"));
  EXPECT_NE(picture("before.png"), picture("first.png")) << "the second session played on";
  const ProgramRun run = startAgain();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(picture("after.png"), picture("before.png")) << "back after the second cut";
  // Three runs, two of them resumed, add up to one game.
  EXPECT_EQ(record().gamesPlayed, 1);
}

// The score panel of the first hand of a match to the limit given, as the table shows it:
// from HAND 1 above it to PLAY TO below it.
std::vector<int> scorePanelOf(int limit) {
  cleardevice();
  drawScorePanel("PLAYER", 0, 0, 1, limit, frameColour, highlightColour);
  return screenArea(0, 54, 92, 118);
}

std::vector<int> scorePanelIn(const std::vector<uint8_t>& shot) {
  return area(shot, 0, 54, 92, 118);
}

// A limit lowered in the options without SAVE OPTIONS, a turn of the match, and the
// program cut off: the next BEGIN GAME brings the match back with the limit it was played
// with, not the options file's.
TEST_F(Resume, AMatchPlayedWithUnsavedOptionsComesBackWithThem) {
  const auto run = [this](const std::string& script, int seed) {
    dir.write("script", script);
    return runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") +
                          " CARDOMAT_SEED=" + std::to_string(seed) +
                          " CARDOMAT_SNAPSHOT=" + dir.file("last.png"),
                      dir.path() + "/");
  };
  const std::string options = "PLAYER  100TFFFT155\r\n";
  dir.write("CARDOMAT.CFG", options);
  const ProgramRun first =
      run("key O\nwait 1\nkey -\nwait 1\nkey M\nwait 1\nkey B\nwait 1\n"
          "key D\nmove 10 10\nkey D\nmove 10 10\n",
          5);
  ASSERT_EQ(first.status, scriptEndStatus) << first.output;
  ASSERT_EQ(scorePanelIn(picture("last.png")), scorePanelOf(50)) << "played to 50";
  std::filesystem::rename(dir.file("last.png"), dir.file("before.png"));
  const ProgramRun again = run("key B\nwait 1\n" + snap("after.png"), 77);
  EXPECT_EQ(again.status, scriptEndStatus) << again.output;
  EXPECT_TRUE(warnings(again.output).empty()) << again.output;
  EXPECT_EQ(picture("after.png"), picture("before.png")) << "the match as it was cut off";
  EXPECT_FALSE(dir.exists("CARDOMAT.OLD"));
  EXPECT_EQ(dir.read("CARDOMAT.CFG"), options) << "the match's settings are not saved";
}

// The first run in a directory plays to 100 whatever the command line says; cut off in its
// first hand, the match comes back with GO 050 to 100; quit, the next BEGIN GAME plays to 50.
TEST_F(Resume, AFirstRunsMatchComesBackWithItsLimitAndTheNextMatchTakesTheCommandLines) {
  ASSERT_EQ(play("key D\nmove 10 10\nkey D\nmove 10 10\n", 5, "050").status, scriptEndStatus);
  ASSERT_EQ(scorePanelIn(picture("last.png")), scorePanelOf(100)) << "the first-run rule";
  std::filesystem::rename(dir.file("last.png"), dir.file("before.png"));
  const std::string options = dir.read("CARDOMAT.CFG");
  // Back at the computer's message, which a key ends; QUIT, YES, and BEGIN GAME.
  const ProgramRun run =
      play(snap("after.png") + "key space\nmove 10 10\nkey Q\nmove 10 10\nkey Y\nmove 10 10\n" +
               "key B\nwait 1\n" + snap("again.png"),
           77, "050");
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  EXPECT_TRUE(warnings(run.output).empty()) << run.output;
  EXPECT_EQ(picture("after.png"), picture("before.png")) << "the match as it was cut off";
  EXPECT_EQ(scorePanelIn(picture("again.png")), scorePanelOf(50)) << "the next match";
  EXPECT_EQ(dir.read("CARDOMAT.CFG"), options);
  EXPECT_FALSE(dir.exists("CARDOMAT.OLD"));
}

// A match cut off in a directory that then became read-only: it could not be counted nor
// its log removed. Each start says so, once, and plays a new match; nothing is replayed and
// no file changes.
TEST_F(Resume, AMatchInADirectoryThatCannotBeWrittenIsToldOfAndNeverReplayed) {
  ASSERT_EQ(play("key D\nmove 10 10\nkey D\nmove 10 10\n", 5).status, scriptEndStatus);
  std::filesystem::remove(dir.file("script"));
  std::filesystem::remove(dir.file("last.png"));
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    files[entry.path().filename().string()] = dir.read(entry.path().filename().string());
  }
  ASSERT_EQ(files.count("CARDOMAT.LOG"), 1u);
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  TempDir out;
  const std::string told =
      "the interrupted match cannot be resumed: the save directory cannot be written, so it "
      "could not be counted; its log stays as CARDOMAT.LOG";
  for (int start = 1; start <= 2; ++start) {
    // The notice, a key, the new match quit in its first hand, and BEGIN GAME again.
    out.write("script", "snapshot " + out.file("told.png") + "\nkey space\nmove 10 10\n" +
                            "snapshot " + out.file("after.png") +
                            "\nkey Q\nmove 10 10\nkey Y\nmove 10 10\nkey B\nwait 1\n" +
                            "snapshot " + out.file("again.png") + "\n");
    const ProgramRun run = runProgramIn(
        dir.path(), "CARDOMAT_VIDEO=headless CARDOMAT_SEED=77 CARDOMAT_INPUT=" + out.file("script"),
        "GO");
    EXPECT_EQ(run.status, scriptEndStatus) << run.output;
    EXPECT_EQ(warnings(run.output), std::vector<std::string>{"crdmtcga: " + told})
        << "start " << start << ": told once";
    EXPECT_TRUE(noticeShown(readSnapshot(out.file("told.png")).pixels, noticeLines(told)))
        << "start " << start;
    for (const char* shot : {"after.png", "again.png"}) {
      const std::vector<uint8_t> pixels = readSnapshot(out.file(shot)).pixels;
      cleardevice();
      drawTexts({{"HAND 1", 30, 55, highlightColour}});
      EXPECT_TRUE(textShown(pixels)) << "start " << start << ", " << shot << ": a new match";
    }
    std::map<std::string, std::string> now;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      now[entry.path().filename().string()] = dir.read(entry.path().filename().string());
    }
    EXPECT_EQ(now, files) << "start " << start;
  }
}

TEST_F(Resume, ALogThatCannotComeBackIsSetAsideAndANewMatchBegins) {
  struct Case {
    const char* shows;
    void (*change)(TempDir& dir);
    const char* reason;
  };
  const Case cases[] = {
      {"a byte of the log changed",
       [](TempDir& d) {
         std::string log = d.read("CARDOMAT.LOG");
         log[log.size() / 2] ^= 1;
         d.write("CARDOMAT.LOG", log);
       },
       "its log is damaged"},
      {"the log cut short",
       [](TempDir& d) {
         const std::string log = d.read("CARDOMAT.LOG");
         d.write("CARDOMAT.LOG", log.substr(0, log.size() - 5));
       },
       "its log is damaged"},
      {"a log of another build",
       [](TempDir& d) {
         LogContents log = logIn(d);
         log.header.build = "1.2+0000000000000000";
         d.write("CARDOMAT.LOG", logFile(log.header, log.entries));
       },
       "it was played with another build of the game (1.2+0000000000000000)"},
      {"no log at all", [](TempDir& d) { d.write("CARDOMAT.LOG", "just some text\n"); },
       "it is no log of this game"},
      {"a log whose deal is another's: its CRC right, its replay astray at the first turn",
       [](TempDir& d) {
         const LogContents log = logIn(d);
         LogReader reader(log.entries, false);
         LogWriter writer(false);
         int seeds = 0;
         for (LogEntry entry; reader.peek(entry); reader.take()) {
           if (entry.kind == LogEntryKind::seed && ++seeds == 1) ++entry.value;
           const bool idle = entry.kind == LogEntryKind::idlePolls;
           for (uint64_t i = 0; i < (idle ? entry.value : 1); ++i) writer.add(entry);
         }
         d.write("CARDOMAT.LOG", logFile(log.header, writer.complete()));
       },
       "the game's state differs from the log's at a checkpoint"},
  };
  for (const Case& c : cases) {
    emptyDir();
    cutOffInTheSecondHand();
    c.change(dir);
    const std::string setAside = dir.read("CARDOMAT.LOG");
    const ProgramRun run =
        play(snap("told.png") + "key space\nmove 10 10\n" + snap("after.png"), 77);
    EXPECT_EQ(run.status, scriptEndStatus) << c.shows << ": " << run.output;
    const std::vector<std::string> lines = warnings(run.output);
    ASSERT_EQ(lines.size(), 1u) << c.shows << ": " << run.output;
    const std::string told = std::string("the interrupted match could not be resumed: ") +
                             c.reason + "; its log is kept as " + dir.file("CARDOMAT.OLD");
    EXPECT_EQ(lines[0], "crdmtcga: " + told) << c.shows;
    // On the screen too, before the new match, and in the headless run's output.
    const std::vector<std::string> shown = noticeLines(told);
    for (const std::string& line : shown) {
      EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << c.shows << ": " << line;
    }
    EXPECT_TRUE(noticeShown(picture("told.png"), shown)) << c.shows;
    EXPECT_EQ(dir.read("CARDOMAT.OLD"), setAside) << c.shows;
    cleardevice();
    drawTexts({{"HAND 1", 30, 55, highlightColour}});
    EXPECT_TRUE(textShown(picture("after.png"))) << c.shows << ": a new match";
    EXPECT_FALSE(logIn(dir).entries.empty()) << c.shows << ": the new match's log";
  }
}

TEST_F(Resume, AMatchLogCutAtAnyByteComesBackOrIsSetAsideAndTheRecordsStayAsTheyWere) {
  ASSERT_EQ(play("key D\nmove 10 10\nkey D\nmove 10 10\n", 5).status, scriptEndStatus);
  const std::string log = dir.read("CARDOMAT.LOG");
  const std::string options = dir.read("CARDOMAT.CFG"), statistics = dir.read("CARDOMAT.STA");
  int setAside = 0;
  // The cuts run from an empty file to the whole log, both included, so a log of N bytes makes N +
  // 1 starts.
  for (std::size_t cut = 0; cut <= log.size(); ++cut) {
    emptyDir();
    // A start may change what lies in the directory, so the options and statistics of the cut-off
    // match are put back along with the shortened log.
    dir.write("CARDOMAT.CFG", options);
    dir.write("CARDOMAT.STA", statistics);
    dir.write("CARDOMAT.LOG", log.substr(0, cut));
    const ProgramRun run = play(snap("after.png"), 77);
    const std::string where = "cut at byte " + std::to_string(cut) + " of " +
                              std::to_string(log.size()) + ": " + run.output;
    ASSERT_EQ(run.status, scriptEndStatus) << where;
    const std::size_t lines = warnings(run.output).size();
    ASSERT_LE(lines, 1u) << where;
    // No warning means that the log was accepted. One warning means that it was set aside, and
    // then the old file must hold exactly the bytes that were left of it.
    if (lines == 1) {
      ++setAside;
      EXPECT_EQ(dir.read("CARDOMAT.OLD"), log.substr(0, cut)) << where;
    }
    EXPECT_EQ(dir.read("CARDOMAT.CFG"), options) << where;
    EXPECT_EQ(dir.read("CARDOMAT.STA"), statistics) << where;
    EXPECT_FALSE(dir.exists("CARDOMAT.SCR")) << where;
  }
  // At most three starts may pass without a warning. A log of 400 bytes makes 401 starts, of which
  // at least 398 must set it aside.
  EXPECT_GE(setAside, int(log.size()) - 2) << "a cut log comes back only at a chunk's end";
}

TEST_F(Resume, TheLogGoesWhenTheMatchEndsAndNoneIsKeptUnderNodisk) {
  struct Case {
    const char* shows;
    std::string script;
    const char* words;
    bool kept;
  };
  const std::string quit = "key Q\nmove 10 10\nkey Y\nmove 10 10\n";
  const std::string title = "key Q\nmove 10 10\nwait 7\nmove 10 10\n";
  const Case cases[] = {
      {"a match under way", "key D\nmove 10 10\n", "", true},
      {"a quit in the first hand", quit + title, "", false},
      {"NODISK", "key D\nmove 10 10\n", "NODISK", false},
  };
  for (const Case& c : cases) {
    emptyDir();
    play(c.script, 5, c.words);
    EXPECT_EQ(dir.exists("CARDOMAT.LOG"), c.kept) << c.shows;
  }
  // A whole match (a limit of 0: one hand) leaves none either.
  emptyDir();
  dir.write("CARDOMAT.CFG", "PLAYER  000TFFFT155\r\n");
  const ProgramRun run =
      play(neverKeeping(60, dir.file("shot")) + "key N\nmove 10 10\n" + title, 1);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(record().gamesPlayed, 1);
  EXPECT_FALSE(dir.exists("CARDOMAT.LOG"));
  // YES to PLAY AGAIN: the next match keeps a log of its own from its first turn.
  emptyDir();
  dir.write("CARDOMAT.CFG", "PLAYER  000TFFFT155\r\n");
  const ProgramRun again =
      play(neverKeeping(60, dir.file("shot")) + "key Y\nmove 10 10\nkey D\nmove 10 10\n", 1);
  EXPECT_EQ(again.status, scriptEndStatus) << again.output;
  EXPECT_EQ(record().gamesPlayed, 1);
  EXPECT_TRUE(dir.exists("CARDOMAT.LOG")) << "the second match's log";
}

TEST_F(Resume, AMatchLogThatCannotBeKeptLeavesTheGameAsItWas) {
  // A directory under the log's name stands in the way of a file with that name. The game must
  // still play on, which the text CARD DRAWN shows, and must leave the directory in place.
  std::filesystem::create_directory(dir.file("CARDOMAT.LOG"));
  const ProgramRun run = play("key D\nmove 10 10\n" + snap("drawn.png"), 5);
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("CARDOMAT.LOG")));
  cleardevice();
  drawTexts({{"CARD DRAWN", 119, 108, 15}});
  EXPECT_TRUE(textShown(picture("drawn.png")));
}

// The game's files of the save directory by name, to be put back as they were.
std::map<std::string, std::string> savedFiles(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : {"CARDOMAT.CFG", "CARDOMAT.STA", "CARDOMAT.SCR", "CARDOMAT.LOG"}) {
    if (dir.exists(name)) files[name] = dir.read(name);
  }
  return files;
}

// A log that cannot be resumed goes to CARDOMAT.OLD only where a match's log may be: its own
// name, or a link to an empty file or a match's log. Through a link to anything else nothing
// is written: the log stays, and the message says so; either way it names the file.
TEST_F(Resume, ASetAsideLogIsWrittenOnlyWhereAMatchLogMayBe) {
  cutOffInTheSecondHand();
  std::map<std::string, std::string> files = savedFiles(dir);
  const std::string matchLog = files["CARDOMAT.LOG"];
  std::string damaged = matchLog;
  damaged[damaged.size() / 2] ^= 1;
  files["CARDOMAT.LOG"] = damaged;
  struct Case {
    const char* shows;
    const char* target;  // CARDOMAT.OLD's link, or null for a file of its own
    std::string holds;   // what the target or the file holds before
    bool kept;
  };
  const Case cases[] = {
      {"a link to a file of notes", "notes.txt", "precious text\n", false},
      {"a link to a device that takes nothing", "/dev/full", "", false},
      {"a link to nothing", "gone.log", "", false},
      {"a link to an empty file", "old.log", "", true},
      {"a link to an earlier match's log", "old.log", matchLog, true},
      {"a file of its own that is no log", nullptr, "just some text\n", true},
  };
  for (const Case& c : cases) {
    emptyDir();
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
    const std::string old = c.target == nullptr ? "CARDOMAT.OLD" : c.target;
    if (c.target != nullptr) {
      std::filesystem::create_symlink(c.target, dir.file("CARDOMAT.OLD"));
      if (c.target[0] != '/' && std::string(c.target) != "gone.log") dir.write(c.target, c.holds);
    } else {
      dir.write(old, c.holds);
    }
    // A key ends the notice before the new match.
    const ProgramRun run = play("key space\nmove 10 10\n" + snap("after.png"), 77);
    EXPECT_EQ(run.status, scriptEndStatus) << c.shows << ": " << run.output;
    const std::vector<std::string> lines = warnings(run.output);
    ASSERT_EQ(lines.size(), 1u) << c.shows << ": " << run.output;
    const std::string told =
        "crdmtcga: the interrupted match could not be resumed: its log is damaged; its log ";
    if (c.kept) {
      EXPECT_EQ(lines[0], told + "is kept as " + dir.file("CARDOMAT.OLD")) << c.shows;
      EXPECT_EQ(dir.read(old), damaged) << c.shows;
      EXPECT_NE(dir.read("CARDOMAT.LOG"), damaged) << c.shows << ": the new match's log";
    } else {
      EXPECT_EQ(lines[0], told + "stays as " + dir.file("CARDOMAT.LOG") +
                              ", since it could not be kept as " + dir.file("CARDOMAT.OLD") +
                              ", and this match keeps no log")
          << c.shows;
      EXPECT_EQ(dir.read("CARDOMAT.LOG"), damaged) << c.shows;
      if (c.target[0] != '/') {
        EXPECT_EQ(dir.read(c.target), c.holds) << c.shows;
      }
      EXPECT_FALSE(dir.exists("gone.log")) << c.shows;
    }
    cleardevice();
    drawTexts({{"HAND 1", 30, 55, highlightColour}});
    EXPECT_TRUE(textShown(picture("after.png"))) << c.shows << ": a new match";
  }
}

// Whether the process holds an advisory lock on the file, by the system's table of locks.
bool holdsLockOn(pid_t pid, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  const std::string inode = ":" + std::to_string(st.st_ino);
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, owner, file;
    fields >> number >> kind >> mode >> access >> owner >> file;
    if (kind == "FLOCK" && owner == std::to_string(pid) && file.size() > inode.size() &&
        file.compare(file.size() - inode.size(), inode.size(), inode) == 0) {
      return true;
    }
  }
  return false;
}

const std::string toldOfAnother =
    "crdmtcga: another game is playing a match with the files of this save directory: play it "
    "there, or end that game and start the match again here";

// The game with GO and no input in a save directory: it plays the match there (resumed or
// new) and waits at the player's pick, until it is killed (at the latest with this object).
class IdleGame {
 public:
  // Returns once the game holds the match log's lock and the log is there (a new match
  // writes it at the pick).
  explicit IdleGame(const TempDir& dir) {
    pid_ = startProgramIn(dir.path(), "CARDOMAT_VIDEO=headless", "GO " + dir.path() + "/",
                          dir.file("idle.out"));
    const timespec pause{0, 10'000'000};
    for (int waited = 0; waited < childTimeLimit * 100; ++waited) {
      if (holdsLockOn(pid_, dir.file("CARDOMAT.LCK")) && dir.exists("CARDOMAT.LOG")) return;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      nanosleep(&pause, nullptr);
    }
    ADD_FAILURE() << "the first game never held the match's lock: " << dir.read("idle.out");
  }
  ~IdleGame() { kill9(); }
  IdleGame(const IdleGame&) = delete;
  IdleGame& operator=(const IdleGame&) = delete;

  void kill9() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitWithin(pid_, status, 10);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

class OneOwner : public Resume {
 protected:
  // The title screen, as a start without GO shows it.
  std::vector<uint8_t> titlePicture() {
    dir.write("title-script", "key space\nmove 10 10\n" + snap("title.png"));
    runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("title-script"),
               dir.path() + "/");
    return picture("title.png");
  }
};

// A game at the pick of a match (resumed, or new) owns its log: a second game started with
// GO in the same directory says so and shows the title, and leaves the log as it is. Once
// the first game is killed, the match comes back as it stood, and counts once.
TEST_F(OneOwner, AMatchUnderWayInOneGameIsLeftAloneByASecond) {
  for (const bool interrupted : {true, false}) {
    const char* shows = interrupted ? "a resumed match" : "a new match";
    emptyDir();
    if (interrupted) cutOffInTheSecondHand();
    IdleGame first(dir);
    const std::string log = dir.read("CARDOMAT.LOG");
    const ProgramRun second = play("key space\nmove 10 10\n" + snap("second.png"), 77);
    EXPECT_EQ(second.status, scriptEndStatus) << shows << ": " << second.output;
    const std::vector<std::string> lines = warnings(second.output);
    ASSERT_EQ(lines.size(), 1u) << shows << ": " << second.output;
    EXPECT_EQ(lines[0], toldOfAnother) << shows;
    EXPECT_EQ(dir.read("CARDOMAT.LOG"), log) << shows << ": the first game's log as it was";
    first.kill9();
    EXPECT_EQ(picture("second.png"), titlePicture()) << shows << ": the title, no deal";
    if (!interrupted) continue;
    const ProgramRun again = startAgain();
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(warnings(again.output).empty()) << again.output;
    EXPECT_EQ(picture("after.png"), picture("before.png")) << "the match as it was cut off";
    EXPECT_EQ(record().gamesPlayed, 1);
    EXPECT_FALSE(dir.exists("CARDOMAT.LCK")) << "the lock goes with the match";
  }
}

// Two games started at once with GO in a directory that holds an interrupted match, each
// quitting the match it finds and then the game. One resumes the match (its first picture
// is of the second hand); the other is told that another game plays it, or starts after
// the first one has ended and finds none (a new match, quit in its first hand). The match
// counts once. CARDOMAT_RACE_ROUNDS sets the rounds (20).
TEST_F(OneOwner, TwoGamesStartedAtOnceResumeAMatchOnce) {
  const char* wanted = std::getenv("CARDOMAT_RACE_ROUNDS");
  const int rounds = wanted != nullptr ? std::atoi(wanted) : 20;
  cutOffInTheSecondHand();
  const std::map<std::string, std::string> files = savedFiles(dir);
  const auto shows = [](const std::string& path, const char* hand) {
    std::vector<uint8_t> shot;
    if (!readSnapshot(path, 1, shot)) return false;
    shot.resize(320 * 200, 255);
    cleardevice();
    drawTexts({{hand, 30, 55, highlightColour}});
    return textShown(shot);
  };
  std::map<std::string, int> outcomes;
  for (int round = 1; round <= rounds; ++round) {
    TempDir save;
    for (const auto& [name, bytes] : files) save.write(name, bytes);
    pid_t games[2];
    for (int g = 0; g < 2; ++g) {
      const std::string n = std::to_string(g);
      save.write("script" + n, "snapshot " + save.file("first" + n + ".png") +
                                   "\nkey Q\nmove 10 10\nkey Y\nmove 10 10\nkey N\nmove 10 10\n"
                                   "key Q\nmove 10 10\nwait 7\nmove 10 10\n");
      games[g] = startProgramIn(
          save.path(),
          "CARDOMAT_VIDEO=headless CARDOMAT_SEED=77 CARDOMAT_INPUT=" + save.file("script" + n),
          "GO " + save.path() + "/", save.file("out" + n));
    }
    int ended = 0, resumed = 0, told = 0, fresh = 0;
    for (int g = 0; g < 2; ++g) {
      const std::string n = std::to_string(g);
      int status = 0;
      if (waitWithin(games[g], status) && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++ended;
      if (shows(save.file("first" + n + ".png"), "HAND 2")) {
        ++resumed;
      } else if (warnings(save.read("out" + n)) == std::vector<std::string>{toldOfAnother}) {
        ++told;
      } else if (shows(save.file("first" + n + ".png"), "HAND 1")) {
        ++fresh;
      }
    }
    int counted = 0;
    for (const std::string& stored : splitStatsRecords(save.read("CARDOMAT.STA")))
      counted += readStatsNumbers(unscrambleRecord(stored)).gamesPlayed;
    const bool clean = !save.exists("CARDOMAT.LOG") && !save.exists("CARDOMAT.OLD") &&
                       !save.exists("CARDOMAT.LCK") && ended == 2;
    std::string outcome = "resumed by " + std::to_string(resumed) + ", told " +
                          std::to_string(told) + ", counted " + std::to_string(counted) +
                          (clean ? "" : ", files or ends amiss");
    if (clean && counted == 1 && resumed == 1 && told == 1) outcome = "one resumed, one told";
    if (clean && counted == 1 && resumed == 1 && fresh == 1) outcome = "one resumed, one after it";
    ++outcomes[outcome];
  }
  std::string figures = std::to_string(rounds) + " rounds:";
  for (const auto& [outcome, count] : outcomes)
    figures += " " + outcome + ": " + std::to_string(count) + ";";
  std::cout << figures << std::endl;
  EXPECT_EQ(outcomes["one resumed, one told"] + outcomes["one resumed, one after it"], rounds)
      << figures;
}

}  // namespace

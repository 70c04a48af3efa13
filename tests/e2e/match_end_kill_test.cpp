// A match killed by SIGKILL at any moment of its end (the result screen, the writes of the
// high scores and the statistics), then started again, counts once in each: the kill leaves
// the match to be finished, or its result in its log to be counted, or it counted.
// CARDOMAT_KILL_ROUNDS sets the rounds of each test; every test prints what its kills left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/source/input_log.h"
#include "platform/source/script.h"
#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "settings/text_fields.h"
#include "support/child_wait.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Files = std::map<std::string, std::string>;

int roundsOr(int usual) {
  const char* rounds = std::getenv("CARDOMAT_KILL_ROUNDS");
  return rounds != nullptr ? std::atoi(rounds) : usual;
}

// Seed 365 with a limit of 0 deals a one-hand match whose player may knock at his second
// discard: 6 points, 27 for the player, a place in the high scores.
const std::string knockingHand =
    "move 10 10\nkey D\nmove 10 10\nkey P\nmove 10 10\nkey D\nmove 10 10\nkey Y\nmove 10 10\n";
// From the end of that hand: on to the result, NO to PLAY AGAIN, QUIT. In a new match these
// keys end nothing.
const std::string finish =
    "key space\nmove 10 10\nkey N\nmove 10 10\nkey Q\nmove 10 10\nwait 7\nmove 10 10\n";

const std::string date = "2026-05-04";

std::string environment(int seed) {
  return "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=script CARDOMAT_SEED=" + std::to_string(seed) +
         " CARDOMAT_DATE=" + date;
}

Files gameFiles(const TempDir& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("CARDOMAT.", 0) == 0) files[name] = dir.read(name);
  }
  return files;
}

void place(const TempDir& dir, const Files& files) {
  for (const auto& [name, bytes] : files) dir.write(name, bytes);
}

ProgramRun play(const TempDir& dir, const std::string& script, int seed) {
  dir.write("script", script);
  return runProgramIn(dir.path(), environment(seed), "GO " + dir.path() + "/");
}

pid_t start(const TempDir& dir, const std::string& script, int seed) {
  dir.write("script", script);
  return startProgramIn(dir.path(), environment(seed), "GO " + dir.path() + "/");
}

void pause(std::chrono::microseconds length) {
  const timespec span{long(length.count() / 1000000), long(length.count() % 1000000) * 1000};
  nanosleep(&span, nullptr);
}

std::vector<std::string> unscrambled(const std::string& bytes, std::size_t length) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
    records.push_back(unscrambleRecord(bytes.substr(at, length)));
  }
  std::sort(records.begin(), records.end());
  return records;
}

std::string fileIn(const Files& files, const std::string& name) {
  const auto found = files.find(name);
  return found == files.end() ? "" : found->second;
}

// How often the files count a player's match: the games of the record, the entries.
std::string countsOf(const Files& files, const std::string& name) {
  int games = 0, entries = 0;
  for (const std::string& record : unscrambled(fileIn(files, "CARDOMAT.STA"), statsRecordLength)) {
    if (record.compare(0, 8, nameField(name)) == 0) games = readStatsNumbers(record).gamesPlayed;
  }
  for (const std::string& entry :
       unscrambled(fileIn(files, "CARDOMAT.SCR"), highScoreEntryLength)) {
    if (entry.compare(3, 8, nameField(name)) == 0) ++entries;
  }
  return name + ": statistics " + std::to_string(games) + ", high scores " +
         std::to_string(entries);
}

class MatchEndKill : public ::testing::Test {
 protected:
  void SetUp() override {
    // An earlier match of another player's in the high scores.
    std::vector<std::string> entries(highScoreEntries, fillerEntry);
    entries[0] = highScoreEntry(30, "QUIX", 60, 0, 2, false, 2026, 5, 1);
    std::string list;
    for (const std::string& entry : entries) list += scrambleRecord(entry);
    TempDir cut;
    cut.write("CARDOMAT.SCR", list);
    cut.write("CARDOMAT.CFG", "PLAYER  000TFFFT155\r\n");
    // The script runs out at the end of the hand: the match's log holds it up to there.
    ASSERT_EQ(play(cut, knockingHand, 365).status, scriptEndStatus);
    cutOff = gameFiles(cut);
    ASSERT_EQ(cutOff.count("CARDOMAT.LOG"), 1u);
    // Uninterrupted, a few times: the records as the match leaves them, and how long
    // the run takes here (the median), which the kills' moments are drawn from.
    std::vector<std::chrono::microseconds> lengths;
    for (int run = 0; run < 5; ++run) {
      TempDir whole;
      place(whole, cutOff);
      const auto begun = std::chrono::steady_clock::now();
      ASSERT_EQ(play(whole, finish, 77).status, 0);
      lengths.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - begun));
      counted = gameFiles(whole);
    }
    std::sort(lengths.begin(), lengths.end());
    usual = lengths[lengths.size() / 2];
    ASSERT_EQ(counted.count("CARDOMAT.LOG"), 0u);
    ASSERT_NE(counted["CARDOMAT.SCR"], cutOff["CARDOMAT.SCR"]) << "the match takes a place";
    ASSERT_NE(counted["CARDOMAT.STA"], cutOff["CARDOMAT.STA"]);
  }

  // The finishing run started in the directory and killed at a random moment around its
  // end; what the kill left there.
  std::string killSomewhere(const TempDir& dir) {
    std::uniform_real_distribution<double> share(0.3, 1.0);
    const pid_t pid = start(dir, finish, 77);
    pause(std::chrono::microseconds(long(double(usual.count()) * share(moments))));
    kill(pid, SIGKILL);
    int status = 0;
    waitWithin(pid, status);
    if (!WIFSIGNALED(status)) return "ended before the kill";
    const Files left = gameFiles(dir);
    std::string log = "no log";
    if (left.count("CARDOMAT.LOG") != 0) {
      LogContents contents;
      std::string problem;
      if (!readLog(left.at("CARDOMAT.LOG"), contents, problem)) {
        log = "a log that does not read";
      } else {
        log = contents.header.kind == LogKind::match ? "the match's log" : "the match's result";
      }
    }
    const auto state = [&](const std::string& name) {
      const auto found = left.find(name);
      const std::string bytes = found == left.end() ? "" : found->second;
      if (bytes == counted[name]) return " taken";
      return bytes == cutOff[name] ? " not taken" : " changed otherwise";
    };
    return "killed: " + log + ", high scores" + state("CARDOMAT.SCR") + ", statistics" +
           state("CARDOMAT.STA");
  }

  // What each round's kill left, and what the files counted after the next start.
  void report(const std::map<std::string, std::map<std::string, int>>& outcomes) {
    int all = 0;
    std::map<std::string, int> finals;
    for (const auto& [left, after] : outcomes) {
      for (const auto& [counts, rounds] : after) {
        all += rounds;
        finals[counts] += rounds;
      }
    }
    std::cout << all << " rounds\n";
    for (const auto& [left, after] : outcomes) {
      std::cout << "  " << left << "\n";
      for (const auto& [counts, rounds] : after) {
        std::cout << "    " << rounds << " then " << counts << "\n";
      }
    }
    for (const auto& [counts, rounds] : finals)
      std::cout << "  " << rounds << "  " << counts << "\n";
  }

  Files cutOff, counted;
  std::chrono::microseconds usual{};
  std::mt19937 moments{std::random_device{}()};
};

TEST_F(MatchEndKill, AMatchKilledAtAnyMomentOfItsEndCountsOnceAfterTheNextStart) {
  std::map<std::string, std::map<std::string, int>> outcomes;
  int wrong = 0;
  for (int round = 0; round < roundsOr(100); ++round) {
    TempDir dir;
    place(dir, cutOff);
    const std::string left = killSomewhere(dir);
    const ProgramRun again = play(dir, finish, 77);
    EXPECT_TRUE(again.status == 0 || again.status == scriptEndStatus) << left << again.output;
    const Files after = gameFiles(dir);
    ++outcomes[left][countsOf(after, "PLAYER")];
    // Exactly as an uninterrupted match leaves them.
    if (fileIn(after, "CARDOMAT.SCR") != counted["CARDOMAT.SCR"] ||
        fileIn(after, "CARDOMAT.STA") != counted["CARDOMAT.STA"] ||
        after.count("CARDOMAT.OLD") != 0) {
      ++wrong;
    }
  }
  report(outcomes);
  EXPECT_EQ(wrong, 0);
}

// Between the kill and the next start another game, whose records are this directory's
// (its save directory's CARDOMAT.STA and CARDOMAT.SCR link here), counts a match of its
// own: both matches count once, each in the records as the other left them.
TEST_F(MatchEndKill, AnotherGameCountingItsOwnMatchInBetweenLosesNeither) {
  std::vector<std::string> records = unscrambled(counted["CARDOMAT.STA"], statsRecordLength);
  records.push_back(statsRecordText("ANNA", StatsNumbers{27, 0, 1, 1, 0, 1}));
  std::sort(records.begin(), records.end());
  std::vector<std::string> entries = unscrambled(counted["CARDOMAT.SCR"], highScoreEntryLength);
  entries.erase(std::find(entries.begin(), entries.end(), fillerEntry));
  entries.push_back(highScoreEntry(27, "ANNA", 27, 0, 1, false, 2026, 5, 4));
  std::sort(entries.begin(), entries.end());
  std::map<std::string, std::map<std::string, int>> outcomes;
  int wrong = 0;
  for (int round = 0; round < roundsOr(40); ++round) {
    TempDir dir, other;
    place(dir, cutOff);
    const std::string left = killSomewhere(dir);
    other.write("CARDOMAT.CFG", "ANNA    000TFFFT155\r\n");
    for (const char* name : {"CARDOMAT.STA", "CARDOMAT.SCR"}) {
      std::filesystem::create_symlink(dir.file(name), other.file(name));
    }
    const ProgramRun own = play(other, knockingHand + finish, 365);
    EXPECT_EQ(own.status, 0) << left << own.output;
    const ProgramRun again = play(dir, finish, 77);
    EXPECT_TRUE(again.status == 0 || again.status == scriptEndStatus) << left << again.output;
    const Files after = gameFiles(dir);
    ++outcomes[left][countsOf(after, "PLAYER") + "; " + countsOf(after, "ANNA")];
    if (unscrambled(fileIn(after, "CARDOMAT.STA"), statsRecordLength) != records ||
        unscrambled(fileIn(after, "CARDOMAT.SCR"), highScoreEntryLength) != entries) {
      ++wrong;
    }
  }
  report(outcomes);
  EXPECT_EQ(wrong, 0);
}

// In the same directory: when the kill left no match to be resumed, another game started
// there plays a match of its own, of the same player, and counts it; then the next start.
// The records hold both matches, exactly as when the first had ended unhurt. (A match left
// to be resumed is finished by the next game that reaches a match there: the test above.)
TEST_F(MatchEndKill, AnotherGameInTheSameDirectoryCountsItsOwnMatchOnTopOfTheCutOne) {
  TempDir reference;
  place(reference, counted);
  ASSERT_EQ(play(reference, knockingHand + finish, 365).status, 0);
  const Files both = gameFiles(reference);
  std::map<std::string, std::map<std::string, int>> outcomes;
  int wrong = 0;
  for (int round = 0; round < roundsOr(40); ++round) {
    TempDir dir;
    place(dir, cutOff);
    const std::string left = killSomewhere(dir);
    if (left.find("the match's log") != std::string::npos) continue;
    const ProgramRun own = play(dir, knockingHand + finish, 365);
    EXPECT_EQ(own.status, 0) << left << own.output;
    const ProgramRun again = play(dir, finish, 77);
    EXPECT_TRUE(again.status == 0 || again.status == scriptEndStatus) << left << again.output;
    const Files after = gameFiles(dir);
    ++outcomes[left][countsOf(after, "PLAYER")];
    if (fileIn(after, "CARDOMAT.STA") != fileIn(both, "CARDOMAT.STA") ||
        fileIn(after, "CARDOMAT.SCR") != fileIn(both, "CARDOMAT.SCR")) {
      ++wrong;
    }
  }
  report(outcomes);
  EXPECT_EQ(wrong, 0);
}

}  // namespace

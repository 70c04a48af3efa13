// The end of a match killed at each of its syncs to the disk, in a child process: the
// records then hold the match not at all, or once as soon as the next game takes the lock.
#include "play/match_count.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "cards/cards.h"
#include "platform/host/files.h"
#include "play/match.h"
#include "play/match_log.h"
#include "play_fixture.h"
#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "settings/settings.h"
#include "support/child_wait.h"
#include "support/temp_dir.h"

namespace {

int killAtSync = 0;  // the sync the child dies at, before it is done; 0 for none
int syncsMade = 0;

int killingSync(int fd) {
  if (++syncsMade == killAtSync) raise(SIGKILL);
  return fsync(fd);
}

class MatchCountCut : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    savePath = files.dosPath();
    matchLogsKept = true;
    const std::string player = scrambleRecord(statsRecordText("PLAYER", {12, 0, 3, 2, 1, 9}));
    files.write("CARDOMAT.STA",
                player + scrambleRecord(statsRecordText("ANNA", {7, 5, 2, 1, 1, 6})));
    playerName = "ANNA";
    loadStatistics();
    // Another game counts two more of ANNA's matches while hers is played.
    files.write("CARDOMAT.STA",
                player + scrambleRecord(statsRecordText("ANNA", {10, 0, 4, 2, 2, 12})));
    std::string list = scrambleRecord(highScoreEntry(30, "QUIX", 60, 0, 2, false, 2026, 5, 1));
    for (int i = 1; i < highScoreEntries; ++i) list += scrambleRecord(fillerEntry);
    files.write("CARDOMAT.SCR", list);
    stats = files.read("CARDOMAT.STA");
    scores = list;
    before = records();
  }

  // The records of both files, readable.
  std::string records() {
    std::string all;
    for (const auto& [name, length] :
         {std::pair{"CARDOMAT.STA", statsRecordLength}, {"CARDOMAT.SCR", highScoreEntryLength}}) {
      const std::string bytes = files.read(name);
      for (std::size_t at = 0; at < bytes.size(); at += std::size_t(length)) {
        all += unscrambleRecord(bytes.substr(at, std::size_t(length))) + "\n";
      }
    }
    return all;
  }
  void putBack() {
    files.write("CARDOMAT.STA", stats);
    files.write("CARDOMAT.SCR", scores);
  }

  // The match ANNA won 25 to 10 in 2 hands, to 20.
  static void wonTwentyFiveToTen() {
    playerScore = 25;
    computerScore = 10;
    handNumber = 2;
    scoreLimit = 20;
  }

  // A child ends that match (average 13) and is killed at its sync `at`; true when it was.
  bool endTheMatchKilledAt(int at) {
    const pid_t pid = fork();
    if (pid == 0) {
      killAtSync = at;
      syncToDisk = killingSync;
      wonTwentyFiveToTen();
      runUnder("move 10 10\nkey N\nmove 10 10\n", runMatch);
      _exit(0);
    }
    int status = 0;
    waitWithin(pid, status);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  TempDir files;
  std::string stats, scores, before;
};

TEST_F(MatchCountCut, KilledAtAnySyncOfItsEndAMatchCountsOnceOrComesBack) {
  putBack();
  ASSERT_FALSE(endTheMatchKilledAt(0));
  const std::string counted = records();
  // 12 hands at 10.0 and 25 over 2: 10.4 over 14, on top of the other game's count.
  EXPECT_EQ(counted.substr(0, statsRecordLength),
            statsRecordText("ANNA", StatsNumbers{10, 4, 5, 3, 2, 14}));
  EXPECT_NE(counted.find("\n 13ANNA      25 20 2FALSE"), std::string::npos) << counted;
  EXPECT_FALSE(files.exists("CARDOMAT.LOG"));
  int at = 1;
  for (;; ++at) {
    const std::string where = "killed at sync " + std::to_string(at);
    putBack();
    if (!endTheMatchKilledAt(at)) break;
    // The next game, of another player, takes the lock; its own state stays as it was.
    playerName = "BOB";
    avgScoreWhole = 4;
    highScorePlace = 0;
    lockFile(savePath + statisticsFileName);
    unlockFile();
    EXPECT_EQ(playerName, "BOB") << where;
    EXPECT_EQ(avgScoreWhole, 4) << where;
    EXPECT_EQ(highScorePlace, 0) << where;
    playerName = "ANNA";
    avgScoreWhole = 7;
    // The first sync is the result's own, before it replaces the match's log: a kill
    // there leaves the match to come back. From there on it counts, once.
    EXPECT_EQ(records(), at == 1 ? before : counted) << where;
    EXPECT_FALSE(files.exists("CARDOMAT.LOG")) << where;
  }
  // The result, the high scores and the statistics: a sync for each file and one for
  // each rename, one for the log's removal, and one for the match's lock file going.
  EXPECT_EQ(at, 9) << "the end's syncs, and one past them";
}

// Once counted, the result goes at once: a game sitting at PLAY AGAIN ? leaves no log of the
// match it has counted, not only once it lets the match's lock go.
TEST_F(MatchCountCut, TheLogIsGoneAsSoonAsTheMatchIsCounted) {
  putBack();
  wonTwentyFiveToTen();
  matchAverage = 13;
  MatchLog log;
  log.checkpoint();
  ASSERT_TRUE(files.exists("CARDOMAT.LOG"));
  log.count();
  EXPECT_FALSE(files.exists("CARDOMAT.LOG"));
  EXPECT_NE(records(), before) << "the match is counted";
}

}  // namespace

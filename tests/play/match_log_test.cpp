// The state a match starts from, as its log keeps it: what comes back when the match is
// resumed, what must be the same for it to be, and the digest of its checkpoints.
#include "play/match_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "cards/cards.h"
#include "cards/melds.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/host/files.h"
#include "platform/program/clock.h"
#include "platform/source/input_log.h"
#include "platform/source/recording.h"
#include "platform/video/graphics.h"
#include "play/carried_state.h"
#include "records/statistics.h"
#include "records/test_files.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "support/child_wait.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "table/card_drawing.h"

namespace {

using MatchLogTest = GameTest;

// The program as some title screen may leave it: pointer, keys, generator and drawing.
void leaveAnUnusualStart() {
  lastKey = 'X';
  pointerX = 123;
  pointerY = 45;
  // Four different numbers, so a corner that comes back in another's place shows in the
  // comparison.
  HitBox = {1, 2, 3, 4};
  pressCancelled = pressedThisPoll = true;
  buttonState = 2;
  showPointer();
  lastPressed = true;
  pressDelay = 7;
  setPointerXRange(1, 630);
  setPointerYRange(1, 184);
  // Set after the ranges, directly in the driver: 101 and 55 lie inside 1 to 630 and 1 to 184, so
  // this start is one that a resume accepts.
  mouseDriver.x = 101;
  mouseDriver.y = 55;
  driverSetButtons(1);
  selectPointerShape(3);
  // One plain and one extended key are left waiting, so the key buffer that has to come back is
  // not empty.
  pushKey('a');
  pushExtendedKey(72);
  ownerMark = 'C';
  hintX = 192;
  knockDraw = 3;
  cardX = 64;
  cardY = 220;
  seedRandom(42);
  // Five draws carry the generator past its seed. Restoring the seed 42 alone would then give
  // other numbers than the match would have drawn.
  for (int i = 0; i < 5; ++i) random(13);
  // In BGI, setting the viewport moves the current position to its origin, so moveto has to follow
  // it for 33, 44 to last.
  setviewport(10, 20, 300, 190, false);
  setcolor(2);
  setfillstyle(8, 1);
  moveto(33, 44);
  settextstyle(SMALL_FONT, 0, 5);
  setusercharsize(1, 2, 3, 4);
}

// Every value of the blocks a match log puts back, the devices' states among them.
std::vector<int64_t> keptValues() {
  std::vector<int64_t> out;
  const auto collect = [&](auto& value, auto, auto, auto) { out.push_back(int64_t(value)); };
  visitInputState(collect);
  visitMouseState(collect);
  visitCarriedState(collect);
  KeyBufferState keys = keyBufferState();
  visitKeyBufferState(collect, keys);
  GeneratorState generator = generatorState();
  visitGeneratorState(collect, generator);
  DrawingState drawing = drawingState();
  visitDrawingState(collect, drawing);
  return out;
}

// Every value of the input, the mouse and what the hands carry over, off its start.
void changeEveryKeptValue() {
  const auto toOtherBound = [](auto& value, auto start, int64_t low, int64_t high) {
    using T = std::remove_reference_t<decltype(value)>;
    value = static_cast<T>(int64_t(start) == high ? low : high);
  };
  visitInputState(toOtherBound);
  visitMouseState(toOtherBound);
  visitCarriedState(toOtherBound);
  mouseDriver.installed = true;  // another mouse would refuse the log
}

TEST_F(MatchLogTest, TheStartOfAMatchComesBackWhole) {
  for (void (*leave)() : {leaveAnUnusualStart, changeEveryKeptValue}) {
    freshStart();
    leave();
    const std::vector<int64_t> kept = keptValues();
    const bool keys = noKeyboard;
    const std::string state = matchStartState();
    std::vector<int> draws;
    for (int i = 0; i < 3; ++i) draws.push_back(random(1000));

    // Another title screen's leftovers; the settings and the record as they were.
    resetProgramState();
    noKeyboard = keys;
    setcolor(1);
    setfillstyle(1, 3);
    settextstyle(TRIPLEX_FONT, 0, 2);
    seedRandom(7);
    std::string why;
    ASSERT_TRUE(resumeMatchStartState(state, why)) << why;
    EXPECT_EQ(keptValues(), kept);
    std::vector<int> again;
    for (int i = 0; i < 3; ++i) again.push_back(random(1000));
    EXPECT_EQ(again, draws) << "the generator goes on as it would have";
  }
}

// Every setting as a match may be played with, off the defaults.
void playWithOtherSettings() {
  playerName = "ANNA";
  scoreLimit = 50;
  sortByRank = false;
  bigCards = oklahoma = easyGame = true;
  knocking = false;
  pointerShape = 4;
  storedPointerShape = 6;
  ginBonus = 20;
  undercutBonus = 10;
  noKeyboard = true;
}

std::vector<int64_t> settingValues() {
  std::vector<int64_t> out;
  const auto collect = [&](auto& value, auto, auto, auto) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(value)>, std::string>) {
      for (char c : value) out.push_back(c);
    } else {
      out.push_back(int64_t(value));
    }
  };
  visitGameSettings(collect);
  out.push_back(noKeyboard);
  return out;
}

bool shapeShown(int n) {
  return std::memcmp(&mouseDriver.shape, &pointerShapes[n], sizeof(PointerShape)) == 0;
}

// Whatever the options say now, a resumed match goes on with the settings it was played
// with, its record loaded; the player's own settings and record apply again after it.
TEST_F(MatchLogTest, AResumedMatchIsPlayedWithItsOwnSettingsAndThenThePlayersApplyAgain) {
  TempDir dir;
  savePath = dir.dosPath() + "\\";
  matchLogsKept = true;
  playWithOtherSettings();
  gamesPlayed = 3;  // ANNA's record, as the statistics file holds it
  saveStatistics();
  loadStatistics();
  const std::vector<int64_t> played = settingValues();
  {
    MatchLog log;
    log.checkpoint();
  }
  const std::string matchLog = dir.read("CARDOMAT.LOG");
  resetSettings();
  noKeyboard = false;
  savePath = dir.dosPath() + "\\";
  loadStatistics();
  const std::vector<int64_t> own = settingValues();
  ASSERT_EQ(gamesPlayed, 0) << "PLAYER's record";
  pushKey(' ');  // ends the notice of a log that is not resumed; a resume puts back no key
  {
    MatchLog log;
    EXPECT_TRUE(resuming());
    EXPECT_EQ(settingValues(), played);
    EXPECT_EQ(loadedStatsName, "ANNA");
    EXPECT_EQ(gamesPlayed, 3);
    EXPECT_TRUE(shapeShown(4));
    log.drop();
    EXPECT_EQ(settingValues(), played) << "the end of the match is counted as it was played";
    log.beginAnother();
    EXPECT_EQ(settingValues(), own) << "PLAY AGAIN: the player's own settings";
    EXPECT_EQ(loadedStatsName, "PLAYER");
    EXPECT_EQ(gamesPlayed, 0);
  }
  EXPECT_EQ(settingValues(), own);
  // Back at the title instead.
  dir.write("CARDOMAT.LOG", matchLog);
  pushKey(' ');
  { MatchLog log; }
  EXPECT_EQ(settingValues(), own);
  EXPECT_EQ(loadedStatsName, "PLAYER");
  EXPECT_TRUE(shapeShown(1));
  EXPECT_FALSE(dir.exists("CARDOMAT.OLD"));
}

// A match played with a mouse cannot replay without one, nor one without a mouse with one,
// nor one whose settings are damaged. Nothing comes back, the settings neither.
TEST_F(MatchLogTest, AMatchThatCannotReplayIsNotResumedAndLeavesTheSettingsAsTheyWere) {
  struct Case {
    const char* shows;
    void (*before)();
    void (*change)();
    const char* why;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"no mouse now", none, [] { mousePresent = false; },
       "it was played with a mouse, and there is none now"},
      {"a mouse now", [] { mousePresent = false; }, [] { mousePresent = true; },
       "it was played without a mouse, and there is one now"},
      {"a limit out of its bounds", [] { scoreLimit = 1000; }, [] { scoreLimit = 100; },
       "the state of its start is damaged"},
  };
  for (const Case& c : cases) {
    freshStart();
    c.before();
    loadedStatsName = playerName;  // no record to load
    const std::string state = matchStartState();
    c.change();
    playWithOtherSettings();
    playerName = loadedStatsName;
    const std::vector<int64_t> own = settingValues();
    lastKey = 'Z';
    std::string why;
    EXPECT_FALSE(resumeMatchStartState(state, why)) << c.shows;
    EXPECT_EQ(why, c.why) << c.shows;
    EXPECT_EQ(lastKey, 'Z') << c.shows << ": nothing comes back";
    EXPECT_EQ(settingValues(), own) << c.shows;
  }
}

TEST_F(MatchLogTest, AStartStateCutShortOrOutOfBoundsIsRefused) {
  leaveAnUnusualStart();
  const std::string state = matchStartState();
  changeEveryKeptValue();
  noKeyboard = false;
  const std::vector<int64_t> before = keptValues();
  for (std::size_t cut = 0; cut < state.size(); ++cut) {
    std::string why;
    EXPECT_FALSE(resumeMatchStartState(state.substr(0, cut), why)) << "cut at " << cut;
    EXPECT_EQ(why, "the state of its start is damaged") << "cut at " << cut;
    ASSERT_EQ(keptValues(), before) << "cut at " << cut << ": the program stays as it was";
  }
  std::string why;
  EXPECT_FALSE(resumeMatchStartState(state + "x", why)) << "a byte too many";
  // A value out of its bounds: the pointer off its range, a button state of none, a hot spot
  // off the shape.
  struct Case {
    const char* shows;
    void (*change)();
  };
  const Case cases[] = {
      {"the pointer right of its range", [] { mouseDriver.x = 631; }},
      {"a button state of 5", [] { buttonState = 5; }},
      {"a hot spot off the shape", [] { mouseDriver.shape.hotSpotX = 40; }},
      {"a driver of no mouse", [] { mouseDriver.installed = false; }},
  };
  for (const Case& c : cases) {
    freshStart();
    leaveAnUnusualStart();
    c.change();
    const std::string bad = matchStartState();
    freshStart();
    EXPECT_FALSE(resumeMatchStartState(bad, why)) << c.shows;
    EXPECT_EQ(why, "the state of its start is damaged") << c.shows;
    EXPECT_EQ(lastKey, noKey) << c.shows << ": nothing comes back";
  }
}

TEST_F(MatchLogTest, TheDigestSeesThePictureTheCardsAndTheScores) {
  const uint64_t before = gameDigest();
  EXPECT_EQ(gameDigest(), before);
  struct Case {
    const char* shows;
    void (*change)();
  };
  const Case cases[] = {
      {"a pixel", [] { putpixel(319, 199, 1); }},
      {"a card of the player's",
       [] {
         playerHand[3] = Card{5, hearts, 0};
       }},
      {"a card on the pile",
       [] {
         discardPile[1] = Card{5, hearts, 0};
       }},
      {"a meld tag", [] { computerHand[1].meldTag = runTag; }},
      {"the computer's score", [] { computerScore = 1; }},
      {"the hand's number", [] { handNumber = 2; }},
      {"a card out of the stock", [] { dealtCount = 1; }},
  };
  for (const Case& c : cases) {
    freshStart();
    c.change();
    EXPECT_NE(gameDigest(), before) << c.shows;
  }
}

// Runs body in a child process whose files can grow to `bytes` only: a write past that
// fails as on a full disk. Gives body's result, or -1 when the child did not end normally.
template <class Body>
int withFilesUpTo(rlim_t bytes, Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(97);
    _exit(body());
  }
  int status = 0;
  waitWithin(pid, status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A log of another build is set aside as CARDOMAT.OLD; when the copy cannot be written
// whole, the log stays as it was and the new match keeps none, which would overwrite it.
TEST_F(MatchLogTest, ALogThatCannotBeSetAsideWholeStaysWhereItIs) {
  LogHeader header;
  header.kind = LogKind::match;
  header.build = "another build";
  header.state = std::string(4000, 'x');
  const std::string old = logFile(header, "");
  for (const bool diskFull : {false, true}) {
    freshStart();
    TempDir dir;
    dir.write("CARDOMAT.LOG", old);
    savePath = dir.dosPath() + "\\";
    matchLogsKept = true;
    const int kept = withFilesUpTo(diskFull ? old.size() / 2 : RLIM_INFINITY, [] {
      pushKey(' ');  // for the notice of the log
      MatchLog log;
      log.checkpoint();
      return matchRecording() ? 1 : 0;
    });
    if (diskFull) {
      EXPECT_EQ(kept, 0) << "the new match keeps no log";
      EXPECT_EQ(dir.read("CARDOMAT.LOG"), old);
    } else {
      EXPECT_EQ(kept, 1);
      EXPECT_EQ(dir.read("CARDOMAT.OLD"), old);
      EXPECT_NE(dir.read("CARDOMAT.LOG"), old) << "the new match's log";
    }
  }
}

// The log is written quietly: the game's own saves afterwards still stop at an error.
TEST_F(MatchLogTest, WritingTheLogLeavesTheChecksOfTheSavesAsTheyWere) {
  TempDir dir;
  savePath = dir.dosPath() + "\\";
  matchLogsKept = true;
  MatchLog log;
  log.checkpoint();
  ASSERT_TRUE(dir.exists("CARDOMAT.LOG"));
  EXPECT_TRUE(ioChecks);
  EXPECT_EQ(ioResult(), ioOk);
}

// The log's lock is held from the log's opening to its close, over PLAY AGAIN's next match
// too, and it goes with the log's close and with the program's end in a match.
TEST_F(MatchLogTest, TheLogsLockIsHeldWhileTheLogIsOpen) {
  TempDir dir;
  savePath = dir.dosPath() + "\\";
  matchLogsKept = true;
  const std::string lock = dir.file("CARDOMAT.LCK");
  {
    MatchLog log;
    EXPECT_FALSE(log.heldByAnother());
    EXPECT_FALSE(fileLockFree(lock)) << "the log opened";
    log.drop();
    EXPECT_FALSE(fileLockFree(lock)) << "the match over, PLAY AGAIN asked";
    log.beginAnother();
    log.checkpoint();
    EXPECT_FALSE(fileLockFree(lock)) << "the next match";
  }
  EXPECT_FALSE(dir.exists("CARDOMAT.LCK")) << "the log closed";
  MatchLog log;
  log.checkpoint();
  keepMatchLogAtEnd();
  EXPECT_FALSE(dir.exists("CARDOMAT.LCK")) << "the program's end";
  EXPECT_TRUE(dir.exists("CARDOMAT.LOG"));
}

// The log is written under the directory's lock: the leftovers of writes that were cut
// off go, which only a holder of the lock may take.
TEST_F(MatchLogTest, TheLogIsWrittenUnderTheLockThatSweepsLeftovers) {
  TempDir dir;
  dir.write(".CARDOMAT.LOG.a1b2c3", "cut off");
  savePath = dir.dosPath() + "\\";
  matchLogsKept = true;
  ::MatchLog log;
  log.checkpoint();
  EXPECT_TRUE(dir.exists("CARDOMAT.LOG"));
  EXPECT_FALSE(dir.exists(".CARDOMAT.LOG.a1b2c3"));
}

// A log larger than any match writes is not read as one: it is set aside.
TEST_F(MatchLogTest, ALogTooLargeIsSetAside) {
  TempDir dir;
  LogHeader header;
  header.kind = LogKind::match;
  header.build = buildId;
  header.state = matchStartState();
  std::string large = logFile(header, "");
  large.resize(maxLogBytes + 1, '\0');
  dir.write("CARDOMAT.LOG", large);
  savePath = dir.dosPath() + "\\";
  matchLogsKept = true;
  testing::internal::CaptureStderr();
  pushKey(' ');  // for the notice of the log
  { ::MatchLog log; }
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("its log is too large"), std::string::npos) << warning;
  EXPECT_TRUE(dir.exists("CARDOMAT.OLD"));
}

TEST_F(MatchLogTest, AGeneratorOfMoreDrawsThanAMatchMakesIsNotPutBack) {
  seedRandom(5);
  const int first = random(1000);
  seedRandom(5);
  EXPECT_FALSE(restoreGenerator({9, maxRestoredDraws + 1}));
  EXPECT_EQ(random(1000), first) << "the generator as it was";
  EXPECT_TRUE(restoreGenerator({9, 0}));
}

}  // namespace

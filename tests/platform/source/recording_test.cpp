// The recorders around the sources: what the devices were handed is logged with the poll
// that took it, in the order it came, a read of the source between two polls in its place;
// a replayed poll hands the devices the same input and logs it again; the session log
// leaves out what a resumed match's log answered; and a resumed match's log that goes
// astray hands the call to the source below it.
#include "platform/source/recording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/host/environment.h"
#include "platform/host/system.h"
#include "platform/program/clock.h"
#include "platform/program/poll.h"
#include "platform/source/input_log.h"
#include "platform/source/virtual_clock.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using Recording = GameTest;

struct Entry {
  LogEntryKind kind;
  uint64_t value;
  int x, y;
  bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* out) {
  *out << int(e.kind) << ":" << e.value << "@" << e.x << "," << e.y;
}

std::vector<Entry> entriesOf(const std::string& file) {
  LogContents log;
  std::string problem;
  std::vector<Entry> entries;
  if (!readLog(file, log, problem)) return entries;
  LogReader reader(log.entries, log.header.timed);
  LogEntry entry;
  for (; reader.peek(entry); reader.take()) {
    // The time read is the virtual clock's, whatever its value.
    const uint64_t value = entry.kind == LogEntryKind::time ? 0 : entry.value;
    entries.push_back({entry.kind, value, entry.x, entry.y});
  }
  return entries;
}

std::vector<Entry> entriesOfMatchLog() { return entriesOf(matchLogFile()); }

// The polls and the read of the time that playSomeInput makes.
void pollAndReadTheTime() {
  pollInputNoWait();
  int h = 0, m = 0, s = 0, hundredths = 0;
  gettime(h, m, s, hundredths);
  pollInputNoWait();
  pollInputNoWait();
}

// Keys, a move and the buttons in one poll, a read of the time and two idle polls.
void playSomeInput() {
  pushKey('a');
  pushExtendedKey(72);
  driverMoveTo(10, 20);
  driverSetButtons(1);
  pollAndReadTheTime();
}

const std::vector<Entry> played = {
    {LogEntryKind::key, 'a', 0, 0},     {LogEntryKind::extendedKey, 72, 0, 0},
    {LogEntryKind::move, 0, 10, 20},    {LogEntryKind::buttons, 1, 0, 0},
    {LogEntryKind::poll, 0, 0, 0},      {LogEntryKind::time, 0, 0, 0},
    {LogEntryKind::idlePolls, 2, 0, 0},
};

// The match log as playSomeInput leaves it, started after a key that is not its own.
std::string recordSomeInput() {
  pushKey('z');
  startVirtualClock(1);
  startMatchRecording("start");
  playSomeInput();
  return matchLogFile();
}

// The match log of recordSomeInput, read back, with its logging stopped and the devices
// cleared.
LogContents someInputToResume() {
  LogContents log;
  std::string problem;
  EXPECT_TRUE(readLog(recordSomeInput(), log, problem)) << problem;
  stopMatchRecording();
  clearKeyBuffer();
  driverSetButtons(0);
  return log;
}

// A match's log of the entries written.
LogContents matchLogOf(const LogWriter& writer) {
  LogHeader header;
  header.kind = LogKind::match;
  LogContents log;
  std::string problem;
  EXPECT_TRUE(readLog(logFile(header, writer.complete()), log, problem)) << problem;
  return log;
}

// Starts the session log (CARDOMAT_RECORD) into path.
bool recordSessionInto(const std::string& path) {
  setenv("CARDOMAT_RECORD", path.c_str(), 1);
  readEnvironment();
  std::string error;
  int status = 0;
  const bool recording = startSessionLogFromEnvironment({}, {}, error, status);
  unsetenv("CARDOMAT_RECORD");
  readEnvironment();
  EXPECT_EQ(error, "");
  return recording;
}

TEST_F(Recording, WhatTheDevicesWereHandedIsLoggedInOrderWithThePollThatTookIt) {
  recordSomeInput();
  EXPECT_EQ(entriesOfMatchLog(), played);
  EXPECT_EQ(keyBufferState().keys.size(), 3u);
}

TEST_F(Recording, AResumedPollHandsTheDevicesItsInputAndLogsItAgain) {
  const LogContents log = someInputToResume();
  driverMoveTo(320, 100);

  startMatchRecording("start");
  startResume(log);
  pollAndReadTheTime();
  EXPECT_EQ(keyBufferState().keys.size(), 2u);
  EXPECT_EQ(mouseDriver.x, 10);
  EXPECT_EQ(mouseDriver.y, 20);
  EXPECT_TRUE(resuming());
  pollInputNoWait();
  // Used up: the player holds no button of the match the log came from.
  EXPECT_FALSE(resuming());
  EXPECT_EQ(mouseDriver.held, 0);
  std::vector<Entry> expected = played;
  expected.push_back({LogEntryKind::buttons, 0, 0, 0});
  expected.push_back({LogEntryKind::poll, 0, 0, 0});
  EXPECT_EQ(entriesOfMatchLog(), expected);
}

// A resumed match's log answers before the player, and silently: what it answered (and the
// release of its button at its end) is in the match log only; what comes after it, in both.
TEST_F(Recording, TheSessionLogLeavesOutWhatAResumedMatchAnswered) {
  const LogContents log = someInputToResume();

  TempDir dir;
  ASSERT_TRUE(recordSessionInto(dir.file("session.log")));

  startMatchRecording("start");
  startResume(log);
  pollAndReadTheTime();
  // The log is used up: the button goes up, and the date is the clock's.
  int year = 0, month = 0, day = 0, dayOfWeek = 0;
  getdate(year, month, day, dayOfWeek);
  EXPECT_EQ(year * 10000 + month * 100 + day, 19940307);
  pushKey('b');
  pollInputNoWait();
  endSessionLogs();

  std::vector<Entry> both = {{LogEntryKind::date, 19940307, 1, 0},
                             {LogEntryKind::key, 'b', 0, 0},
                             {LogEntryKind::poll, 0, 0, 0}};
  std::vector<Entry> session = both;
  session.push_back({LogEntryKind::end, 0, 0, 0});
  EXPECT_EQ(entriesOf(dir.read("session.log")), session);
  std::vector<Entry> match = played;
  match.push_back({LogEntryKind::buttons, 0, 0, 0});
  match.insert(match.end(), both.begin(), both.end());
  EXPECT_EQ(entriesOfMatchLog(), match);
}

// A session that is killed keeps its turns: each checkpoint writes the log to its file.
TEST_F(Recording, ACheckpointWritesTheSessionLogToItsFile) {
  TempDir dir;
  ASSERT_TRUE(recordSessionInto(dir.file("session.log")));
  pushKey('a');
  pollInputNoWait();
  checkpoint(9);
  const std::vector<Entry> written = {{LogEntryKind::key, 'a', 0, 0},
                                      {LogEntryKind::poll, 0, 0, 0},
                                      {LogEntryKind::check, 9, 0, 0}};
  EXPECT_EQ(entriesOf(dir.read("session.log")), written);
}

// A call that a resumed match's log does not hold where it stands: the log gives way, says
// why, and the source below answers the call (here the virtual clock), logged as its own.
TEST_F(Recording, AResumedMatchAstrayHandsTheCallToTheSourceBelow) {
  struct Case {
    const char* call;
    void (*make)();
    Entry logged;
  };
  const Case cases[] = {
      {"a poll", [] { pollInputNoWait(); }, {LogEntryKind::idlePolls, 1, 0, 0}},
      {"the date",
       [] {
         int y = 0, m = 0, d = 0, dow = 0;
         getdate(y, m, d, dow);
       },
       {LogEntryKind::date, 19940307, 1, 0}},
      {"a delay", [] { delay(500); }, {LogEntryKind::delayEnd, 0, 0, 0}},
      {"a checkpoint", [] { checkpoint(7); }, {LogEntryKind::check, 7, 0, 0}},
  };
  LogWriter writer(false);
  writer.add({LogEntryKind::seed, 42});
  const LogContents log = matchLogOf(writer);
  for (const Case& c : cases) {
    startVirtualClock(1);
    pollInputNoWait();  // takes what the fixture handed the devices, before any log
    startMatchRecording("start");
    startResume(log);
    c.make();
    EXPECT_FALSE(resuming()) << c.call;
    EXPECT_NE(takeResumeFailure().find("where the log holds a seed"), std::string::npos) << c.call;
    EXPECT_EQ(entriesOfMatchLog(), std::vector<Entry>{c.logged}) << c.call;
    stopMatchRecording();
    stopVirtualClock();
  }
}

// A replayed session that resumed a match whose log went astray: the session's log holds
// what the program was answered then, and the replay of the session below gives it again.
TEST_F(Recording, AResumedMatchAstrayUnderAReplayedSessionLeavesTheCallToTheSession) {
  LogWriter entries(true);
  entries.add({LogEntryKind::check, 7});
  entries.add({LogEntryKind::end, 0});
  LogHeader header;
  header.build = buildId;
  header.timed = true;
  TempDir dir;
  dir.write("session.log", logFile(header, entries.complete()));
  setenv("CARDOMAT_REPLAY", dir.file("session.log").c_str(), 1);
  readEnvironment();
  std::string error;
  int status = 0;
  const bool replaying = startSessionLogFromEnvironment({}, {}, error, status);
  unsetenv("CARDOMAT_REPLAY");
  readEnvironment();
  ASSERT_TRUE(replaying) << error;

  LogWriter match(false);
  match.add({LogEntryKind::seed, 42});
  startMatchRecording("start");
  startResume(matchLogOf(match));
  checkpoint(7);
  EXPECT_FALSE(resuming());
  EXPECT_NE(takeResumeFailure(), "");
  // The session's log is at its end: the replay ends as the session did.
  const int before = endingStatus();
  endSessionLogs();
  EXPECT_EQ(endingStatus(), before);
  changeEndingStatus(before);
}

// A live read of the time polls first on the system's clock, so a log may hold a poll
// where the program reads the time: the replay runs that poll, then answers the read.
TEST_F(Recording, AReplayedReadOfTheTimeRunsThePollTheLogHoldsBeforeIt) {
  LogWriter writer(false);
  writer.add({LogEntryKind::idlePolls, 1});
  writer.add({LogEntryKind::time, 4321});
  writer.add({LogEntryKind::check, 1});
  startMatchRecording("start");
  startResume(matchLogOf(writer));
  const unsigned long long polls = inputPollCount();
  int h = 0, m = 0, s = 0, hundredths = 0;
  gettime(h, m, s, hundredths);
  EXPECT_EQ(inputPollCount(), polls + 1);
  EXPECT_EQ(s * 100 + hundredths, 4321 % 6000);
  EXPECT_TRUE(resuming());
  EXPECT_EQ(takeResumeFailure(), "");
}

}  // namespace

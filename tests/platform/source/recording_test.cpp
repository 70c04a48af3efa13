// The recorder around the sources: what the devices were handed is logged with the poll
// that took it, in the order it came, a read of the source between two polls in its place;
// and a replayed poll hands the devices the same input and logs it again.
#include "platform/source/recording.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/clock.h"
#include "platform/program/poll.h"
#include "platform/source/input_log.h"
#include "platform/source/virtual_clock.h"
#include "support/game_fixture.h"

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

std::vector<Entry> entriesOfMatchLog() {
  LogContents log;
  std::string problem;
  std::vector<Entry> entries;
  if (!readLog(matchLogFile(), log, problem)) return entries;
  LogReader reader(log.entries, log.header.timed);
  LogEntry entry;
  for (; reader.peek(entry); reader.take()) {
    // The time read is the virtual clock's, whatever its value.
    const uint64_t value = entry.kind == LogEntryKind::time ? 0 : entry.value;
    entries.push_back({entry.kind, value, entry.x, entry.y});
  }
  return entries;
}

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

TEST_F(Recording, WhatTheDevicesWereHandedIsLoggedInOrderWithThePollThatTookIt) {
  recordSomeInput();
  EXPECT_EQ(entriesOfMatchLog(), played);
  EXPECT_EQ(keyBufferState().keys.size(), 3u);
}

TEST_F(Recording, AResumedPollHandsTheDevicesItsInputAndLogsItAgain) {
  LogContents log;
  std::string problem;
  ASSERT_TRUE(readLog(recordSomeInput(), log, problem)) << problem;
  stopMatchRecording();
  clearKeyBuffer();
  driverSetButtons(0);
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

}  // namespace

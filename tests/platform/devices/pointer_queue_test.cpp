#include "platform/devices/pointer_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/program/reads.h"
#include "support/game_fixture.h"

namespace {

class PointerQueueTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The program's reads poll no display here: a test reads as often as it likes at once.
    setActiveDisplay(nullptr);
  }

  // What the program reads at now: "x y state", the queue's due changes shown first.
  std::string readAt(uint32_t now) {
    queue.applyDue(now);
    return read();
  }
  // The last of n reads at now, each a poll of its own.
  std::string readsAt(uint32_t now, int n) {
    std::string last;
    for (int i = 0; i < n; ++i) last = readAt(now);
    return last;
  }

  // What the program reads within the poll.
  std::string read() {
    int x = 0, y = 0;
    readPointer(x, y);
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttonState);
  }

  // The reads of a program that reads every 10 ms from start until the queue is empty
  // and then once more, each read that differs from the one before.
  std::vector<std::string> readsUntilEmpty(uint32_t start) {
    std::vector<std::string> reads;
    for (uint32_t now = start; now < start + 20000; now += 10) {
      const bool last = queue.empty();
      const std::string read = readAt(now);
      if (reads.empty() || reads.back() != read) reads.push_back(read);
      if (last) break;
    }
    return reads;
  }

  // The pointer moved long ago and its move read: the next press is shown at once.
  void settledAt(int x, int y) {
    queue.move(x, y, 0);
    readsAt(0, int(PointerQueue::readsOfAChange));
  }

  PointerQueue queue;
};

constexpr uint32_t shortest = PointerQueue::shortestButtonStateMs;
constexpr int reads = int(PointerQueue::readsOfAChange);

// The first press of the burst is shown at once; twenty more wait, and one beyond is dropped.
TEST_F(PointerQueueTest, TwentyWaitingClicksAreAllSeenAndOneMoreIsDropped) {
  settledAt(200, 60);
  for (int click = 0; click < 22; ++click) {
    queue.move(200, 60, 1000);
    queue.setButton(1, true, 1000);
    queue.setButton(1, false, 1000);
  }
  std::vector<std::string> expected;
  for (int click = 0; click < 21; ++click) {
    expected.push_back("200 60 1");
    expected.push_back("200 60 0");
  }
  EXPECT_EQ(readsUntilEmpty(1000), expected);
}

// A state of the buttons lasts its shortest time and its reads, whichever ends later, where
// it began; a move after it waits, and a press after the move waits until the move is read.
TEST_F(PointerQueueTest, EachButtonStateIsHeldForItsTimeAndItsReadsWhereItBegan) {
  settledAt(100, 50);
  queue.setButton(1, true, 1000);  // shown at once: the buttons were still long enough
  queue.setButton(1, false, 1001);
  queue.move(300, 90, 1001);
  queue.move(310, 95, 1001);  // moves in a row leave the last
  queue.setButton(2, true, 1002);
  queue.setButton(2, false, 1003);
  EXPECT_EQ(readsAt(1002, reads), "100 50 1");                     // all the reads, not the time
  EXPECT_EQ(readAt(1000 + shortest), "100 50 0");                  // both: the release, still here
  EXPECT_EQ(readsAt(1000 + 5 * shortest, reads - 1), "100 50 0");  // the time, not the reads
  EXPECT_EQ(readAt(1000 + 5 * shortest), "310 95 0");  // the move, read before the press
  EXPECT_EQ(readsAt(1000 + 5 * shortest, reads - 1), "310 95 0");
  EXPECT_EQ(readAt(1000 + 5 * shortest), "310 95 2");
  EXPECT_EQ(readsAt(1000 + 6 * shortest, reads - 1), "310 95 2");
  EXPECT_EQ(readAt(1000 + 6 * shortest), "310 95 0");
  EXPECT_TRUE(queue.empty());
}

// A release shown in a poll that reads no pointer (a key's) is still read where its press
// was: a move that comes after it waits until it has been read.
TEST_F(PointerQueueTest, AMoveAfterAReleaseWaitsUntilTheReleaseIsRead) {
  settledAt(100, 50);
  queue.setButton(1, true, 1000);
  queue.setButton(1, false, 1000);
  readsAt(1000, reads);
  queue.applyDue(1000 + shortest);  // a key's poll shows the release
  queue.move(300, 90, 1000 + shortest);
  EXPECT_EQ(read(), "100 50 0");
  EXPECT_EQ(readsAt(1000 + 2 * shortest - 1, reads), "100 50 0");  // its time, not yet
  EXPECT_EQ(readAt(1000 + 2 * shortest), "300 90 0");
}

// While the program reads no pointer, a state is held no longer than the longest hold.
TEST_F(PointerQueueTest, WithoutReadsNothingIsHeldLongerThanTheLongestHold) {
  settledAt(100, 50);
  queue.setButton(1, true, 1000);
  queue.setButton(1, false, 1000);
  queue.move(300, 90, 1000);
  queue.applyDue(1000 + PointerQueue::longestHoldMs - 1);
  EXPECT_EQ(mouseDriver.held, 1);
  queue.applyDue(1000 + PointerQueue::longestHoldMs);
  EXPECT_EQ(mouseDriver.held, 0);
  queue.applyDue(1000 + 2 * PointerQueue::longestHoldMs);
  EXPECT_EQ(mouseDriver.x, 300);
}

// A press after a move waits until the program has read the pointer where it went, however
// many polls come before; a press where the pointer was read comes at once.
TEST_F(PointerQueueTest, APressAfterAMoveWaitsUntilTheMoveIsRead) {
  settledAt(300, 90);
  queue.move(100, 50, 1000);
  queue.setButton(1, true, 1000);
  for (uint32_t now = 1001; now < 1005; ++now) queue.applyDue(now);  // polls without a read
  EXPECT_EQ(readsAt(1005, reads), "100 50 0");
  EXPECT_EQ(readAt(1005), "100 50 1");
  queue.setButton(1, false, 1006);
  EXPECT_EQ(readsAt(1055, reads), "100 50 0");
  readsAt(1200, reads);       // the release held
  queue.move(100, 50, 1200);  // no move: the pointer is there
  queue.setButton(1, true, 1200);
  EXPECT_EQ(read(), "100 50 1");
}

TEST_F(PointerQueueTest, DropForgetsWhatWaitsAndReleasesAHeldButton) {
  queue.setButton(1, true, 1000);
  queue.setButton(1, false, 1001);
  queue.setButton(1, true, 1002);
  queue.drop();
  EXPECT_TRUE(queue.empty());
  readAt(1003);  // the press already shown is seen once
  EXPECT_EQ(readAt(2000), "320 100 0");
  queue.setButton(1, true, 3000);  // a new press after the drop counts again
  EXPECT_EQ(readAt(3000), "320 100 1");
}

TEST_F(PointerQueueTest, PointerPixelsKeepBlackOrInvertTheScreenUnderTheMasks) {
  setPointerShape(pointerShapes[1]);  // the arrow, hot spot (-1, -1)
  setfillstyle(1, 1);
  bar(0, 0, 319, 199);
  driverMoveTo(201, 61);  // the image's top left corner is at (202, 62)
  struct Case {
    int x, y;
    int index;
  };
  // Row 1 of the arrow: screen mask 1FFF, cursor mask 4000.
  const Case cases[] = {
      {202, 63, 0},   // both masks 0: black
      {203, 63, 3},   // the cursor bit alone: the brightest colour
      {205, 63, -1},  // screen bit alone: the screen shows through
      {201, 63, -1},  // left of the image
      {202, 78, -1},  // below it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pointerPixel(c.x, c.y), c.index) << c.x << "," << c.y;
  }
}

}  // namespace

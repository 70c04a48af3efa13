// The program puts the pointer elsewhere while the player's clicks wait in the queue: the
// moves that wait go, the clicks are all seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/mouse.h"
#include "platform/devices/pointer_queue.h"
#include "platform/display/display.h"
#include "platform/program/reads.h"
#include "support/game_fixture.h"

namespace {

class PointerQueueMoves : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setActiveDisplay(nullptr);  // the reads poll no display
  }

  // The button states a program reading every 10 ms sees until the queue is empty.
  std::vector<int> statesUntilEmpty(uint32_t start) {
    std::vector<int> states;
    for (uint32_t now = start; now < start + 20000; now += 10) {
      const bool last = queue.empty();
      queue.applyDue(now);
      int x = 0, y = 0;
      readPointer(x, y);
      buttonPressed();
      EXPECT_FALSE(x == 200 && y == 80) << "a dropped move was shown at " << now;
      if (states.empty() || states.back() != buttonState) states.push_back(buttonState);
      if (last) break;
    }
    return states;
  }

  PointerQueue queue;
};

TEST_F(PointerQueueMoves, ClicksWaitingWhileTheProgramMovesThePointerAreAllSeen) {
  queue.move(100, 50, 0);
  for (unsigned long long i = 0; i < PointerQueue::readsOfAChange; ++i) {
    int x = 0, y = 0;
    readPointer(x, y);
  }
  // A double click, the second one behind a move; then the program moves the pointer.
  queue.setButton(1, true, 1000);
  queue.setButton(1, false, 1005);
  queue.move(200, 80, 1006);
  queue.setButton(1, true, 1010);
  queue.setButton(1, false, 1015);
  queue.dropMoves();
  EXPECT_EQ(statesUntilEmpty(1000), std::vector<int>({1, 0, 1, 0}));
}

}  // namespace

/*
 * Checks that keys pushed into the buffer come out of readkey() in order, that a full buffer
 * refuses more, and that delay() moves the clock in a scripted run. The fixture keeps a script
 * running, which is what makes the clock virtual.
 */
#include "platform/devices/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program/clock.h"
#include "platform/program/reads.h"
#include "platform/source/script.h"
#include "support/game_fixture.h"

namespace {

class KeyBuffer : public GameTest {
 protected:
  void freshStart() override {
    GameTest::freshStart();
    // One step the program never gets to: every read below finds the buffer filled.
    startScript({ScriptStep{.kind = ScriptStep::move, .x = 320, .y = 100}});
  }
};

TEST_F(KeyBuffer, HoldsSixteenKeysAndDropsTheRest) {
  for (int i = 0; i < keyBufferSize; ++i) EXPECT_TRUE(pushKey(static_cast<unsigned char>('a' + i)));
  EXPECT_FALSE(pushKey('z'));
  // An extended key is refused by a full buffer just as a plain one is.
  EXPECT_FALSE(pushExtendedKey(72));
  std::string keys;
  while (keys.size() < std::size_t(keyBufferSize)) keys.push_back(readkey());
  EXPECT_EQ(keys, "abcdefghijklmnop");
}

TEST_F(KeyBuffer, AnExtendedKeyTakesOnePlaceAndReadsAsZeroThenItsScanCode) {
  // Fifteen keys leave one place, enough for an extended key although it takes two reads to fetch.
  for (int i = 0; i < keyBufferSize - 1; ++i) pushKey('x');
  EXPECT_TRUE(pushExtendedKey(59));
  EXPECT_FALSE(pushKey('y'));
  for (int i = 0; i < keyBufferSize - 1; ++i) readkey();
  EXPECT_EQ(readkey(), 0);
  EXPECT_TRUE(keypressed());  // the scan code still waits
  EXPECT_EQ(readkey(), 59);
}

TEST_F(KeyBuffer, DelayInAScriptedRunMovesTheVirtualClockAtOnce) {
  long long before = clockMilliseconds();
  delay(6000);
  EXPECT_EQ(clockMilliseconds() - before, 6000);
  delay(0);
  // Zero and negative times must leave the clock where it is.
  delay(-5);
  EXPECT_EQ(clockMilliseconds() - before, 6000);
}

}  // namespace

/*
 * Runs scripted input through loops like those of the program's screens, and checks the script
 * parser, the virtual clock and date, and the random numbers. A script is parsed into steps and
 * started; from then on the program's own reads of pointer, keyboard and clock move it forward.
 * Most loops here have no exit of their own and end when a used-up script throws ScriptEnded. The
 * virtual date outlives a script, so tests that change it set it back to 7 March 1994.
 */
#include "platform/source/script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/host/environment.h"
#include "platform/program/clock.h"
#include "platform/program/reads.h"
#include "platform/source/virtual_clock.h"
#include "support/game_fixture.h"
#include "support/script_run.h"
#include "support/temp_dir.h"

namespace {

using Script = GameTest;

// A screen's poll loop: read the pointer, drain the keyboard, count what it saw.
struct PollLoop {
  std::string keys;
  int presses = 0;
  int polls = 0;
  // The button as the poll before saw it, so that a button held over several polls counts as one
  // press.
  bool wasDown = false;

  void run() {
    try {
      for (;;) {
        ++polls;
        int x = 0, y = 0;
        readPointer(x, y);
        // Only the left button alone gives 1; the right one gives 2 and both give 3, and neither
        // counts here.
        bool down = buttonState == 1;
        if (down && !wasDown) ++presses;
        wasDown = down;
        while (keypressed()) keys.push_back(readkey());
      }
    } catch (const ScriptEnded&) {
    }
  }
};

// Two presses can be counted only if some poll between the two clicks sees the button up. The
// enter key arrives as a carriage return.
TEST_F(Script, EachKeyAndClickIsSeenByExactlyOnePoll) {
  startScript(scriptSteps("key A\ntext BC\nclick 100 50\nkey enter\nclick 200 60\n"));
  PollLoop loop;
  loop.run();
  EXPECT_EQ(loop.keys, "ABC\r");
  EXPECT_EQ(loop.presses, 2);
}

TEST_F(Script, TheProgramActsOnTheLastStepBeforeTheScriptEnds) {
  // A screen that reads the pointer twice, then polls again for more keys before it
  // acts on the one it read.
  startScript(scriptSteps("key A\n"));
  std::string acted;
  int x = 0, y = 0;
  try {
    for (;;) {
      readPointer(x, y);
      readPointer(x, y);
      std::string read;
      while (keypressed()) read.push_back(readkey());
      // Reached only when the whole drain has finished. If the script ended inside the loop above,
      // the key in read would be lost and acted would stay empty.
      acted += read;
    }
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(acted, "A");
}

// The key is never read here, so the polls alone must bring the end: after at least 1000 ms of
// virtual time, yet in fewer than 2000 polls.
TEST_F(Script, AUsedUpScriptEndsASecondOfPollsLater) {
  startScript(scriptSteps("key A\n"));
  int x = 0, y = 0;
  long long polls = 0;
  const long long start = virtualMilliseconds();
  try {
    for (;;) {
      readPointer(x, y);
      ++polls;
    }
  } catch (const ScriptEnded&) {
  }
  EXPECT_GE(virtualMilliseconds() - start, 1000);
  EXPECT_LT(polls, 2000);
  EXPECT_TRUE(keypressed()) << "the key is still unread";
}

TEST_F(Script, ExtendedKeysGiveZeroThenTheScanCode) {
  startScript(scriptSteps("ext up\next 59\n"));
  PollLoop loop;
  loop.run();
  // The length is given because the text holds zero bytes and would otherwise stop at the first.
  // The up key is 0 then 72, which is 'H', and code 59 is ';'.
  EXPECT_EQ(loop.keys, std::string("\0H\0;", 4));
}

TEST_F(Script, ClickArrivesAtItsPositionWithTheButton) {
  startScript(scriptSteps("click 481 63 right\n"));
  int x = 0, y = 0, seenX = -1, seenY = -1, seenState = 0;
  try {
    for (;;) {
      readPointer(x, y);
      // The position is taken only while a button is down, so it shows where the pointer stood at
      // the press and not where it was before.
      if (buttonState != 0) {
        seenX = x;
        seenY = y;
        seenState = buttonState;
      }
    }
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(seenX, 481);
  EXPECT_EQ(seenY, 63);
  EXPECT_EQ(seenState, 2);
}

TEST_F(Script, ASixSecondClockWaitPassesAtOnce) {
  startScript(scriptSteps("key X\n"));
  int h = 0, m = 0, s = 0, hs = 0;
  gettime(h, m, s, hs);
  // The time of day in hundredths of a second, so that the two readings can be subtracted.
  long long start = ((h * 60LL + m) * 60 + s) * 100 + hs;
  int counted = 0, last = s;
  int reads = 0;
  // Nothing but reads of the clock happens in this loop, so each read has to move virtual time on;
  // the limit on reads turns a clock that stands still into a failure instead of a hang.
  while (counted < 6) {
    gettime(h, m, s, hs);
    ++reads;
    if (s != last) {
      ++counted;
      last = s;
    }
    ASSERT_LT(reads, 100000);
  }
  long long end = ((h * 60LL + m) * 60 + s) * 100 + hs;
  // Six changes of the second take between five and six seconds, since the first may come at once:
  // from x.99 it takes one hundredth, and then five full seconds follow. The upper bound leaves a
  // second to spare.
  EXPECT_GE(end - start, 500);
  EXPECT_LE(end - start, 700);
}

// readkey is the only call made, so it has to run through the wait by itself before it can return
// the key.
TEST_F(Script, WaitStepAdvancesTheVirtualClock) {
  startScript(scriptSteps("wait 30\nkey Z\n"));
  long long before = clockMilliseconds();
  EXPECT_EQ(readkey(), 'Z');
  EXPECT_GE(clockMilliseconds() - before, 30000);
}

// A timed message: it stays six clock seconds unless a key or a button ends it.
// True when it ran out by itself.
bool timedMessageRunsOut() {
  int h = 0, m = 0, s = 0, hs = 0;
  gettime(h, m, s, hs);
  int last = s, counter = 0;
  for (;;) {
    int x = 0, y = 0;
    readPointer(x, y);
    gettime(h, m, s, hs);
    // Counts changes of the second, not time passed, so a clock that leaps over many seconds
    // between two reads counts as one change.
    if (s != last) {
      ++counter;
      last = s;
    }
    // Input is looked at before the count, so a key that comes with the sixth change still ends
    // the message early.
    if (buttonState != 0 || keypressed()) return false;
    if (counter >= 6) return true;
  }
}

TEST_F(Script, AWaitStepLetsATimedMessageRunOutAndHoldsBackTheNextStep) {
  for (const char* wait : {"wait 6", "wait 7", "wait 86400"}) {
    startScript(scriptSteps(std::string(wait) + "\nkey A\n"));
    const long long start = virtualMilliseconds();
    EXPECT_TRUE(timedMessageRunsOut()) << wait;
    EXPECT_LT(virtualMilliseconds() - start, 7000) << wait << ": the seconds passed one by one";
    // Six changes can be seen before six whole seconds have passed, so even after "wait 6" the key
    // must not be there yet. The readkey below then sits out the rest of the wait.
    EXPECT_FALSE(keypressed()) << wait << ": the key waits for the wait's end";
    EXPECT_EQ(readkey(), 'A') << wait;
    stopScript();
  }
}

// Polls until a key arrives, and reads it; how many polls it took.
long long pollsUntilAKey() {
  // Starts at one because the call that finds the key is a poll too. The key is then read, so it
  // does not stay behind in the buffer.
  long long polls = 1;
  while (!keypressed()) ++polls;
  readkey();
  return polls;
}

TEST_F(Script, AWaitPassesInPollsIndependentOfItsLength) {
  // A screen that only polls waits for input, not for the clock: each wait passes within
  // a few polls, and the clock still moves on by all of it.
  struct Case {
    int waits, seconds;
  };
  for (const Case& c : {Case{1, 1}, Case{1, 86400}, Case{2000, 86400}}) {
    std::string script;
    for (int i = 0; i < c.waits; ++i) script += "wait " + std::to_string(c.seconds) + "\n";
    setVirtualDate(1994, 3, 7);
    startScript(scriptSteps(script + "key A\n"));
    const long long start = virtualMilliseconds();
    const long long polls = pollsUntilAKey();
    // The bound depends on the number of waits and not on their length: one wait may take 14 polls
    // whether it is for a second or a day, and 2000 waits may take 24002.
    EXPECT_LE(polls, 12LL * c.waits + 2) << c.waits << " x " << c.seconds;
    const long long seconds = (1LL * c.waits * c.seconds);
    // Within the day, the clock stands where the waits' whole days leave it, plus a
    // millisecond a poll.
    const long long moved = virtualMilliseconds() - start - 1000 * (seconds % 86400);
    EXPECT_GE(moved, 0) << c.waits << " x " << c.seconds;
    EXPECT_LE(moved, polls) << c.waits << " x " << c.seconds;
    std::tm expected{};
    expected.tm_year = 1994 - 1900;
    expected.tm_mon = 3 - 1;
    // mktime carries a day beyond the month's end into the right month and year: day 7 + 2000 of
    // March 1994 becomes 28 August 1999.
    expected.tm_mday = 7 + int(seconds / 86400);
    std::mktime(&expected);
    int y = 0, m = 0, d = 0, dow = 0;
    getdate(y, m, d, dow);
    EXPECT_EQ(y * 10000 + m * 100 + d,
              (expected.tm_year + 1900) * 10000 + (expected.tm_mon + 1) * 100 + expected.tm_mday)
        << c.waits << " x " << c.seconds;
    stopScript();
  }
  setVirtualDate(1994, 3, 7);
}

// The script counts as used up only once its last wait has passed. If it ended at the key,
// ScriptEnded would be thrown in the middle of the message.
TEST_F(Script, AWaitAtTheEndRunsOutBeforeTheScriptEnds) {
  startScript(scriptSteps("key A\nwait 6\n"));
  EXPECT_EQ(readkey(), 'A');
  EXPECT_TRUE(timedMessageRunsOut());
  EXPECT_THROW(readkey(), ScriptEnded);
}

// The seed also decides the time of day at which the clock starts. Were that time past the day's
// end, the first reads would already give the 8th.
TEST_F(Script, TheVirtualDayStartsWithinTheDayForEverySeed) {
  for (unsigned long long seed : {1ULL, 20000ULL, 50000ULL, 99999ULL, 123456789ULL}) {
    setVirtualDate(1994, 3, 7);
    startScript(scriptSteps("key A\n"), seed);
    int h = 0, m = 0, s = 0, hs = 0, y = 0, mo = 0, d = 0, dow = 0;
    gettime(h, m, s, hs);
    getdate(y, mo, d, dow);
    EXPECT_LT(virtualMilliseconds(), 24LL * 3600 * 1000) << seed;
    EXPECT_EQ(d, 7) << "seed " << seed << " at " << h << ":" << m;
    stopScript();
  }
}

TEST_F(Script, MidnightTurnsTheVirtualDate) {
  struct Case {
    int y, m, d;
    int nextY, nextM, nextD, nextDayOfWeek;
  };
  // 2024 has a 29 February and 1900 has none, being divisible by 100 but not by 400. Days of the
  // week count from Sunday as 0, so 1 January 2024, a Monday, is 1.
  const Case cases[] = {{2023, 12, 31, 2024, 1, 1, 1},
                        {2024, 2, 28, 2024, 2, 29, 4},
                        {1900, 2, 28, 1900, 3, 1, 4},
                        {1994, 3, 6, 1994, 3, 7, 1}};
  for (const Case& c : cases) {
    startScript(scriptSteps("key A\n"));
    setVirtualDate(c.y, c.m, c.d);
    // Moves the clock by just what is left of the day, to land on midnight whatever time the
    // script started at.
    advanceVirtualClock(24LL * 3600 * 1000 - virtualMilliseconds());
    int y = 0, m = 0, d = 0, dow = 0;
    getdate(y, m, d, dow);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.nextY * 10000 + c.nextM * 100 + c.nextD)
        << c.y << c.m << c.d;
    EXPECT_EQ(dow, c.nextDayOfWeek) << c.y << c.m << c.d;
    int h = 0, min = 0, s = 0, hs = 0;
    gettime(h, min, s, hs);
    // Only hours and minutes are compared, because the reads themselves may move the clock on a
    // little.
    EXPECT_EQ(h * 60 + min, 0);
    stopScript();
  }
  setVirtualDate(1994, 3, 7);
}

TEST_F(Script, TheEnvironmentsDateIsTakenOnlyWhenItExists) {
  struct Case {
    const char* date;
    int y, m, d;
  };
  // A date that does not exist or cannot be parsed must leave the date set before the start, so
  // those rows expect 7 March 1994.
  const Case cases[] = {{"2024-02-29", 2024, 2, 29}, {"2023-02-29", 1994, 3, 7},
                        {"1994-04-31", 1994, 3, 7},  {"99999999-01-01", 1994, 3, 7},
                        {"-400-01-01", 1994, 3, 7},  {"1994-3", 1994, 3, 7}};
  TempDir dir;
  dir.write("script", "key A\n");
  setenv("CARDOMAT_INPUT", dir.file("script").c_str(), 1);
  for (const Case& c : cases) {
    setVirtualDate(1994, 3, 7);
    setenv("CARDOMAT_DATE", c.date, 1);
    // The variables are taken over here, so this has to follow setenv and come before the script
    // starts; the same call after unsetenv drops them again.
    readEnvironment();
    std::string error;
    ASSERT_TRUE(startScriptFromEnvironment(error)) << error;
    advanceVirtualClock(24LL * 3600 * 1000);  // the next day
    int y = 0, m = 0, d = 0, dow = 0;
    getdate(y, m, d, dow);
    std::tm expected{};
    expected.tm_year = c.y - 1900;
    expected.tm_mon = c.m - 1;
    // One day past the date taken, which mktime puts right: 30 February 2024 becomes 1 March.
    expected.tm_mday = c.d + 1;
    std::mktime(&expected);
    EXPECT_EQ(y, expected.tm_year + 1900) << c.date;
    EXPECT_EQ(m, expected.tm_mon + 1) << c.date;
    EXPECT_EQ(d, expected.tm_mday) << c.date;
    stopScript();
  }
  unsetenv("CARDOMAT_DATE");
  unsetenv("CARDOMAT_INPUT");
  readEnvironment();
  setVirtualDate(1994, 3, 7);
}

// Under a script randomize() draws on the script's seed, so 42 gives the same 20 numbers twice and
// 43 gives others. The seed must therefore be set by startScript before randomize() is called.
TEST_F(Script, SameSeedRepeatsTheRun) {
  std::vector<int> first, second;
  for (auto* out : {&first, &second}) {
    startScript(scriptSteps("key A\n"), 42);
    randomize();
    for (int i = 0; i < 20; ++i) out->push_back(random(52));
    stopScript();
  }
  EXPECT_EQ(first, second);
  startScript(scriptSteps("key A\n"), 43);
  randomize();
  std::vector<int> other;
  for (int i = 0; i < 20; ++i) other.push_back(random(52));
  EXPECT_NE(first, other);
}

TEST_F(Script, UsedUpScriptEndsTheRunInsteadOfHanging) {
  startScript(scriptSteps("key Q\n"));
  EXPECT_EQ(readkey(), 'Q');
  EXPECT_THROW(readkey(), ScriptEnded);
}

// The statement runs in a child process, so scriptEndThrows stays as it was for the other tests.
// With it off, the end of the script leaves the program with scriptEndStatus and throws nothing.
TEST_F(Script, OutsideTestsAUsedUpScriptEndsTheProgramWithItsOwnStatus) {
  EXPECT_EXIT(
      {
        scriptEndThrows = false;
        startScript({});
        readkey();
      },
      ::testing::ExitedWithCode(scriptEndStatus), "");
}

TEST(ScriptFormat, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"key A\nfly 3\n", "line 2: unknown step \"fly\""},
      {"move 640 10\n", "line 1: move takes x 0..639 and y 0..199 in driver units"},
      {"click 1 2 thumb\n", "line 1: a button is left, right, middle or both"},
      {"key 256\n", "line 1: a key is one character"},
      {"wait soon\n", "line 1: wait takes a number of seconds"}};
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(parseScript(c.text, steps, error)) << c.text;
    // rfind from position 0 finds the text only at the very start, so this compares the beginning
    // and lets the message go on after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// Blanks at the end do not count as a word, so "key A " is still one character, while a further
// word makes the whole line an error.
TEST(ScriptFormat, ExtraWordsAreRefusedAndTrailingBlanksIgnoredByEveryStep) {
  for (const char* bad : {"move 10 10 junk", "click 10 10 left extra", "down left right", "up now",
                          "wait 3 4", "key A B", "ext up down"}) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(parseScript(bad, steps, error)) << bad;
  }
  for (const char* good : {"key A ", "key esc\t", "move 10 10 ", "click 10 10 left  ", "down ",
                           "up ", "wait 3 ", "ext up "}) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(parseScript(good, steps, error)) << good << ": " << error;
  }
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(parseScript("key A \ntext a b \n", steps, error));
  // One step for the key and one for each of the four characters of "a b ", the last blank
  // included.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].code, 'A');
  EXPECT_EQ(steps[4].code, ' ');  // a text step keeps its blanks as keys
}

TEST(ScriptFormat, ABadLineIsQuotedWithItsControlBytesEscaped) {
  std::vector<ScriptStep> steps;
  std::string error;
  // The literal is split after \x1b because the c that follows is a hex digit and would be read as
  // part of the escape. The length 16 keeps the zero byte in the text.
  EXPECT_FALSE(parseScript(std::string("key A\n\x1b"
                                       "c\0\x9b\"x\\ 1\n",
                                       16),
                           steps, error));
  EXPECT_EQ(error,
            "line 2: unknown step \"\\x1bc\\x00\\x9b\\\"x\\\\\": \"\\x1bc\\x00\\x9b\\\"x\\\\ 1\"");
  for (char c : error) EXPECT_TRUE(c >= 32 && c <= 126) << int(c);
}

TEST(ScriptFormat, CommentsAndBlankLinesAreSkipped) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(parseScript("# a comment\n\n  key 7\r\nclick 10 20 both\n", steps, error));
  // The key is one step and the click three: the button goes down at index 2, with one step before
  // it and one after. The carriage return at the key's line end is dropped.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].code, '7');
  EXPECT_EQ(steps[2].kind, ScriptStep::buttonDown);
  EXPECT_EQ(steps[2].code, 3);
}

TEST(RandomNumbers, StayInRangeAndZeroForZero) {
  seedRandom(7);
  EXPECT_EQ(random(0), 0);
  std::vector<int> seen(13, 0);
  for (int i = 0; i < 13000; ++i) {
    int r = random(13);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 13);
    ++seen[r];
  }
  // 13000 draws over 13 values give about 1000 each, so a count of 800 or less shows a clearly
  // uneven spread. The fixed seed makes the outcome the same on every run.
  for (int count : seen) EXPECT_GT(count, 800);
}

}  // namespace

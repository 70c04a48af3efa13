// The state a match starts from, as its log keeps it: what comes back when the match is
// resumed, what must be the same for it to be, and the digest of its checkpoints.
#include "play/match_log.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "cards/cards.h"
#include "cards/melds.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/clock.h"
#include "platform/video/graphics.h"
#include "play/carried_state.h"
#include "records/statistics.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "table/card_drawing.h"

namespace {

using MatchLog = GameTest;

// The program as some title screen may leave it: pointer, keys, generator and drawing.
void leaveAnUnusualStart() {
  lastKey = 'X';
  pointerX = 123;
  pointerY = 45;
  HitBox = {1, 2, 3, 4};
  pressCancelled = pressedThisPoll = true;
  buttonState = 2;
  showPointer();
  lastPressed = true;
  pressDelay = 7;
  setPointerXRange(1, 630);
  setPointerYRange(1, 184);
  mouseDriver.x = 101;
  mouseDriver.y = 55;
  driverSetButtons(1);
  selectPointerShape(3);
  pushKey('a');
  pushExtendedKey(72);
  ownerMark = 'C';
  hintX = 192;
  knockDraw = 3;
  cardX = 64;
  cardY = 220;
  seedRandom(42);
  for (int i = 0; i < 5; ++i) random(13);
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

TEST_F(MatchLog, TheStartOfAMatchComesBackWhole) {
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

TEST_F(MatchLog, AMatchPlayedWithOtherSettingsOrStatisticsIsNotResumed) {
  struct Case {
    const char* shows;
    void (*change)();
    const char* why;
  };
  const Case cases[] = {
      {"another name", [] { playerName = "ANNA"; }, "it was played with other options"},
      {"another limit", [] { scoreLimit = 50; }, "it was played with other options"},
      {"Oklahoma", [] { oklahoma = true; }, "it was played with other options"},
      {"another gin bonus", [] { ginBonus = 20; }, "it was played with other options"},
      {"NOKEYBOARD", [] { noKeyboard = true; }, "it was played with other options"},
      {"no mouse", [] { mousePresent = false; }, "it was played with other options"},
      {"a game more", [] { ++gamesPlayed; }, "the statistics have changed since"},
      {"another average", [] { avgScoreTenths = 4; }, "the statistics have changed since"},
      {"another record loaded", [] { loadedStatsName = "QUIX"; },
       "the statistics have changed since"},
  };
  for (const Case& c : cases) {
    freshStart();
    const std::string state = matchStartState();
    c.change();
    lastKey = 'Z';
    std::string why;
    EXPECT_FALSE(resumeMatchStartState(state, why)) << c.shows;
    EXPECT_EQ(why, c.why) << c.shows;
    EXPECT_EQ(lastKey, 'Z') << c.shows << ": nothing comes back";
  }
}

TEST_F(MatchLog, AStartStateCutShortOrOutOfBoundsIsRefused) {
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

TEST_F(MatchLog, TheDigestSeesThePictureTheCardsAndTheScores) {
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

}  // namespace

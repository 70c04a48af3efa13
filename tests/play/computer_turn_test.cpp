#include "play/computer_turn.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/card_notation.h"
#include "cards/stock.h"
#include "platform/devices/mouse.h"
#include "platform/program/clock.h"
#include "play/computer_fixture.h"
#include "play/knock_decision.h"
#include "play/take_or_draw.h"
#include "settings/settings.h"
#include "support/headless.h"

namespace {

using notation::cardFrom;
using notation::handFrom;
using notation::tagsOf;
using notation::textOf;

using ComputerTurn = ComputerTest;

// A seed after which random(m) gives 1 first.
unsigned long long seedDrawingOne(int m) {
  for (unsigned long long seed = 1;; ++seed) {
    seedRandom(seed);
    if (random(m) == 1) return seed;
  }
}

TEST_F(ComputerTurn, KnockRangeGrowsWithTheTurns) {
  const struct {
    int deadwood, turn, range;
  } cases[] = {
      {10, 1, 1}, {10, 4, 1}, {10, 5, 2}, {9, 5, 1},   {0, 3, 0},   {2, 5, 0},
      {3, 6, 4},  {2, 8, 4},  {3, 9, 5},  {1, 10, 41}, {2, 12, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(knockRange(c.deadwood, c.turn), c.range) << c.deadwood << " on turn " << c.turn;
  }
}

TEST_F(ComputerTurn, KnockDecisionDrawsOnceFromTheRange) {
  knockLimit = 10;
  const struct {
    int deadwood, turn, range, knocksOf400;  // knocks among seeds 1..400
  } cases[] = {
      {10, 4, 1, 0},
      {10, 5, 2, 200},
      {2, 8, 4, 100},
      {2, 12, 50, 8},
  };
  for (const auto& c : cases) {
    computerTurns = c.turn;
    int knocks = 0;
    for (unsigned long long seed = 1; seed <= 400; ++seed) {
      seedRandom(seed);
      const int expected = random(c.range);
      seedRandom(seed);
      const bool knocked = computerKnocks(c.deadwood);
      EXPECT_EQ(knockDraw, expected) << "random(" << c.range << ") with seed " << seed;
      EXPECT_EQ(knocked, expected == 1);
      knocks += knocked;
    }
    // About one in m, give or take a fifth of the count.
    EXPECT_NEAR(knocks, c.knocksOf400, 10 + c.knocksOf400 / 5) << "turn " << c.turn;
  }
}

TEST_F(ComputerTurn, DeadwoodOverTheLimitDrawsNothing) {
  for (int limit : {0, 9}) {
    knockLimit = limit;
    computerTurns = 12;
    knockDraw = -1;
    seedRandom(seedDrawingOne(knockRange(10, 12)));
    EXPECT_FALSE(computerKnocks(10)) << "limit " << limit;
    EXPECT_EQ(knockDraw, -1);
  }
}

// The turn takes TS and throws 7D. With 9S it keeps a run of five and 3H 2C 2S AH AD:
// five unmatched cards, 9 points. With 9C it keeps a run of four and throws 9C instead,
// six unmatched cards, 16 points.
constexpr const char* fiveLeft = "KS QS JS 9S AH AD 2C 2S 3H 7D";
constexpr const char* sixLeft = "KS QS JS 9C AH AD 2C 2S 3H 7D";

TEST_F(ComputerTurn, KnocksOnlyWithFewerThanSixUnmatchedCardsWithinTheLimit) {
  const struct {
    const char* shows;
    const char* hand;
    const char* discarded;
    int deadwood;
    bool knocking;
    int limit;
    bool draws;  // the knock draw is made
  } cases[] = {
      {"five unmatched within the limit", fiveLeft, "7D", 9, true, 10, true},
      {"six unmatched never knock", sixLeft, "9C", 16, true, 99, false},
      {"knocking off", fiveLeft, "7D", 9, false, 10, false},
      {"a knock limit of 0", fiveLeft, "7D", 9, true, 0, false},
      {"deadwood above the limit", fiveLeft, "7D", 9, true, 8, false},
  };
  for (const auto& c : cases) {
    freshStart();
    computerHand = computerArranged(c.hand);
    setPlayerHand("KH QH JH 8C 8D 8H 6C 5D 4S 3D");  // 18 points, nothing to lay off
    setPile("5C TS");
    knocking = c.knocking;
    knockLimit = c.limit;
    computerTurns = 5;  // the sixth turn: the range is the deadwood + 1
    knockDraw = -1;
    // The take message's key, then the end of the hand's.
    startSteps("key x\nkey y\nwait 5");
    // A draw, if made, gives 1: the computer knocks.
    seedRandom(seedDrawingOne(c.deadwood + 1));
    computerTurn();
    EXPECT_EQ(pileText(), std::string("5C ") + c.discarded) << c.shows;
    EXPECT_EQ(computerTurns, 6);
    EXPECT_EQ(knockDraw, c.draws ? 1 : -1) << c.shows;
    EXPECT_EQ(returnToTitle, c.draws) << c.shows << ": the knock ends the hand";
    EXPECT_EQ(computerScore, c.draws ? 18 - 9 : 0) << c.shows;
    stopScript();
  }
}

TEST_F(ComputerTurn, GinIsSettledAfterTheDiscard) {
  const struct {
    const char* shows;
    const char* hand;
    const char* pile;
    const char* stock;  // the one card left in the stock, drawn when the pile card is not taken
    const char* steps;
    const char* discarded;
  } cases[] = {
      {"7C taken: the only deadwood 2H is in slot 11", "KH QH JH 7S 7H 7D 4S 4D 4C 2H", "5C 7C",
       "9C", "key x\nkey y\nwait 5", "2H"},
      {"KH drawn: the run of five gives up its king", "QH JH TH 9H 5S 5H 5D 3S 3D 3C", "AC", "KH",
       "key y\nwait 5", "KH"},
  };
  // Gin needs no knock: also with knocking off and with a knock limit of 0.
  for (const auto& c : cases) {
    for (bool knockingOn : {true, false}) {
      freshStart();
      computerHand = computerArranged(c.hand);
      setPlayerHand("KS QS JS 8C 8D 8H 6C 4H 3H 2C");  // 15 points
      setPile(c.pile);
      leaveInStock(c.stock, 30);
      knocking = knockingOn;
      knockLimit = knockingOn ? 10 : 0;
      startSteps(c.steps);
      computerTurn();
      EXPECT_EQ(textOf(discardPile[discardCount]), c.discarded) << c.shows;
      EXPECT_EQ(tagsOf(computerHand, 10).find('0'), std::string::npos)
          << c.shows << ": " << textOf(computerHand);
      EXPECT_EQ(computerScore, 15 + 25) << c.shows << ", knocking " << knockingOn;
      EXPECT_TRUE(returnToTitle) << c.shows;
      stopScript();
    }
  }
}

TEST_F(ComputerTurn, TheStocksLastCardEndsTheTurnWithoutADiscard) {
  computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QC 4D 2S");
  const Hand before = computerHand;
  setPile("AC");
  leaveInStock("2C", 50);
  knockLimit = 10;
  knockDraw = -1;
  startSteps("key y\nwait 5");  // the end of the hand's wait
  computerTurn();
  EXPECT_TRUE(returnToTitle);
  EXPECT_EQ(dealtCount, 51);
  EXPECT_EQ(pileText(), "AC");
  EXPECT_EQ(textOf(computerHand), textOf(before));
  EXPECT_EQ(computerTurns, 0);
  EXPECT_EQ(knockDraw, -1);
  EXPECT_EQ(computerScore + playerScore, 0) << "a dead hand scores nothing";
}

TEST_F(ComputerTurn, DiscardGoesFaceUpOntoThePileAndTheHandIsArranged) {
  computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QC 4D 2S");
  setPile("AC");
  leaveInStock("6H", 30);
  knockLimit = 10;
  computerTurn();
  // KC and QC are an open sequence; 4D has no neighbour outside a set of three.
  EXPECT_EQ(pileText(), "AC 4D");
  EXPECT_EQ(textOf(computerHand), "9H 8H 7H 6H 5S 5H 5D KC QC 2S --");
  EXPECT_EQ(tagsOf(computerHand), "11113330000");
  EXPECT_EQ(computerTurns, 1);
  EXPECT_FALSE(returnToTitle);
  EXPECT_FALSE(pointerVisible) << "shown again by the player's next poll";
  // The discarded card face up at the pile's place (screen 240, 63).
  EXPECT_GT(countPixels(240, 63, 268, 105, white), 29 * 43 / 2);
  EXPECT_GT(29 * 43 - countPixels(240, 63, 268, 105, white), 20) << "its rank and suit";
}

TEST_F(ComputerTurn, FourArrangementsBySuitAlternateTheDeadwoodOrder) {
  // Under 'P' the deadwood is grouped by suit (sorted by suit), under 'C' it stays in rank
  // order. The player's discard left 'P'; the take's copy flips to 'C' (KC QD JS 4C, the
  // copy becomes the hand); the discard choice's first arrangement to 'P' (JS QD KC 4C:
  // EASY GAME throws JS), its second to 'C'; the turn's own to 'P' (QD KC 4C).
  const struct {
    bool sortByRank;
    const char* discarded;
    const char* hand;
    char ownerMarkAfter;
  } cases[] = {
      {false, "JS", "9H 8H 7H 6H 5S 5H 5D QD KC 4C --", 'P'},
      {true, "KC", "9H 8H 7H 6H 5S 5H 5D QD JS 4C --", 'C'},
  };
  for (const auto& c : cases) {
    freshStart();
    easyGame = true;
    sortByRank = c.sortByRank;
    computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QD JS 4C");
    setPile("2D 6H");
    ownerMark = 'P';
    startSteps("key x\nwait 5");
    computerTurn();
    EXPECT_EQ(textOf(discardPile[discardCount]), c.discarded) << "by rank " << c.sortByRank;
    EXPECT_EQ(textOf(computerHand), c.hand) << "by rank " << c.sortByRank;
    EXPECT_EQ(ownerMark, c.ownerMarkAfter) << "by rank " << c.sortByRank;
    stopScript();
  }
}

}  // namespace

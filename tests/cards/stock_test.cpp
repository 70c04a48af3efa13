/*
 * Tests drawing from the stock: the order of the random numbers, no card twice, the counter calls,
 * and the end of the hand at the 51st draw. The fixture replaces the two hooks with functions that
 * record into counterCalls and exhaustedCalls, while the tests read dealtCards, dealtCount and
 * returnToTitle directly. A test that needs a fixed sequence of cards calls newDeck first and
 * seedRandom after it, because newDeck reseeds the generator.
 */
#include "cards/stock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cards/card_notation.h"
#include "platform/program/clock.h"
#include "support/game_fixture.h"

namespace {

std::vector<int> counterCalls;
int exhaustedCalls = 0;

void recordCounter(int dealt) { counterCalls.push_back(dealt); }
void recordExhausted() { ++exhaustedCalls; }

// Draws with recording hooks in place of the table's and the settlement's.
class Stock : public GameTest {
 protected:
  void freshStart() override {
    // The base reset comes first, so that it cannot undo the recording hooks set below.
    GameTest::freshStart();
    stockCountChanged = recordCounter;
    stockExhausted = recordExhausted;
    counterCalls.clear();
    exhaustedCalls = 0;
  }

  static int cardsLeftInStock() {
    int left = 0;
    // Walks the 13 * 4 = 52 cards; a zero entry in dealtCards adds 1.
    for (int rank = 1; rank <= 13; ++rank)
      for (int suit = hearts; suit <= spades; ++suit) left += dealtCards[rank][suit] == 0;
    return left;
  }
};

TEST_F(Stock, ADealOfTwentyOneCardsFirstShowsThirtyOneLeft) {
  newDeck();
  for (int draw = 1; draw <= 21; ++draw) drawFromStock();
  EXPECT_EQ(dealtCount, 21);
  EXPECT_EQ(cardsLeftInStock(), 31);
  // The first 20 draws report nothing; only the 21st calls the hook.
  EXPECT_EQ(counterCalls, std::vector<int>{21});
  EXPECT_FALSE(returnToTitle);
}

TEST_F(Stock, FiftyDrawsNeverRepeatAndTheFiftyFirstEndsTheHand) {
  for (unsigned long long seed : {1ULL, 2ULL, 99ULL, 123456789ULL}) {
    newDeck();
    seedRandom(seed);
    counterCalls.clear();
    exhaustedCalls = 0;
    returnToTitle = false;

    std::set<std::pair<int, int>> drawn;
    for (int draw = 1; draw <= 50; ++draw) {
      const Card card = drawFromStock();
      ASSERT_GE(card.rank, 1);
      ASSERT_LE(card.rank, 13);
      ASSERT_GE(card.suit, hearts);
      ASSERT_LE(card.suit, spades);
      EXPECT_EQ(card.meldTag, 0);
      // insert gives false in second when the pair is already in the set.
      EXPECT_TRUE(drawn.insert({card.rank, card.suit}).second)
          << "drawn twice: " << notation::textOf(card) << ", seed " << seed;
      EXPECT_EQ(dealtCards[card.rank][card.suit], 1);
      EXPECT_EQ(dealtCount, draw);
    }
    EXPECT_FALSE(returnToTitle);
    EXPECT_EQ(exhaustedCalls, 0);

    const Card last = drawFromStock();
    EXPECT_EQ(last.rank, 0) << "seed " << seed;
    EXPECT_EQ(last.suit, 0) << "seed " << seed;
    EXPECT_EQ(dealtCount, 51);
    // The 51st draw gives no card but still marks one as dealt: 52 - 51 = 1.
    EXPECT_EQ(cardsLeftInStock(), 1);
    EXPECT_EQ(exhaustedCalls, 1);
    EXPECT_TRUE(returnToTitle);

    // Thirty reports, 21 to 50; the 51st draw makes none.
    std::vector<int> shown;
    for (int dealt = 21; dealt <= 50; ++dealt) shown.push_back(dealt);
    EXPECT_EQ(counterCalls, shown) << "seed " << seed;
  }
}

TEST_F(Stock, EachTryDrawsTheRankBeforeTheSuit) {
  for (unsigned long long seed : {7ULL, 2024ULL}) {
    // The same generator by hand: random(13) then random(4), retried on a card already out.
    seedRandom(seed);
    // Sized so that ranks 1..13 and suits 3..6 index it directly.
    bool out[14][7] = {};
    std::vector<std::string> expected;
    for (int draw = 1; draw <= 50; ++draw) {
      while (true) {
        // Two statements fix the order of the calls; a card already out costs another pair of
        // random numbers, not just another suit.
        const int rank = random(13) + 1;
        const int suit = random(4) + 3;
        if (out[rank][suit]) continue;
        out[rank][suit] = true;
        expected.push_back(notation::textOf(Card{rank, suit, 0}));
        break;
      }
    }

    newDeck();
    seedRandom(seed);
    std::vector<std::string> drawn;
    for (int draw = 1; draw <= 50; ++draw) drawn.push_back(notation::textOf(drawFromStock()));
    EXPECT_EQ(drawn, expected) << "seed " << seed;
  }
}

TEST_F(Stock, NewDeckPutsEveryCardBackAndReseeds) {
  newDeck();
  for (int draw = 1; draw <= 51; ++draw) drawFromStock();
  ASSERT_EQ(dealtCount, 51);

  seedRandom(5);
  std::vector<int> fromSeed;
  for (int i = 0; i < 40; ++i) fromSeed.push_back(random(13));
  seedRandom(5);
  // Had newDeck kept the generator's state, the 40 numbers after it would equal fromSeed.
  newDeck();
  std::vector<int> afterNewDeck;
  for (int i = 0; i < 40; ++i) afterNewDeck.push_back(random(13));

  EXPECT_EQ(dealtCount, 0);
  EXPECT_EQ(cardsLeftInStock(), 52);
  EXPECT_NE(afterNewDeck, fromSeed) << "newDeck left the generator as it was";
}

TEST_F(Stock, ADrawAfterTheEndGivesNoCardAndDoesNotEndTheHandAgain) {
  newDeck();
  for (int draw = 1; draw <= 51; ++draw) drawFromStock();
  ASSERT_EQ(exhaustedCalls, 1);
  for (int draw = 1; draw <= 3; ++draw) {
    const Card card = drawFromStock();
    EXPECT_EQ(card.rank, 0);
    EXPECT_EQ(card.suit, 0);
  }
  EXPECT_EQ(dealtCount, 51);
  EXPECT_EQ(exhaustedCalls, 1);
  EXPECT_TRUE(returnToTitle);
}

TEST_F(Stock, WithoutHooksTheEndOfTheStockStillEndsTheHand) {
  stockCountChanged = nullptr;
  stockExhausted = nullptr;
  newDeck();
  for (int draw = 1; draw <= 50; ++draw) EXPECT_NE(drawFromStock().rank, 0);
  EXPECT_FALSE(returnToTitle);
  EXPECT_EQ(drawFromStock().rank, 0);
  // The stock sets returnToTitle itself, with no hook to do it.
  EXPECT_TRUE(returnToTitle);
}

}  // namespace

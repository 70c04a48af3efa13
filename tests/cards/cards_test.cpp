/*
 * Checks the points of the ranks and the text notation in which tests write their hands, in both
 * directions and with text it must refuse.
 */
#include "cards/cards.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "cards/card_notation.h"

namespace {

TEST(Cards, CardPointsCountCourtCardsAsTenAndAnEmptySlotAsNothing) {
  const struct {
    int rank;
    int points;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {10, 10}, {11, 10}, {12, 10}, {13, 10}};
  for (const auto& c : cases) EXPECT_EQ(cardPoints(c.rank), c.points) << "rank " << c.rank;
}

TEST(CardNotation, ReadsAndWritesHandsSlotBySlot) {
  // The "--" uses up slot 2, so the ten lands in slot 3, and slots 8 to 11 stay empty.
  const Hand hand = notation::handFrom("9H -- TD JC QS KH AS");
  const struct {
    int slot;
    int rank;
    int suit;
  } cases[] = {{1, 9, hearts},  {2, 0, 0},       {3, 10, diamonds}, {4, 11, clubs},
               {5, 12, spades}, {6, 13, hearts}, {7, 1, spades},    {8, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(hand[c.slot].rank, c.rank) << "slot " << c.slot;
    EXPECT_EQ(hand[c.slot].suit, c.suit) << "slot " << c.slot;
  }
  EXPECT_EQ(notation::textOf(hand), "9H -- TD JC QS KH AS -- -- -- --");
  EXPECT_EQ(notation::textOf(hand, 3), "9H -- TD");
  EXPECT_EQ(notation::textOf(Card{14, 2, 0}), "?14/2");
}

TEST(CardNotation, RejectsWhatIsNotACard) {
  // The last text holds twelve valid cards, one more than a hand has slots; the others each fail
  // on a single malformed card.
  for (const char* text : {"1H", "9X", "10H", "9h", "9H 8H 7H 6H 5H 4H 3H 2H AH KS QS JS"})
    EXPECT_THROW(notation::handFrom(text), std::invalid_argument) << text;
}

}  // namespace

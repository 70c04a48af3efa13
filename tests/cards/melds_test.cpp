/*
 * Pins down how arrangeHand orders, tags and counts a hand. Hands are written as text, arranged,
 * and compared as text again, so both the order of the cards and the tag of each slot matter. The
 * result depends on shared settings as well as on the cards: sortByRank, hintMode and ownerMark
 * decide how the deadwood is ordered, and the first card of playerHand decides whose hand it is
 * taken for. Each test therefore sets the ones it depends on before arranging.
 */
#include "cards/melds.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/card_notation.h"
#include "settings/settings.h"
#include "support/game_fixture.h"

namespace {

using notation::handFrom;
using notation::tagsOf;
using notation::textOf;

// Arranges hands as the player's, with the deadwood grouped by suit unless a case says otherwise.
class Melds : public GameTest {
 protected:
  // The base reset runs first so that the setting made here is the one that stands.
  void freshStart() override {
    GameTest::freshStart();
    sortByRank = false;
  }

  static Hand arrangedAsPlayer(const std::string& cards) {
    // Arranging playerHand itself means its first card matches by definition, so ownerMark becomes
    // 'P' and the deadwood is grouped.
    playerHand = handFrom(cards);
    arrangeHand(playerHand);
    return playerHand;
  }

  // A hand whose slot 1 is not the player's: its arrangement flips ownerMark.
  static Hand arrangedAsOther(const std::string& cards) {
    // The lone AS is there to differ from the first card of the hand under test; a hand that began
    // with AS would be taken for the player's.
    playerHand = handFrom("AS");
    Hand hand = handFrom(cards);
    arrangeHand(hand);
    return hand;
  }
};

// In tags, 1 marks a card in a run, 3 a card in a set and 0 deadwood or an empty slot, read
// against order position by position. deadwood is the sum of the points of the cards tagged 0.
struct ArrangeCase {
  const char* shows;
  const char* cards;
  const char* order;  // all eleven slots
  const char* tags;
  int deadwood;
};

// The cheaper of two passes wins. For 7H 7S 7D 6H 5H 4H 3H KC KD AC, runs first uses up 7H and
// leaves 7S 7D KC KD AC, 35 points; sets first keeps the three sevens and the run from 6H, leaving
// KD KC AC, 21. Grouped deadwood is expected as spades, hearts, diamonds, clubs, highest first
// within a suit, with a card in slot 11 staying where it is.
TEST_F(Melds, ArrangesMeldsFirstWithTheGivenTagsOrderAndDeadwood) {
  const ArrangeCase cases[] = {
      {"one run of six, deadwood grouped by suit", "9H 8H 7H 6H 5H 4H KS KD 3D 2C",
       "9H 8H 7H 6H 5H 4H KS KD 3D 2C --", "11111100000", 25},
      {"gin: run, set, run of four", "8S 8H 8D 7H 6H 5H 4H KC QC JC",
       "KC QC JC 8S 8H 8D 7H 6H 5H 4H --", "11133311110", 0},
      {"spare-card search stops at the kings; sets first wins", "7H 7S 7D 6H 5H 4H 3H KC KD AC",
       "7S 7H 7D 6H 5H 4H 3H KD KC AC --", "33311110000", 21},
      {"highest card of a run of four completes 9S 9D; set not brought together",
       "9H 8H 7H 6H 6S 6D 9S 9D KC 2C", "9H 8H 7H 6H 9S 9D 6S 6D KC 2C --", "31113300000", 24},
      {"set of four gives 5S to a run", "5H 5S 5D 5C 4H 3H 6S 7S KC 2D",
       "7S 6S 5S 5H 5D 5C 4H 3H 2D KC --", "11133300000", 19},
      {"spare-card search gives up at the pair of twos", "AH 2H 3H 4H AS AD 2S 2D KC QD",
       "4H 3H 2H AH 2S AS QD 2D AD KC --", "11110000000", 26},
      {"three interleaved runs of three come together", "9H 8S 7D 8H 7S 6D 7H 6S 5D KC",
       "9H 8H 7H 8S 7S 6S 7D 6D 5D KC --", "11111111100", 10},
      {"a tie goes to the sets", "KH QH JH KD QD JD KC QC JC 2S",
       "KH KD KC QH QD QC JH JD JC 2S --", "33333333300", 2},
      {"eleven cards, the only deadwood in slot 11", "KH QH JH TH KD QD JD KC QC JC 2S",
       "KH QH JH TH KD QD JD KC QC JC 2S", "11111111110", 2},
      {"runs first stops early at the fives; sets first wins", "5C 4H 5S 5D TC 3H 7D 4S 6D 4D",
       "5S 5D 5C 4S 4H 4D 3H 7D 6D TC --", "33333300000", 26},
      {"slot 11 stays out of the grouping", "7D 3H 5S 8D 9C 9D 2S 4D 6H 2C 2H",
       "9D 8D 7D 2S 2H 2C 5S 6H 4D 9C 3H", "11133300000", 27},
      {"the second run is completed behind the first", "7D KD JC 6D 6C QC 7C TC 8C 5D",
       "QC JC TC 8C 7C 6C 7D 6D 5D KD --", "11111111100", 10},
      {"the rerun of runs first groups its runs before the spare card",
       "6S 6D 5D 4C 5C 6C 4D 3D 6H 9H", "6D 5D 4D 3D 6C 5C 4C 6S 6H 9H --", "31111113300", 9},
      {"a run's first card moves behind the set of its rank", "5D KS 3H 3D 7C 5H 4D JH 5S 5C",
       "5S 5H 5C 5D 4D 3D KS JH 3H 7C --", "33311100000", 30},
      {"a card near the top of a long run cannot leave it", "6D 8D 7D QC 7C 4D 9D 2C 7S 5D",
       "9D 8D 7D 6D 5D 4D 7S QC 7C 2C --", "11111100000", 26},
      {"highest card of a run of four completes a pair", "9D AC 2D 3H 3D 4H 4D AS AD 4C",
       "4D 3D 2D AD 4H 4C AS 3H 9D AC --", "31113300000", 14},
      {"lowest card of a run of four completes a pair", "3D 5D 5H 4C 6H 6D 4S 4D 4H 7H",
       "7H 6H 5H 4H 6D 5D 4D 3D 4S 4C --", "11131111330", 0},
      {"the middle card of a run of seven completes a pair", "9H 8H 7H 6H 5H 4H 3H 6S 6D 3S 3D",
       "9H 8H 7H 6H 5H 4H 3H 6S 6D 3S 3D", "11131113300", 6},
      {"an empty slot ends up last", "-- 9H 8H 7H 6H 5H 4H KS KD 3D 2C",
       "9H 8H 7H 6H 5H 4H KS KD 3D 2C --", "11111100000", 25},
  };
  for (const ArrangeCase& c : cases) {
    const Hand hand = arrangedAsPlayer(c.cards);
    EXPECT_EQ(textOf(hand), c.order) << c.shows;
    // A set need not be contiguous: in 31113300000 the 9H in slot 1 belongs with 9S and 9D in
    // slots 5 and 6, behind the run 8H 7H 6H. The order is printed too, since tags mean little
    // without it.
    EXPECT_EQ(tagsOf(hand), c.tags) << c.shows << ": " << textOf(hand);
    EXPECT_EQ(deadwoodOf(hand), c.deadwood) << c.shows;
  }
}

// The two passes of the arrangement, as it runs them.
int runsFirstDeadwood(const std::string& cards) {
  // The melded cards are moved forward and the runs grouped before the sets are sought, and the
  // result depends on that order. These steps are spelled out here, so a change to the pass inside
  // arrangeHand has to be repeated.
  Hand hand = handFrom(cards);
  sortByRankDesc(hand);
  findRuns(hand);
  meldedFirst(hand);
  groupRuns(hand);
  findSets(hand);
  return deadwoodOf(hand);
}

int setsFirstDeadwood(const std::string& cards) {
  // Sets are taken from the sorted hand straight away, with no regrouping before the runs are
  // sought.
  Hand hand = handFrom(cards);
  sortByRankDesc(hand);
  findSets(hand);
  findRuns(hand);
  return deadwoodOf(hand);
}

// The lower figure of each pair is the deadwood the arrangement test expects for the same hand. In
// the second hand, 9H leaves its run to join 9S 9D, so 6S 6D KC 2C remain, 24 points; sets first
// melds the sixes and nines but strands 8H 7H KC 2C, 27.
TEST_F(Melds, RunsFirstAndSetsFirstLeaveTheirOwnDeadwood) {
  const struct {
    const char* cards;
    int runsFirst;
    int setsFirst;
  } cases[] = {
      {"7H 7S 7D 6H 5H 4H 3H KC KD AC", 35, 21},  // the search stops at the kings
      {"9H 8H 7H 6H 6S 6D 9S 9D KC 2C", 24, 27},  // 9H leaves its run for the nines
      {"5H 5S 5D 5C 4H 3H 6S 7S KC 2D", 22, 19},  // 5S leaves the set of four
      {"AH 2H 3H 4H AS AD 2S 2D KC QD", 26, 27},  // the aces are not tried
      {"KH QH JH KD QD JD KC QC JC 2S", 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runsFirstDeadwood(c.cards), c.runsFirst) << c.cards;
    EXPECT_EQ(setsFirstDeadwood(c.cards), c.setsFirst) << c.cards;
  }
}

TEST_F(Melds, DeadwoodStaysInRankOrderUnderSortByRankOrForAHint) {
  const struct {
    const char* cards;
    const char* grouped;
    const char* rankOrder;
  } cases[] = {
      {"AH 2H 3H 4H AS AD 2S 2D KC QD", "4H 3H 2H AH 2S AS QD 2D AD KC --",
       "4H 3H 2H AH KC QD 2S 2D AS AD --"},
      {"7H 7S 7D 6H 5H 4H 3H KC KD AC", "7S 7H 7D 6H 5H 4H 3H KD KC AC --",
       "7S 7H 7D 6H 5H 4H 3H KC KD AC --"},
      {"5H 5S 5D 5C 4H 3H 6S 7S KC 2D", "7S 6S 5S 5H 5D 5C 4H 3H 2D KC --",
       "7S 6S 5S 5H 5D 5C KC 4H 3H 2D --"},
  };
  for (const auto& c : cases) {
    // Both flags are set again because the previous hand left hintMode on. The melds come out the
    // same under all three settings; only the cards behind them move.
    sortByRank = false;
    hintMode = false;
    EXPECT_EQ(textOf(arrangedAsPlayer(c.cards)), c.grouped) << c.cards;
    sortByRank = true;
    EXPECT_EQ(textOf(arrangedAsPlayer(c.cards)), c.rankOrder) << "sort by rank: " << c.cards;
    sortByRank = false;
    hintMode = true;
    EXPECT_EQ(textOf(arrangedAsPlayer(c.cards)), c.rankOrder) << "hint: " << c.cards;
  }
}

TEST_F(Melds, OwnerMarkFlipsForOtherHandsAndGroupsOnlyUnderP) {
  const std::string cards = "AH 2H 3H 4H AS AD 2S 2D KC QD";
  const std::string grouped = "4H 3H 2H AH 2S AS QD 2D AD KC --";
  const std::string rankOrder = "4H 3H 2H AH KC QD 2S 2D AS AD --";
  const struct {
    char before;
    char after;
    const char* order;
  } cases[] = {
      {'P', 'C', rankOrder.c_str()},
      {'C', 'P', grouped.c_str()},
      {'?', 'C', rankOrder.c_str()},
  };
  for (const auto& c : cases) {
    // The mark is flipped before it is used: 'C' turns into 'P' and the deadwood is grouped, while
    // 'P' or an unknown mark turns into 'C' and leaves it in rank order.
    ownerMark = c.before;
    EXPECT_EQ(textOf(arrangedAsOther(cards)), c.order) << "mark before: " << c.before;
    EXPECT_EQ(ownerMark, c.after) << "mark before: " << c.before;
  }

  // Successive arrangements of the same hand alternate.
  ownerMark = 'P';
  playerHand = handFrom("AS");
  Hand hand = handFrom(cards);
  const char* expected[] = {rankOrder.c_str(), grouped.c_str(), rankOrder.c_str(), grouped.c_str()};
  // The hand is arranged again from its own last result, and its first card never becomes AS, so
  // each call flips the mark once more: C, P, C, P.
  for (const char* order : expected) {
    arrangeHand(hand);
    EXPECT_EQ(textOf(hand), order);
  }
}

// When the first cards match, the mark is set to 'P' whatever it was, with no flip.
TEST_F(Melds, AHandStartingWithThePlayersFirstCardCountsAsThePlayers) {
  for (char before : {'P', 'C', '?'}) {
    ownerMark = before;
    arrangedAsPlayer("AH 2H 3H 4H AS AD 2S 2D KC QD");
    EXPECT_EQ(ownerMark, 'P') << "mark before: " << before;
    EXPECT_EQ(textOf(playerHand), "4H 3H 2H AH 2S AS QD 2D AD KC --");
  }
  // A copy of the player's hand, as the hints arrange it.
  playerHand = handFrom("AH 2H 3H 4H AS AD 2S 2D KC QD");
  // playerHand stays unarranged here, so both hands still begin with AH; arranging it first would
  // bring 4H to its front and the copy would no longer match.
  Hand copy = playerHand;
  ownerMark = 'C';
  arrangeHand(copy);
  EXPECT_EQ(ownerMark, 'P');
}

TEST_F(Melds, ArrangingClearsEarlierTags) {
  Hand hand = handFrom("9H 8H 7H 6H 5H 4H KS KD 3D 2C");
  // Slot 11 is empty but gets a tag as well, so the test also shows that the tags of empty slots
  // and deadwood go back to 0.
  for (int slot = 1; slot <= 11; ++slot) hand[slot].meldTag = laidOffTag;
  playerHand = hand;
  arrangeHand(playerHand);
  EXPECT_EQ(tagsOf(playerHand), "11111100000");
}

}  // namespace

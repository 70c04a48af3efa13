/*
 * Checks how a finished hand is scored: which of the defender's cards go onto the knocker's melds,
 * what a knock, an undercut and a gin pay, and which cards count as deadwood. Hands are written as
 * card text and get their meld tags from a digit string or, for the settlements, from arrangeHand.
 * Tables of cases drive the calls. The bonus, Oklahoma and upcard globals are inputs too and must
 * be set before a settlement is asked for.
 */
#include <gtest/gtest.h>

#include <string>

#include "cards/card_notation.h"
#include "cards/melds.h"
#include "play/end_of_hand.h"
#include "play/gin_settlement.h"
#include "play/knock_settlement.h"
#include "play/unmatched.h"
#include "settings/settings.h"
#include "table/table_fixture.h"

namespace {

using notation::handFrom;
using notation::tagsOf;
using notation::textOf;

class Settlement : public TableTest {
 protected:
  // Arranged as the hand of the side that does not sort by suit.
  static Hand arranged(const std::string& cards) {
    // handFrom leaves the cards untagged, so the hand must be arranged before a settlement can
    // tell melds from deadwood.
    Hand hand = handFrom(cards);
    arrangeHand(hand);
    return hand;
  }
};

// Tags are one digit per slot: 1 for a run, 3 or 4 for a set of that size, 2 for a card laid off,
// 0 for deadwood. A laid-off card usually goes from 0 to 2, but 9H in the defender's set of nines
// goes from 3 to 2.
struct LayOffCase {
  const char* shows;
  const char* knocker;
  const char* knockerTags;
  const char* defender;
  const char* defenderTags;
  const char* tagsAfter;
};

TEST_F(Settlement, LaysOffTheDefendersDeadwoodOnTheKnockersMelds) {
  // In the first row 8H continues 7H 6H 5H and becomes 2, and 9H, one slot before it, follows. The
  // two rows with 5S in slot 4 mark the reach of that second step: 4S goes along from slot 8 but
  // stays in slot 9.
  const LayOffCase cases[] = {
      {"8H on top of 7H 6H 5H, and 9H just before it goes with it", "7H 6H 5H 8S 8D 8C 4S 3D 2C AD",
       "1113330000", "KS KD KC 9H 8H QC JD 5C 4D 2S", "3330000000", "3332200000"},
      {"9C on the set of nines, AC below 4C 3C 2C", "9S 9H 9D 4C 3C 2C AS AH 2D 3S", "3331110000",
       "JS JH JD 6S 4S KH 7D 5D 9C AC", "3330000000", "3330000022"},
      {"5S below 8S 7S 6S, and 4S four slots after it goes with it",
       "8S 7S 6S KH KD KC 2H 3D 4C AD", "1113330000", "QH QD QC 5S JS 9H 7D 4S 3C 2D", "3330000000",
       "3332000200"},
      {"five slots after it, 4S stays", "8S 7S 6S KH KD KC 2H 3D 4C AD", "1113330000",
       "QH QD QC 5S JS 9H 7D 6D 4S 2D", "3330000000", "3332000000"},
      {"KS on the set of kings", "8S 7S 6S KH KD KC 2H 3D 4C AD", "1113330000",
       "QH QD QC KS JS 9H 7D 6D 4S 2D", "3330000000", "3332000000"},
      {"9H after 8H fits only on the card just laid off and stays", "7H 6H 5H 8S 8D 8C 4S 3D 2C AD",
       "1113330000", "QS QD QC 8H KC 9H 4D 3S 2S AC", "3330000000", "3332000000"},
      {"3H before 4H fits only below the card just laid off and stays",
       "7H 6H 5H 8S 8D 8C 4S 3D 2C AD", "1113330000", "QS QD QC KC 3H 4H JD 3S 2S AC", "3330000000",
       "3330020000"},
      {"two runs of one suit side by side count as one: 6H and 5H stay, TH and AH go",
       "9H 8H 7H 4H 3H 2H KS KD 5C AC", "1111110000", "QC QD QS TH 6H 5H AH JC 8D 7S", "3330000000",
       "3332002000"},
      {"the card that goes with it may be one of the defender's own set",
       "7H 6H 5H 8S 8D 8C 4S 3D 2C AD", "1113330000", "9S 9H 9D 8H KC QC JD 3S 2S AC", "3330000000",
       "3232000000"},
      {"runs of two suits side by side stay apart: 6C below the clubs, 3H below the hearts",
       "9C 8C 7C 6H 5H 4H KS KD 2S AD", "1111110000", "QS QH QD TC 6C 3H JD 8D 7S 3S", "3330000000",
       "3332220000"},
      {"three runs of three suits: 5C on top of the third", "9H 8H 7H 6S 5S 4S 4C 3C 2C KD",
       "1111111110", "QS QD QC 5C JD 9D 7D 6D 2S AH", "3330000000", "3332000000"},
      {"the runs after a set of four", "5H 5S 5D 5C 9C 8C 7C 2D AS AH", "4444111000",
       "KS KD KC TC 6C 6S 4H 3D 2S QH", "3330000000", "3332200000"},
      {"the defender's melds are not broken up", "7H 6H 5H 8S 8D 8C 4S 3D 2C AD", "1113330000",
       "4H 3H 2H 8H KC QC JD 3S 2S AC", "1110000000", "1112000000"},
      {"2C below 5C 4C 3C, a run that ends in slot 9", "KS KD KC 8S 8D 8C 5C 4C 3C 9H",
       "3333331110", "QH QD QC JS 2C 9D 7D 6D 4S AH", "3330000000", "3330200000"},
      {"the same run ending in slot 10 takes nothing below it: 2C stays",
       "KS KD KC 8S 8D 8C 9H 5C 4C 3C", "3333330111", "QH QD QC JS 2C 9D 7D 6D 4S AH", "3330000000",
       "3330000000"},
      {"a defender without deadwood lays off nothing", "7H 6H 5H 8S 8D 8C 4S 3D 2C AD",
       "1113330000", "9H 9S 9C 4H 3H 2H TS JS QS KS", "3331111111", "3331111111"},
  };
  for (const LayOffCase& c : cases) {
    const Hand knocker = taggedHand(c.knocker, c.knockerTags);
    Hand defender = taggedHand(c.defender, c.defenderTags);
    // The lay-off shows only as tags in the defender's hand. No card may move, because the tag
    // strings are compared slot by slot.
    layOff(knocker, defender);
    EXPECT_EQ(tagsOf(defender, 10), c.tagsAfter) << c.shows;
    EXPECT_EQ(textOf(defender, 10), c.defender) << c.shows << ": the order stays";
  }
}

// kd and dd are the deadwood points left after the lay-off. points is the award, and undercut
// tells that the defender earned it.
struct ScoreCase {
  const char* shows;
  const char* knocker;
  const char* defender;
  int bonus;
  bool oklahomaSpades;
  int kd, dd, points;
  bool undercut;
};

TEST_F(Settlement, KnockScoresTheDifferenceAndAnUndercutTheBonusOnTop) {
  // First row: 3C 2S AD AS count 3+2+1+1 = 7, and with 6H laid off below 7H the defender keeps
  // 9+8+7+4+2 = 30, so 23 points. An undercut pays the difference plus the bonus, 6-4+10 = 12.
  // Oklahoma spades doubles the whole sum: (0+25)*2 = 50.
  const ScoreCase cases[] = {
      {"7 against 30 once 6H is laid off", "9H 8H 7H KS KD KC 3C 2S AD AS",
       "QS QH QD QC 6H 9S 8D 7C 4C 2D", 25, false, 7, 30, 23, false},
      {"the same, Oklahoma spades", "9H 8H 7H KS KD KC 3C 2S AD AS",
       "QS QH QD QC 6H 9S 8D 7C 4C 2D", 25, true, 7, 30, 46, false},
      {"a win by 1", "9H 8H 7H KS KD KC QC JC TC AS", "QS QH QD 7C 6C 5C 4D 3D 2D 2S", 25, false, 1,
       2, 1, false},
      {"equal counts undercut for exactly the bonus", "9H 8H 7H KS KD KC QC JC TC 4S",
       "QS QH QD 7C 6C 5C 4D 3D 2D 4H", 25, false, 4, 4, 25, true},
      {"equal counts, bonus 10", "9H 8H 7H KS KD KC QC JC TC 4S", "QS QH QD 7C 6C 5C 4D 3D 2D 4H",
       10, false, 4, 4, 10, true},
      {"equal counts, bonus 25 doubled", "9H 8H 7H KS KD KC QC JC TC 4S",
       "QS QH QD 7C 6C 5C 4D 3D 2D 4H", 25, true, 4, 4, 50, true},
      {"equal counts, bonus 10 doubled", "9H 8H 7H KS KD KC QC JC TC 4S",
       "QS QH QD 7C 6C 5C 4D 3D 2D 4H", 10, true, 4, 4, 20, true},
      {"6 against 4: the difference plus the bonus", "9H 8H 7H KS KD KC QC JC TC 6S",
       "QS QH QD 7C 6C 5C 4D 3D 2D 4H", 10, false, 6, 4, 12, true},
      {"a defender without deadwood", "9H 8H 7H KS KD KC QC JC TC 6S",
       "QS QH QD 7C 6C 5C 4D 3D 2D AD", 25, false, 6, 0, 31, true},
      {"a lay-off turns a win into an undercut", "9H 8H 7H KS KD KC QC JC TC 5S",
       "QS QH QD 7C 6C 5C 4D 3D 2D TH", 25, false, 5, 0, 30, true},
  };
  for (const ScoreCase& c : cases) {
    // settleKnock takes only the two hands as arguments, so these globals must be in place before
    // the call.
    undercutBonus = c.bonus;
    oklahoma = c.oklahomaSpades;
    upcardSuit = c.oklahomaSpades ? spades : 0;
    const KnockResult result = settleKnock(arranged(c.knocker), arranged(c.defender));
    EXPECT_EQ(result.knockerDeadwood, c.kd) << c.shows;
    // The result carries the defender's hand after the lay-off, so the failure text can show which
    // tags led to a wrong count.
    EXPECT_EQ(result.defenderDeadwood, c.dd)
        << c.shows << ": " << textOf(result.defender, 10) << " " << tagsOf(result.defender, 10);
    EXPECT_EQ(result.points, c.points) << c.shows;
    EXPECT_EQ(result.undercut, c.undercut) << c.shows;
  }
}

// The same 7 against 30 is settled four times. It pays 46 where the option is on and the upcard is
// a spade; if either condition is missing it stays at 23.
TEST_F(Settlement, OnlyASpadeTurnedUpUnderOklahomaDoubles) {
  const struct {
    bool oklahoma;
    int upcardSuit;
    int points;
  } cases[] = {{true, spades, 46}, {true, hearts, 23}, {true, 0, 23}, {false, spades, 23}};
  const Hand knocker = arranged("9H 8H 7H KS KD KC 3C 2S AD AS");
  const Hand defender = arranged("QS QH QD QC 6H 9S 8D 7C 4C 2D");
  for (const auto& c : cases) {
    oklahoma = c.oklahoma;
    upcardSuit = c.upcardSuit;
    EXPECT_EQ(settleKnock(knocker, defender).points, c.points)
        << "oklahoma " << c.oklahoma << " upcard suit " << c.upcardSuit;
  }
}

// ginPoints gets the loser's hand alone, so nothing can be laid off against a gin. 9D 8S 4H 2D
// make 23; a bonus of 20 gives 43, and doubling includes the bonus: 86.
TEST_F(Settlement, GinScoresTheLosersDeadwoodAsArrangedPlusTheBonus) {
  const struct {
    const char* shows;
    const char* loser;
    int bonus;
    bool oklahomaSpades;
    int points;
  } cases[] = {
      {"23 points, bonus 20", "QS QH QD 7C 6C 5C 9D 8S 4H 2D", 20, false, 43},
      {"23 points, bonus 25", "QS QH QD 7C 6C 5C 9D 8S 4H 2D", 25, false, 48},
      {"23 points, bonus 20 doubled", "QS QH QD 7C 6C 5C 9D 8S 4H 2D", 20, true, 86},
      {"23 points, bonus 25 doubled", "QS QH QD 7C 6C 5C 9D 8S 4H 2D", 25, true, 96},
      {"all melds but one card", "QS QH QD 7C 6C 5C 4D 3D 2D 9H", 25, false, 34},
      {"no deadwood at all", "QS QH QD 7C 6C 5C 4D 3D 2D AD", 20, false, 20},
  };
  for (const auto& c : cases) {
    ginBonus = c.bonus;
    oklahoma = c.oklahomaSpades;
    upcardSuit = c.oklahomaSpades ? spades : 0;
    EXPECT_EQ(ginPoints(arranged(c.loser)), c.points) << c.shows;
  }
}

// In the first hand QC 5C 4D 2S give 10+5+4+2 = 21, and the empty slot 10 adds nothing.
TEST_F(Settlement, DeadwoodCountsOnlyUntaggedCardsOfSlotsOneToTen) {
  // Laid-off cards (tag 2) do not count, nor does a card left in slot 11.
  EXPECT_EQ(unmatchedPoints(taggedHand("KS KD KC 9H 8H QC 5C 4D 2S -- AS", "33322000000")), 21);
  EXPECT_EQ(unmatchedPoints(taggedHand("KS QS JS TS 9S 8S 7S 6S 5S 4S", "1111111111")), 0);
  // A hand may be shorter than ten cards: the unused slots add nothing, and tag 4 keeps the kings
  // out of the count.
  EXPECT_EQ(unmatchedPoints(taggedHand("KS KD KC KH 9H", "44440")), 9);
}

}  // namespace

/*
 * Checks the pro level's three choices, taking the pile card, the discard and the knock, first on
 * ProView values built from card text and then on views that proView makes from the table's own
 * state. The early tests walk through cases that give a choice its view directly. The later ones
 * work on the table: a computer's turn has to leave its trace in the player's view, and tables
 * that differ in their hidden cards have to give the same choices. The last one runs the player's
 * turn at both levels and compares the hint bar's place with what proDiscard returns.
 */
#include "play/pro_player.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cards/card_notation.h"
#include "play/computer_fixture.h"
#include "play/computer_turn.h"
#include "play/discard_choice.h"
#include "play/take_or_draw.h"
#include "play/unmatched.h"
#include "settings/settings.h"

namespace {

using notation::cardFrom;
using notation::cardsFrom;
using notation::handFrom;
using notation::textOf;

using ProPlayer = ComputerTest;

// Each card becomes one bit, so order and repeats are lost and text without cards gives 0. That is
// why viewOf takes the pile's top from the card list and not from the set.
CardSet setOf(const std::string& cards) {
  CardSet set = 0;
  for (const Card& card : cardsFrom(cards)) set |= cardBit(card);
  return set;
}

// The view of a side holding `own`, with the pile given bottom first.
ProView viewOf(const std::string& own, const std::string& pile, const std::string& held = "",
               int stockLeft = 25, int limit = 10) {
  ProView view;
  view.own = setOf(own);
  view.pile = setOf(pile);
  const std::vector<Card> pileCards = cardsFrom(pile);
  // With the pile "TD 5H" the top is 5H, while view.pile holds both cards. For an empty pile the
  // top keeps ProView's default, as back() on an empty vector is undefined.
  if (!pileCards.empty()) view.top = pileCards.back();
  view.opponentHeld = setOf(held);
  view.stockLeft = stockLeft;
  view.knockLimit = limit;
  return view;
}

Hand arranged(const std::string& cards) { return computerArranged(cards); }

TEST_F(ProPlayer, TakesThePileCardThatBuildsAndDrawsOtherwise) {
  struct Case {
    const char* shows;
    const char* hand;
    const char* pile;
    bool takes;
  };
  const Case cases[] = {
      {"a third five makes a set", "KH QH JH 9S 5S 5D 8C 4C 3D 2C", "TD 5H", true},
      {"the ten makes a run with the jack and nine", "JC 9C 6H 6S 6D KD 8S 4H 3S 2D", "TC", true},
      {"a lone king is no use", "9H 8H 7H 5S 5H 5D QC 4C 3D 2C", "KS", false},
      {"an empty pile: the stock", "9H 8H 7H 5S 5H 5D QC 4C 3D 2C", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    EXPECT_EQ(proTakesPile(viewOf(c.hand, c.pile)), c.takes);
  }
}

TEST_F(ProPlayer, DiscardsDeadwoodThatServesNobodyAndKeepsTheTakenCard) {
  struct Case {
    const char* shows;
    const char* hand;  // eleven cards
    const char* pile;
    const char* held;  // taken by the other side
    const char* kept;
    const char* discarded;
    const char* passed = "";  // discarded or left on the pile by the other side
  };
  // KD and QS both count ten, so points alone do not settle which goes. KD stays when it is the
  // card just taken, or when the other side holds KH and KC and would get a set from it. A QC
  // among the passed cards tips the last case to QS. "--" as the kept card means none was taken.
  const Case cases[] = {
      {"the lone king goes, the melds stay", "9H 8H 7H 5S 5H 5D 4C 3C KD 2S AD", "TS", "", "--",
       "KD"},
      {"the taken king stays: the next worst goes", "9H 8H 7H 5S 5H 5D 4C 3C KD QS AD", "TS", "",
       "KD", "QS"},
      {"a king the other side can use stays for now", "9H 8H 7H 5S 5H 5D 4C 3C KD QS AD", "TS",
       "KH KC", "--", "QS"},
      {"all melded after the discard: gin", "9H 8H 7H 5S 5H 5D 4C 3C 2C KD AD", "TS", "", "--",
       "KD"},
      {"a queen like one the other side threw goes before the king",
       "9H 8H 7H 5S 5H 5D 4C 3C KD QS AD", "QC TS", "", "--", "QS", "QC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    ProView view = viewOf(c.hand, c.pile, c.held);
    view.opponentPassed = setOf(c.passed);
    EXPECT_EQ(textOf(proDiscard(view, cardFrom(c.kept))), c.discarded);
  }
}

TEST_F(ProPlayer, KnocksOnlyWithinTheKnockLimit) {
  struct Case {
    const char* shows;
    const char* hand;
    int limit, stockLeft;
    bool knocks;
  };
  // The loose cards are what counts: 2C, 9D and 2D beside two melds make 13, over the limit of 10.
  // The last two hands are the same nine points, so the stock, 28 cards against 4, is what turns
  // the knock into a wait.
  const Case cases[] = {
      {"three points early: a knock", "9H 8H 7H 5S 5H 5D 4C 3C 2C 3D", 10, 28, true},
      {"Oklahoma's limit of two keeps three points in", "9H 8H 7H 5S 5H 5D 4C 3C 2C 3D", 2, 28,
       false},
      {"KNOCKING: NO, a limit of 0, keeps even one point in", "9H 8H 7H 5S 5H 5D 4C 3C 2C AD", 0,
       28, false},
      {"thirteen points is over the limit", "9H 8H 7H 6H 5S 5D 5C 2C 9D 2D", 10, 28, false},
      {"nine points early: a knock", "9H 8H 7H 5S 5H 5D 4C 3C 2C 9D", 10, 28, true},
      {"nine points late: the other side has bettered its hand", "9H 8H 7H 5S 5H 5D 4C 3C 2C 9D",
       10, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    const ProView view = viewOf(c.hand, "KS", "", c.stockLeft, c.limit);
    EXPECT_EQ(proKnocks(view, arranged(c.hand)), c.knocks);
  }
}

TEST_F(ProPlayer, TheViewHoldsWhatTheOtherSidePassedOn) {
  computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QC 4D 2S");
  setPile("AC");
  leaveInStock("6H", 30);
  knockLimit = 10;
  computerTurn();  // draws, leaving AC, and throws 4D
  EXPECT_EQ(proView(playerHand, true).opponentPassed, setOf("AC 4D"));
  // The second argument picks the side that looks. The player has not moved yet, so the computer's
  // view of what the player passed on is still empty.
  EXPECT_EQ(proView(computerHand, false).opponentPassed, 0u);
  resetHandState();
  EXPECT_EQ(proView(playerHand, true).opponentPassed, 0u);
}

// The cards the player might hold: those it took from the pile, the rest from the cards
// the computer cannot see.
Hand hiddenPlayerHand(const std::string& taken, CardSet unseen, std::mt19937& chance) {
  Hand hand = handFrom(taken);
  // The first free slot: hands count from 1, so one taken card leaves the filling to start at 2.
  int slot = int(cardsFrom(taken).size()) + 1;
  std::vector<Card> pool;
  // This undoes cardBit: four bits to a rank, suits from hearts on. Bit 0 is the ace of hearts and
  // bit 51 gives rank 13. The two have to keep the same layout.
  for (int bit = 0; bit < 52; ++bit) {
    if ((unseen >> bit) & 1) pool.push_back(Card{bit / 4 + 1, bit % 4 + hearts, 0});
  }
  std::shuffle(pool.begin(), pool.end(), chance);
  // The pool has to hold enough cards to reach slot 10, as i is not checked against its size, and
  // must leave out the taken cards or one card would be held twice.
  for (std::size_t i = 0; slot <= 10; ++i) hand[slot++] = pool[i];
  return hand;
}

struct Choices {
  bool takes;
  std::string discarded;
  bool knocks;
  bool operator==(const Choices&) const = default;
};

// The computer's pick, its discard of the eleven and its knock with the ten it keeps.
Choices proChoices(const std::string& hand, const std::string& drawn) {
  proGame = true;
  computerHand = handFrom(hand);
  arrangeHand(computerHand);
  const bool takes = proTakesPile(proView(computerHand, false));
  // The drawn card goes in whatever the pick was, so the discard is judged on the same eleven
  // cards in each variant.
  computerHand[11] = cardFrom(drawn);
  const int k = chooseDiscard(computerHand);
  const std::string discarded = textOf(computerHand[k]);
  computerHand[k] = Card{};
  // The drawn card can change the melds, so the ten are arranged again before the knock is judged:
  // 2C joins 4C and 3C into a run that the first arrangement could not have.
  arrangeHand(computerHand);
  return {takes, discarded, proKnocks(proView(computerHand, false), computerHand)};
}

TEST_F(ProPlayer, ChoicesAreTheSameWhateverTheHiddenCardsAre) {
  struct Case {
    const char* hand;
    const char* drawn;
    const char* pile;
    const char* playerTook;  // still in the player's hand
    int dealt;
  };
  const Case cases[] = {
      {"9H 8H 7H 5S 5H 5D QC 4C 3D 2C", "KS", "TD 6C JH", "", 24},
      {"KH QH JH 9S 5S 5D 8C 4C 3D 2C", "3C", "TD 5H", "6D", 30},
      {"9H 8H 7H 5S 5H 5D 4C 3C AD 2S", "2C", "KS TC 9C QD", "JC QC", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    std::vector<Choices> seen;
    // One generator serves all six variants, so each goes on from where the last one stopped and
    // gets other hidden cards, while the fixed seed makes a run repeatable.
    std::mt19937 chance(5);
    for (int variant = 0; variant < 6; ++variant) {
      freshStart();
      setPile(c.pile);
      for (const Card& card : cardsFrom(c.playerTook)) notePileTake(playerTakes, card);
      // The drawn card counts as seen here, so the hidden hand cannot be given the card the
      // computer is about to hold.
      const ProView view = viewOf(std::string(c.hand) + " " + c.drawn, c.pile, c.playerTook);
      playerHand = hiddenPlayerHand(c.playerTook, unseenCards(view), chance);
      arrangeHand(playerHand);
      // The stock's cards are whatever the player does not hold.
      for (auto& rank : dealtCards)
        for (int& flag : rank) flag = int(chance() % 2);
      // The number of cards out is open to both sides, so it stays fixed while the flags behind it
      // are random and need not add up to it.
      dealtCount = c.dealt;
      seen.push_back(proChoices(c.hand, c.drawn));
    }
    for (const Choices& choices : seen) EXPECT_TRUE(choices == seen.front());
  }
}

// The hint bar's x for the card of the player's hand, or the drawn card's.
int hintXFor(const Card& card) {
  // The drawn card is not in the player's ten slots, so its search ends above 10 and gives 260.
  // Slot 1 gives 0 and slot 10 gives 576.
  const int slot = firstSlotHolding(playerHand, card);
  return slot <= 10 ? 64 * (slot - 1) : 260;
}

// Tables where the two levels choose apart.
TEST_F(ProPlayer, HintsAtProShowProsChoice) {
  struct Case {
    const char* hand;
    const char* drawn;
    const char* pile;
    bool proTakes, normalTakes;
  };
  const Case cases[] = {
      {"JH JD JC TS 8D 8C 7S 5C 3S 2C", "TD", "JS 3D AH", true, false},
      {"6H 5H 4H KS QS TH 9H 8S 3C AH", "5C", "KH 2D 3D", true, false},
      {"KH QH JH KC TC 8D 7D 3H 2S AH", "QC", "3D AS 6C", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    int hints[2];
    // Pro runs second, so the hand used after the loop is the one arranged in the pro pass, and
    // hints[1] is pro's.
    for (bool pro : {false, true}) {
      freshStart();
      setPile(c.pile);
      playerHand = handFrom(c.hand);
      arrangeHand(playerHand);
      proGame = pro;
      takeOrDraw(playerHand);
      // A full mark is 29 pixels wide and 2 rows high, 58 white pixels. Exactly one of pile and
      // stock may carry it.
      const bool pileMarked = countPixels(240, 59, 268, 60, white) == 58;
      const bool stockMarked = countPixels(280, 59, 308, 60, white) == 58;
      EXPECT_EQ(pileMarked, pro ? c.proTakes : c.normalTakes);
      EXPECT_NE(pileMarked, stockMarked);
      drawnCard = cardFrom(c.drawn);
      fromStock = true;
      chooseDiscard(playerHand);
      hints[pro] = hintX;
    }
    Hand eleven = playerHand;
    eleven[11] = drawnCard;
    EXPECT_EQ(hints[1], hintXFor(proDiscard(proView(eleven, true), Card{})));
    EXPECT_NE(hints[1], hints[0]);
  }
}

}  // namespace

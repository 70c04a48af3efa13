#include "play/discard_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/card_notation.h"
#include "play/computer_fixture.h"
#include "play/player_turn.h"
#include "settings/settings.h"
#include "support/headless.h"

namespace {

using notation::cardFrom;
using notation::handFrom;
using notation::textOf;

using DiscardChoice = ComputerTest;

struct DiscardCase {
  const char* shows;
  const char* hand;  // the computer's eleven cards
  const char* pile;
  const char* discarded;
};

// The card the computer throws from these eleven cards, sorted by rank, EASY GAME off.
std::string discardedFrom(const DiscardCase& c) {
  computerHand = handFrom(c.hand);
  setPile(c.pile);
  const int k = chooseDiscard(computerHand);
  if (k < 1 || k > 11) return "slot " + std::to_string(k);
  return textOf(computerHand[k]);
}

TEST_F(DiscardChoice, FullStrategyKeepsLiveCardsAndThrowsDeadOnes) {
  const DiscardCase cases[] = {
      {"the pair of kings is dead", "9H 8H 7H 5S 5H 5D KC KD JS 4C 2D", "KH KS", "KC"},
      {"a live pair of kings stays", "9H 8H 7H 5S 5H 5D KC KD JS 4C 2D", "3H", "JS"},
      {"three kings accounted for keep the pair", "9H 8H 7H 5S 5H 5D KC KD JS 4C 2D", "KS", "JS"},
      {"an open queen-jack sequence stays", "9H 8H 7H 5S 5H 5D QC JC 9S 4C 2D", "3C", "9S"},
      {"the sequence is closed at both ends", "9H 8H 7H 5S 5H 5D QC JC 9S 4C 2D", "3C KC TC", "QC"},
      {"one end closed keeps it open", "9H 8H 7H 5S 5H 5D QC JC 9S 4C 2D", "3C KC", "9S"},
      {"both pairs are live; 4D has no partner left", "KH QH JH TH 8S 8D 6C 6S 4D 3C 2H", "AC 5D",
       "4D"},
      {"a king on a queen needs only the jack gone", "9H 8H 7H 5S 5H 5D KC QC 9S 4C 2D", "JC",
       "KC"},
      {"a card of a spare run card's rank stays for a set", "KH QH JH TH 9H 5S 5H 5D 9C 8S 2D", "",
       "8S"},
      {"all melded: the run of five gives up its king", "KH QH JH TH 9H 5S 5H 5D 3S 3D 3C", "",
       "KH"},
      {"all melded: a card of the set of four goes", "KH QH JH TH 7S 7H 7D 7C 4S 4D 4C", "", "7S"},
      {"slot 11 is the only deadwood", "KH QH JH 7S 7H 7D 7C 4S 4D 4C 2H", "", "2H"},
      {"a king stays for the top card of a run of four", "KH QH JH TH 5S 5H 5D KC 9S 4C 2D", "",
       "9S"},
      {"a run card above is no pair: 5C stays for the run's lowest card",
       "8H 7H 6H 5H QS QD QC 5C 3S 2D AC", "5S 5D", "3S"},
      {"a neighbour in a set of four leaves the sequence open", "8S 8H 8D 8C KH QH JH 9S 5C 3D 2C",
       "TS", "5C"},
      {"all melded: the search passes a run of three", "9H 8H 7H QS QD QC 7S 6S 5S 4S 3S", "",
       "7S"},
  };
  for (const DiscardCase& c : cases) EXPECT_EQ(discardedFrom(c), c.discarded) << c.shows;
}

TEST_F(DiscardChoice, ResultIsTheSlotOfTheComputersHand) {
  // Arranged, the copy puts 2H last; the hand as passed holds it in slot 4.
  computerHand = handFrom("KH QH JH 2H 7S 7H 7D 7C 4S 4D 4C");
  EXPECT_EQ(chooseDiscard(computerHand), 4);
  EXPECT_EQ(textOf(computerHand), "KH QH JH 2H 7S 7H 7D 7C 4S 4D 4C") << "the hand is not changed";
  EXPECT_EQ(discardCount, 0);
  // The chosen card lies in slot 11 of the hand as passed.
  computerHand = handFrom("KH QH JH 7S 7H 7D 7C 4S 4D 4C 2H");
  EXPECT_EQ(chooseDiscard(computerHand), 11);
}

TEST_F(DiscardChoice, EasyGameThrowsTheFirstDeadwoodOfTheArrangement) {
  const struct {
    const char* shows;
    bool sortByRank;
    char ownerMarkBefore;
    const char* discarded;
  } cases[] = {
      {"sorted by rank: the highest deadwood card", true, 'C', "KC"},
      {"by suit, arranged under P: the first spade", false, 'C', "JS"},
      {"by suit, arranged under C: the deadwood stays in rank order", false, 'P', "KC"},
  };
  for (const auto& c : cases) {
    easyGame = true;
    sortByRank = c.sortByRank;
    ownerMark = c.ownerMarkBefore;
    // With KH and KS on the pile the full strategy would throw KC as well; 2D is safe.
    EXPECT_EQ(discardedFrom({"", "9H 8H 7H 5S 5H 5D KC KD JS 4C 2D", "3C", ""}), c.discarded)
        << c.shows;
  }
}

TEST_F(DiscardChoice, ArrangesOnceSortedByRankAndTwiceBySuit) {
  for (bool byRank : {true, false}) {
    sortByRank = byRank;
    for (char before : {'P', 'C'}) {
      ownerMark = before;
      computerHand = handFrom("9H 8H 7H 5S 5H 5D KC KD JS 4C 2D");
      chooseDiscard(computerHand);
      const char flippedOnce = before == 'P' ? 'C' : 'P';
      EXPECT_EQ(ownerMark, byRank ? flippedOnce : before) << "by rank " << byRank << ", " << before;
    }
  }
}

TEST_F(DiscardChoice, HintModeTurnsEasyGameOffAndStaysSetOnlyWhenSortedByRank) {
  for (bool byRank : {true, false}) {
    easyGame = true;
    sortByRank = byRank;
    hintMode = true;
    ownerMark = 'C';
    // The full strategy keeps the live kings and throws JS; EASY GAME would throw KC.
    EXPECT_EQ(discardedFrom({"", "9H 8H 7H 5S 5H 5D KC KD JS 4C 2D", "3C", ""}), "JS")
        << "by rank " << byRank;
    EXPECT_EQ(hintMode, byRank);
  }
}

// Nothing passes both tests: the first expendable card is 8S, of the drawn card's rank.
constexpr const char* tiedHand = "KH QH JH TH 9H 9D 8S 7S 3C 3D";
constexpr const char* tiedPile = "8H 8C";

TEST_F(DiscardChoice, TieRuleRecommendsTheDrawnCardOverAnEqualRankedOne) {
  const struct {
    const char* shows;
    bool arranged;  // the player's hand carries the tags of its arrangement
    int hintX;
  } cases[] = {
      {"deadwood not lowered: the drawn 8D", true, 260},
      {"untagged, the hand counted more before: 8S in slot 7", false, 384},
  };
  for (const auto& c : cases) {
    if (c.arranged) {
      setPlayerHand(tiedHand);
    } else {
      playerHand = handFrom(tiedHand);
    }
    setPile(tiedPile);
    drawnCard = cardFrom("8D");
    hintMode = true;
    const Hand before = playerHand;
    EXPECT_EQ(chooseDiscard(playerHand), 0);
    EXPECT_EQ(hintX, c.hintX) << c.shows;
    EXPECT_EQ(textOf(playerHand), textOf(before)) << "the hint changes no hand";
    EXPECT_EQ(notation::tagsOf(playerHand), notation::tagsOf(before));
    EXPECT_EQ(pileText(), tiedPile);
  }
}

TEST_F(DiscardChoice, TieRuleAlsoMovesTheFallbackToTheFirstDeadwood) {
  // Every deadwood card is one of a live pair: none is expendable, so the choice falls
  // back to the first deadwood card, 8S, and the tie rule moves it to the drawn 8D.
  setPlayerHand("KH QH JH TH 6S 6H 6C 8S 3C 3D");
  drawnCard = cardFrom("8D");
  hintMode = true;
  EXPECT_EQ(chooseDiscard(playerHand), 0);
  EXPECT_EQ(hintX, 260);
  // The deadwood lowered by the arrangement keeps the first deadwood card, 8S in slot 8.
  setPlayerHand("KH QH JH TH 6S 6H 6C 8S 3C 3D");
  drawnCard = cardFrom("8D");
  for (int slot = 8; slot <= 10; ++slot) playerHand[slot].meldTag = deadwoodTag;
  playerHand[5].meldTag = playerHand[6].meldTag = playerHand[7].meldTag = deadwoodTag;
  EXPECT_EQ(chooseDiscard(playerHand), 0);
  EXPECT_EQ(hintX, 448);
}

TEST_F(DiscardChoice, TieRuleMovesTheComputersChoiceOnlyToThePlayersDrawnCard) {
  const struct {
    const char* drawn;
    const char* discarded;
  } cases[] = {
      {"8D", "8D"},  // the computer holds the player's last drawn card
      {"8H", "8S"},  // the drawn card lies on the pile
      {"--", "8S"},
  };
  for (const auto& c : cases) {
    drawnCard = cardFrom(c.drawn);
    computerHand = computerArranged(tiedHand);
    computerHand[11] = cardFrom("8D");
    setPile(tiedPile);
    const int k = chooseDiscard(computerHand);
    EXPECT_EQ(textOf(computerHand[k]), c.discarded) << "drawn " << c.drawn;
  }
}

// One character a column of a screen row: '.' background, 'f' frame colour, 'w' white.
std::string rowText(int row) {
  std::string text;
  for (int x = 0; x < screenWidth; ++x) text += ".hfw"[screenPixel(x, row)];
  return text;
}

// A row on a screen filled with the frame colour, after a black bar and a white bar.
std::string markedRow(int black1, int black2, int white1, int white2) {
  std::string text(screenWidth, 'f');
  for (int x = black1; x <= black2; ++x) text[std::size_t(x)] = '.';
  for (int x = white1; x <= white2; ++x) text[std::size_t(x)] = 'w';
  return text;
}

TEST_F(DiscardChoice, HintMarksTheCardWithAWhiteBarAfterAnErasingBlackOne) {
  const struct {
    const char* shows;
    const char* hand;
    const char* drawn;
    int hintX;
    int row;  // the first of the mark's two rows
    int black1, black2, white1, white2;
  } cases[] = {
      {"the drawn card, over its place", "KH QH JH 7S 7H 7D 4S 4D 4C 2H", "9C", 260, 59, 127, 161,
       130, 158},
      {"slot 10, at the right edge", "KH QH JH 7S 7H 7D 4S 4D 4C 9C", "2H", 576, 121, 285, 319, 288,
       316},
      {"slot 1: the black bar starts at -3, clipped", "KC QD JS 9H 8D 7C 6S 5D 3S AH", "2C", 0, 121,
       0, 31, 0, 28},
  };
  for (const auto& c : cases) {
    setPlayerHand(c.hand);
    drawnCard = cardFrom(c.drawn);
    hintMode = true;
    setfillstyle(1, frameColour);
    bar(0, 0, 319, 199);
    const Hand before = playerHand;
    chooseDiscard(playerHand);
    EXPECT_EQ(hintX, c.hintX) << c.shows;
    const std::string marked = markedRow(c.black1, c.black2, c.white1, c.white2);
    EXPECT_EQ(rowText(c.row), marked) << c.shows;
    EXPECT_EQ(rowText(c.row + 1), marked) << c.shows;
    EXPECT_EQ(countPixels(0, 0, 319, 199, frameColour), 320 * 200 - 2 * (c.black2 - c.black1 + 1))
        << c.shows << ": nothing else is drawn";
    EXPECT_EQ(textOf(playerHand), textOf(before));
    EXPECT_TRUE(hintMode);
  }
}

}  // namespace

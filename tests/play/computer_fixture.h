// Test support for the computer player: hands and the pile in card notation.
#pragma once

#include <string>
#include <vector>

#include "cards/card_notation.h"
#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/source/script.h"
#include "support/script_run.h"
#include "table/layout.h"
#include "table/table_fixture.h"

// The pile, bottom card first.
inline void setPile(const std::string& cards) {
  discardPile = DiscardPile{};
  const std::vector<Card> pile = notation::cardsFrom(cards);
  discardCount = int(pile.size());
  for (int entry = 1; entry <= discardCount; ++entry) discardPile[entry] = pile[entry - 1];
}

inline std::string pileText() {
  std::string text;
  for (int entry = 1; entry <= discardCount; ++entry) {
    if (entry > 1) text += ' ';
    text += notation::textOf(discardPile[entry]);
  }
  return text;
}

// Arranged as the computer's hand after its last discard.
inline Hand computerArranged(const std::string& cards) {
  Hand hand = notation::handFrom(cards);
  const char mark = ownerMark;
  arrangeHand(hand);
  ownerMark = mark;
  return hand;
}

// Arranged as the player's hand (deadwood grouped by suit unless sorted by rank).
inline void setPlayerHand(const std::string& cards) {
  playerHand = notation::handFrom(cards);
  arrangeHand(playerHand);
}

// Every card but the one given has left the stock, which has given out `dealt` cards.
inline void leaveInStock(const std::string& card, int dealt) {
  for (auto& rank : dealtCards) {
    for (int& flag : rank) flag = 1;
  }
  const Card left = notation::cardFrom(card);
  dealtCards[left.rank][left.suit] = 0;
  dealtCount = dealt;
}

// Runs the script's steps in this process; the clock is virtual while they run.
inline void startSteps(const std::string& text) { startScript(scriptSteps(text)); }

using ComputerTest = TableTest;

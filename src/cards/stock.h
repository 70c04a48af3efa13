// The stock: the 52 cards with a flag each that says whether the card has left it.
#pragma once

#include "cards/cards.h"

// [rank 1..13][suit 3..6]: 1 when the card has left the stock in this hand, else 0.
// Index 0 of the ranks and 0..2 of the suits are not used.
inline int dealtCards[14][7] = {};
inline int dealtCount = 0;  // cards that have left the stock in this hand, 0..51

// Set by the table and the settlement: the stock counter (called with dealtCount,
// 21..50) and the end of the hand when the 51st card has left the stock.
inline void (*stockCountChanged)(int dealt) = nullptr;
inline void (*stockExhausted)() = nullptr;

// Visits the stock's values: visit(value, start, low, high), start as resetStock leaves it.
template <class Visit>
void visitStockState(Visit&& visit) {
  for (auto& ranks : dealtCards) {
    for (int& flag : ranks) visit(flag, 0, 0, 1);
  }
  visit(dealtCount, 0, 0, 51);
}

// Puts all 52 cards back into the stock.
void resetStock();
// resetStock, and re-seeds the random generator: the stock of a new hand.
void newDeck();

// Takes a random card out of the stock. The 51st card ends the hand instead:
// stockExhausted runs, returnToTitle is set and an empty card is returned.
Card drawFromStock();

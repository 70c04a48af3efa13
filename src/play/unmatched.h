// Counts and searches over a hand's slots: its untagged cards (deadwood) and their
// points over the ten cards a hand keeps (slots 1..10), and where a card lies.
#pragma once

#include "cards/cards.h"

inline int unmatchedCount(const Hand& hand) {
  int count = 0;
  for (int slot = 1; slot <= 10; ++slot) count += hand[slot].meldTag == deadwoodTag;
  return count;
}

// The deadwood of a settlement: laid-off cards (tag 2) do not count either.
inline int unmatchedPoints(const Hand& hand) {
  int points = 0;
  for (int slot = 1; slot <= 10; ++slot) {
    if (hand[slot].meldTag == deadwoodTag) points += cardPoints(hand[slot].rank);
  }
  return points;
}

// The first slot in 1..last whose card is deadwood (tag 0), or last + 1 when none is.
inline int firstDeadwoodSlot(const Hand& hand, int last) {
  for (int slot = 1; slot <= last; ++slot) {
    if (hand[slot].meldTag == deadwoodTag) return slot;
  }
  return last + 1;
}

// The hand is the player's when its slot 1 holds slot 1 of playerHand.
inline bool isPlayersHand(const Hand& hand) { return sameCard(hand[1], playerHand[1]); }

// The first slot in 1..10 holding the card (rank and suit), or 11 when none does.
inline int firstSlotHolding(const Hand& hand, const Card& card) {
  for (int slot = 1; slot <= 10; ++slot) {
    if (sameCard(hand[slot], card)) return slot;
  }
  return 11;
}

// The PRO computer: its pick, discard and knock from what a player sees of the table.
#pragma once

#include <cstdint>

#include "cards/cards.h"

// A set of cards, one bit per card: bit 4 (rank - 1) + (suit - hearts).
using CardSet = std::uint64_t;

CardSet cardBit(const Card& card);

// What one side sees: its own cards (ten, eleven once it drew), the pile, every card the other side
// took from the pile and still holds as far as the table shows, and the stock's count.
struct ProView {
  CardSet own = 0;
  CardSet pile = 0;
  Card top;  // the pile's top card; rank 0 when the pile is empty
  CardSet opponentHeld = 0;
  CardSet opponentPassed = 0;  // its discards and the pile cards it left for the stock
  int stockLeft = 0;           // draws left before the stock runs out
  int knockLimit = 0;
};

// The cards the side cannot see: in the stock or in the other side's hand.
CardSet unseenCards(const ProView& view);

// The pile's top card rather than a card from the stock.
bool proTakesPile(const ProView& view);
// The card to discard of its eleven. `kept` is a card taken from the pile on this turn,
// which stays (rank 0 for none).
Card proDiscard(const ProView& view, const Card& kept);
// Knocks with the hand as the game arranged it, within the knock limit, when the
// settlement against likely hands of the other side brings enough.
bool proKnocks(const ProView& view, const Hand& arranged);

// The view of the side that holds the hand, the player's or the computer's.
ProView proView(const Hand& hand, bool players);

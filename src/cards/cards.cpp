/*
 * Looks up cards in a hand, resets the per-hand and per-match state and records what each side
 * takes or passes; both resets go through the visit templates, so a value listed there is reset
 * too.
 */
#include "cards/cards.h"

#include "settings/settings.h"

int cardPoints(int rank) { return rank > 10 ? 10 : rank; }

Card slotCard(const Hand& hand, int slot) {
  // Negative values differ from an empty slot's zeros, so no real suit or rank matches.
  if (slot < 1 || slot > 11) return Card{-1, -1, -1};
  return hand[slot];
}

bool holds(const Hand& hand, int slot, int suit, int rank) {
  const Card card = slotCard(hand, slot);
  return card.suit == suit && card.rank == rank;
}

void resetHandState() {
  visitHandState([](auto& value, auto start, auto, auto) { value = start; });
}

void notePileTake(PileTakes& takes, const Card& card) {
  // A full list drops the card, but the turn of the take is still noted.
  if (takes.count < int(takes.cards.size()))
    takes.cards[std::size_t(takes.count++)] = Card{card.rank, card.suit, 0};
  takes.lastTakeTurn = computerTurns;
}

void notePassed(PileTakes& takes, const Card& card) {
  if (takes.passedCount < int(takes.passed.size()))
    takes.passed[std::size_t(takes.passedCount++)] = Card{card.rank, card.suit, 0};
}

void notePileLeft(PileTakes& takes) {
  if (discardCount > 0) notePassed(takes, discardPile[discardCount]);
}

void resetMatchState() {
  visitMatchState([](auto& value, auto start, auto, auto) { value = start; });
}

bool scoreLimitReached() {
  return scoreLimit > 0 && (playerScore >= scoreLimit || computerScore >= scoreLimit);
}

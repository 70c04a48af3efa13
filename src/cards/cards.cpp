#include "cards/cards.h"

#include "settings/settings.h"

int cardPoints(int rank) { return rank > 10 ? 10 : rank; }

Card slotCard(const Hand& hand, int slot) {
  if (slot < 1 || slot > 11) return Card{-1, -1, -1};
  return hand[slot];
}

bool holds(const Hand& hand, int slot, int suit, int rank) {
  const Card card = slotCard(hand, slot);
  return card.suit == suit && card.rank == rank;
}

void resetHandState() {
  playerHand = computerHand = Hand{};
  discardPile = DiscardPile{};
  discardCount = 0;
  drawnCard = Card{};
  fromStock = false;
  knockLimit = 0;
  upcardSuit = 0;
  computerTurns = 0;
  playToGin = false;
  hintMode = false;
  returnToTitle = false;
  playerTakes = computerTakes = PileTakes{};
}

void notePileTake(PileTakes& takes, const Card& card) {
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
  playerScore = computerScore = 0;
  handNumber = 0;
  matchAverage = 0;
  finalPlayerScore = 0;
  highScorePlace = 0;
  quitRequested = false;
}

bool scoreLimitReached() {
  return scoreLimit > 0 && (playerScore >= scoreLimit || computerScore >= scoreLimit);
}

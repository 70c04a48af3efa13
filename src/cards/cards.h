// Cards, hands, the discard pile and the per-hand and per-match state.
#pragma once

#include <array>
#include <cstdint>

// Suit codes: the codes of the suit symbols in the PC character set.
inline constexpr int hearts = 3;
inline constexpr int diamonds = 4;
inline constexpr int clubs = 5;
inline constexpr int spades = 6;

// Meld tags; any tag of 3 or more marks a member of a set.
inline constexpr int deadwoodTag = 0;
inline constexpr int runTag = 1;
inline constexpr int laidOffTag = 2;
inline constexpr int setOfThreeTag = 3;
inline constexpr int setOfFourTag = 4;

// rank 1..13 (ace..king), suit 3..6; both 0 in an empty slot.
struct Card {
  int rank = 0;
  int suit = 0;
  int meldTag = 0;
};

// Same rank and suit; the tag does not count.
inline bool sameCard(const Card& a, const Card& b) { return a.rank == b.rank && a.suit == b.suit; }

// Eleven card slots numbered 1..11.
struct Hand {
  std::array<Card, 12> slots{};  // slots[0] is not used

  Card& operator[](int slot) { return slots[slot]; }
  const Card& operator[](int slot) const { return slots[slot]; }
};

// Thirty-two pile entries numbered 1..32, bottom to top; cards on the pile carry no tag.
struct DiscardPile {
  std::array<Card, 33> entries{};  // entries[0] is not used

  Card& operator[](int entry) { return entries[entry]; }
  const Card& operator[](int entry) const { return entries[entry]; }
};

// The card in a slot; a slot outside 1..11 holds no card: it matches no rank, suit or tag.
Card slotCard(const Hand& hand, int slot);
// The slot holds the card of that suit and rank.
bool holds(const Hand& hand, int slot, int suit, int rank);

// Deadwood value of a card: its rank, 10 for the court cards, 0 for an empty slot.
int cardPoints(int rank);

// The cards one side took from the pile in this hand, in order, which the other side saw,
// and the cards it passed on: its discards and the pile cards it left for the stock.
struct PileTakes {
  std::array<Card, 32> cards{};
  int count = 0;
  int lastTakeTurn = -1;  // computerTurns at the last take
  std::array<Card, 64> passed{};
  int passedCount = 0;
};

// Per-hand state: as resetHandState leaves it before every deal (the stock's own
// flags: newDeck).
inline Hand playerHand;
inline Hand computerHand;
inline DiscardPile discardPile;
inline int discardCount = 0;    // the top card is discardPile[discardCount]
inline Card drawnCard;          // the player's drawn or taken card, until discarded
inline bool fromStock = false;  // drawnCard came from the stock, not the pile
inline int knockLimit = 0;      // largest deadwood that may knock; 0 = gin only
inline int upcardSuit = 0;      // suit turned up at the deal, recorded under Oklahoma only
inline int computerTurns = 0;   // turns the computer has completed in this hand
inline bool playToGin = false;  // the player chose PLAY TO GIN in this hand
// Set while the computer's decision code works out a hint for the player; keeps the
// deadwood in rank order (melds.h). Set by a hint request, cleared when a discard phase
// begins.
inline bool hintMode = false;
inline bool returnToTitle = false;  // the hand (or the match) is over: ends the turn loop
inline PileTakes playerTakes;
inline PileTakes computerTakes;

// Visits every value of a lifetime's block: visit(value, start, low, high) with the
// value, what the block's reset puts there and the bounds a kept value stays within.
// The reset, the match log and the checkpoints' digest all go through these visits.
template <class Visit>
void visitCard(Visit&& visit, Card& card) {
  visit(card.rank, 0, 0, 13);
  visit(card.suit, 0, 0, spades);
  visit(card.meldTag, 0, 0, 11);
}

template <class Visit>
void visitHandState(Visit&& visit) {
  for (Hand* hand : {&playerHand, &computerHand}) {
    for (Card& card : hand->slots) visitCard(visit, card);
  }
  for (Card& card : discardPile.entries) visitCard(visit, card);
  visit(discardCount, 0, 0, 32);
  visitCard(visit, drawnCard);
  visit(fromStock, false, 0, 1);
  visit(knockLimit, 0, 0, 10);
  visit(upcardSuit, 0, 0, spades);
  visit(computerTurns, 0, 0, INT32_MAX);
  visit(playToGin, false, 0, 1);
  visit(hintMode, false, 0, 1);
  visit(returnToTitle, false, 0, 1);
  for (PileTakes* takes : {&playerTakes, &computerTakes}) {
    for (Card& card : takes->cards) visitCard(visit, card);
    visit(takes->count, 0, 0, 32);
    visit(takes->lastTakeTurn, -1, -1, INT32_MAX);
    for (Card& card : takes->passed) visitCard(visit, card);
    visit(takes->passedCount, 0, 0, 64);
  }
}

void resetHandState();
// Notes the card as taken from the pile on the computer's current turn count.
void notePileTake(PileTakes& takes, const Card& card);
// Notes a card the side discarded, or the pile's top card it left for a stock draw.
void notePassed(PileTakes& takes, const Card& card);
// Notes the pile's top card, if any, as left by a side that draws from the stock.
void notePileLeft(PileTakes& takes);

// Per-match state: as resetMatchState leaves it when a match begins.
inline int playerScore = 0;
inline int computerScore = 0;
inline int handNumber = 0;          // 0 before the first deal of a match
inline int matchAverage = 0;        // the player's rounded average per hand of the finished match
inline int finalPlayerScore = 0;    // the player's score when the match ended
inline int highScorePlace = 0;      // place in the high score list, 0 if none
inline bool quitRequested = false;  // a confirmed quit, or QUIT on the title screen

template <class Visit>
void visitMatchState(Visit&& visit) {
  visit(playerScore, 0, INT32_MIN, INT32_MAX);
  visit(computerScore, 0, INT32_MIN, INT32_MAX);
  visit(handNumber, 0, 0, INT32_MAX);
  visit(matchAverage, 0, INT32_MIN, INT32_MAX);
  visit(finalPlayerScore, 0, INT32_MIN, INT32_MAX);
  visit(highScorePlace, 0, 0, 20);
  visit(quitRequested, false, 0, 1);
}

void resetMatchState();

// A score has reached a score limit above 0.
bool scoreLimitReached();

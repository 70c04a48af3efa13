// The computer's turn: take or draw, discard, gin and the knock decision.
#pragma once

#include "cards/cards.h"

void computerTurn();
// With the computer's hand: takes the pile card or draws. With the player's hand
// (a copy): only marks the pick hint on the table.
void takeOrDraw(Hand hand);

// The pick decision, on a copy of the hand with the top pile card in slot 11, arranged
// once (which flips ownerMark for a hand that is not the player's).
struct PickDecision {
  Hand handCopy;
  int unmatchedBefore = 0;  // untagged slots 1..10 of the hand as passed
  int unmatchedAfter = 0;   // untagged slots 1..10 of the arranged copy
  bool takePile = false;    // the pile card lowers the count; a tie goes to the stock
};
PickDecision pickDecision(const Hand& hand);

// "COMPUTER TAKES YOUR DISCARD !!!" over the table until a key, a button or six clock
// seconds; the key that ends it is consumed.
void showTakeMessage();

// The range m of the knock draw random(m) for the deadwood on the computer's turn t.
int knockRange(int deadwood, int turns);
// The knock decision for the deadwood: within knockLimit, knockDraw = random(m), and
// the computer knocks when it is 1.
bool computerKnocks(int deadwood);
inline int knockDraw = 0;  // the last knock draw

// The computer's pick: the top pile card or a card from the stock, which is also the
// player's pick hint.
#pragma once

#include "cards/cards.h"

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

// Settling a hand: knock and undercut with lay-offs, gin, and the end of the hand.
#pragma once

#include "cards/cards.h"

// knocker: 1 the player, 2 the computer. Ends with endOfHand.
void knockSettlement(int knocker);
// The hand that has gin: the player's when its slot 1 is slot 1 of playerHand.
void ginSettlement(Hand hand);
// Shows both hands, waits for a key or a button, and sets returnToTitle. Also the
// end of a dead stock (the 51st card).
void endOfHand();

// The scoring, apart from the dialogs.

// Gives tag 2 to the defender's cards that are laid off on the knocker's runs and
// sets of three.
void layOff(const Hand& knocker, Hand& defender);

struct KnockResult {
  Hand defender;         // with tag 2 on its laid-off cards
  int knockerDeadwood;   // kd
  int defenderDeadwood;  // dd, after laying off
  int points;            // for the winner of the hand
  bool undercut;         // the defender wins
};
// Lays off and scores; reads undercutBonus, oklahoma and upcardSuit.
KnockResult settleKnock(const Hand& knocker, const Hand& defender);

// The loser's deadwood as arranged plus ginBonus, doubled under Oklahoma spades.
int ginPoints(const Hand& loser);

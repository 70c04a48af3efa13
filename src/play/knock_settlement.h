// Settling a knocked hand: lay-offs, the undercut and the score.
#pragma once

#include "cards/cards.h"

// knocker: 1 the player, 2 the computer. Ends with endOfHand.
void knockSettlement(int knocker);

// The scoring, apart from the dialog.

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

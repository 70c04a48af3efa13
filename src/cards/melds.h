// Meld finding: arranges a hand into runs and sets, melds first, and tags its cards.
#pragma once

#include "cards/cards.h"

// 'P' or 'C'. Arranging a hand that is not the player's flips it; the deadwood is
// grouped by suit only under 'P' (and only while hintMode is clear). 'P' at the start
// of the program, and kept from hand to hand.
inline char ownerMark = 'P';

// Tags the melds of a hand of ten or eleven cards and puts them first, the
// deadwood after them; an empty slot ends up in slot 11.
void arrangeHand(Hand& hand);

// Sum of cardPoints over the untagged slots 1..11.
int deadwoodOf(const Hand& hand);

// The steps of arrangeHand.
void sortByRankDesc(Hand& hand);
void meldedFirst(Hand& hand);
void findRuns(Hand& hand);
void findSets(Hand& hand);
void groupRuns(Hand& hand);

// Settling a hand that went gin.
#pragma once

#include "cards/cards.h"

// The hand that has gin: the player's when its slot 1 is slot 1 of playerHand. Ends
// with endOfHand.
void ginSettlement(Hand hand);

// The loser's deadwood as arranged plus ginBonus, doubled under Oklahoma spades.
int ginPoints(const Hand& loser);

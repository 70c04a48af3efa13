#include "cards/cards.h"

int cardPoints(int rank) { return rank > 10 ? 10 : rank; }

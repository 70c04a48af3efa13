#include "play/discard_choice.h"

#include <cstdlib>

#include "cards/melds.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "play/pro_player.h"
#include "play/unmatched.h"
#include "settings/settings.h"
#include "table/layout.h"

namespace {

bool holdsRunCard(const Hand& hand, int slot, int suit, int rank) {
  return holds(hand, slot, suit, rank) && slotCard(hand, slot).meldTag == runTag;
}

int pileCardsOfRank(int rank) {
  int count = 0;
  for (int entry = 1; entry <= discardCount; ++entry) count += discardPile[entry].rank == rank;
  return count;
}

int pileCardsOf(int suit, int rank) {
  int count = 0;
  for (int entry = 1; entry <= discardCount; ++entry)
    count += sameCard(discardPile[entry], Card{rank, suit, 0});
  return count;
}

bool isPair(const Hand& hand, int j) {
  const int rank = hand[j].rank;
  const Card above = slotCard(hand, j - 1);
  return slotCard(hand, j + 1).rank == rank || (above.rank == rank && above.meldTag == deadwoodTag);
}

// All four cards of the pair's rank are in slots 1..j+1 or on the pile.
bool pairIsDead(const Hand& hand, int j) {
  const int rank = hand[j].rank;
  int count = pileCardsOfRank(rank);
  for (int slot = 1; slot <= j + 1 && slot <= 11; ++slot) count += hand[slot].rank == rank;
  return count > 3;
}

// The lowest or the highest card of a run of four or more.
bool runCardCanLeave(const Hand& hand, int i) {
  const int suit = hand[i].suit;
  const int rank = hand[i].rank;
  const bool lowest =
      !holds(hand, i + 1, suit, rank - 1) && i > 3 && holdsRunCard(hand, i - 3, suit, rank + 3);
  const bool highest =
      (i == 1 || !holds(hand, i - 1, suit, rank + 1)) && holdsRunCard(hand, i + 3, suit, rank - 3);
  return lowest || highest;
}

// First test: a dead pair, or a card that no spare run card above it could join in a set.
bool expendable(const Hand& hand, int j) {
  if (isPair(hand, j)) return pairIsDead(hand, j);
  for (int i = j - 1; i >= 1; --i) {
    if (hand[i].meldTag == runTag && hand[i].rank == hand[j].rank && runCardCanLeave(hand, i))
      return false;
  }
  return true;
}

// Second test: no neighbour in its suit, or both cards that would make the two a run are gone.
bool safe(const Hand& hand, int j) {
  const Card card = hand[j];
  int p = 0;
  for (int slot = 1; slot <= 11; ++slot) {
    const Card& other = hand[slot];
    if (other.suit == card.suit && std::abs(other.rank - card.rank) == 1 &&
        (other.meldTag == deadwoodTag || other.meldTag == setOfFourTag))
      p = slot;
  }
  if (p == 0) return true;
  int dead = 0;
  int ends[2];
  if (card.rank == hand[p].rank + 1) {
    dead = card.rank == 13 ? 1 : 0;  // nothing lies above a king
    ends[0] = card.rank + 1;
    ends[1] = card.rank - 2;
  } else {
    ends[0] = card.rank + 2;
    ends[1] = card.rank - 1;
  }
  for (int end : ends) {
    for (int slot = 1; slot <= j - 1; ++slot) dead += holds(hand, slot, card.suit, end);
    dead += pileCardsOf(card.suit, end);
  }
  return dead > 1;
}

// With no card that passed both tests: the drawn card rather than an equal-ranked card of
// the hand, when the arrangement does not lower the deadwood.
int tieRule(const Hand& copy, int c, int before) {
  if (unmatchedPoints(copy) < before) return c;
  if (copy[c].rank != drawnCard.rank || copy[c].suit == drawnCard.suit) return c;
  for (int slot = 1; slot <= 11; ++slot) {
    if (sameCard(copy[slot], drawnCard)) return slot;
  }
  return c;
}

int fullStrategy(const Hand& copy, int g, int before) {
  int firstExpendable = 0;
  for (int j = g; j <= 11; ++j) {
    if (!expendable(copy, j)) continue;
    if (safe(copy, j)) return j;
    if (firstExpendable == 0) firstExpendable = j;
  }
  return tieRule(copy, firstExpendable != 0 ? firstExpendable : g, before);
}

// All eleven melded: a card of a set of four, else the highest card of the first run of
// four or more.
int meldedChoice(const Hand& copy) {
  for (int slot = 1; slot <= 11; ++slot) {
    if (copy[slot].meldTag == setOfFourTag) return slot;
  }
  int j = 1;
  for (;;) {
    while (j <= 11 && copy[j].meldTag != runTag) ++j;
    if (j > 11) return 11;
    int last = j;
    while (last < 11 && holdsRunCard(copy, last + 1, copy[j].suit, copy[last].rank - 1)) ++last;
    if (last - j + 1 >= 4) return j;
    j = last + 1;
  }
}

int choiceIn(const Hand& copy, int before) {
  const int g = firstDeadwoodSlot(copy, 11);
  if (g > 11) return meldedChoice(copy);
  if (g == 11) return 11;
  if (easyGame && !hintMode) return g;
  return fullStrategy(copy, g, before);
}

// A white bar over the hand card of slot k, or over the drawn card for k = 11, after a
// black one that erases an older mark.
void markDiscardHint(int k) {
  const int x = k <= 10 ? slotX(k) : drawnCardPlace.x;
  const int y = k <= 10 ? playerRowY : 112;
  hintX = x;
  const int r1 = screenY(y - 8);
  const int r2 = screenY(y - 6);
  hidePointer();
  setfillstyle(1, 0);
  bar((x - 6) / 2, r1, (x + 62) / 2, r2);  // starts at -3 for slot 1: clipped
  setfillstyle(1, 15);
  bar(x / 2, r1, (x + 56) / 2, r2);
  showPointer();
}

// The pile card this side took on this turn, which it keeps; none after a draw.
Card cardTakenThisTurn(bool players) {
  if (players) return fromStock ? Card{} : drawnCard;
  if (computerTakes.count == 0 || computerTakes.lastTakeTurn != computerTurns) return Card{};
  return computerTakes.cards[std::size_t(computerTakes.count - 1)];
}

}  // namespace

int chooseDiscard(Hand hand) {
  Hand copy = hand;
  const bool players = isPlayersHand(copy);
  const int before = unmatchedPoints(copy);
  if (players) {
    copy[11].rank = drawnCard.rank;
    copy[11].suit = drawnCard.suit;
  }
  arrangeHand(copy);
  Card chosen = proGame ? proDiscard(proView(copy, players), cardTakenThisTurn(players))
                        : copy[choiceIn(copy, before)];
  if (!sortByRank) {
    // Arranged again (ownerMark flips once more); the chosen card stays the same.
    hintMode = false;
    arrangeHand(copy);
    chosen = copy[firstSlotHolding(copy, chosen)];
  }
  if (!players) return firstSlotHolding(computerHand, chosen);
  markDiscardHint(firstSlotHolding(playerHand, chosen));
  return 0;
}

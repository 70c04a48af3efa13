#include "cards/melds.h"

#include <utility>

#include "settings/settings.h"

namespace {

bool isRunCard(const Hand& hand, int slot) { return hand[slot].meldTag == runTag; }

bool isTagged(const Hand& hand, int slot) { return hand[slot].meldTag != deadwoodTag; }

// Tags 1 and 3 keep a card out of further runs; a set of four may give one up.
bool usedByMeld(const Hand& hand, int slot) {
  return hand[slot].meldTag == runTag || hand[slot].meldTag == setOfThreeTag;
}

void clearTags(Hand& hand) {
  for (int slot = 1; slot <= 11; ++slot) hand[slot].meldTag = deadwoodTag;
}

// Moves the card in slot from to slot to; the cards in between shift by one.
void moveCard(Hand& hand, int from, int to) {
  const Card card = hand[from];
  if (to < from) {
    for (int slot = from; slot > to; --slot) hand[slot] = hand[slot - 1];
  } else {
    for (int slot = from; slot < to; ++slot) hand[slot] = hand[slot + 1];
  }
  hand[to] = card;
}

// A card taken from a set of four leaves the other three as a set of three.
void releaseSlot(Hand& hand, int slot) {
  if (hand[slot].meldTag != setOfFourTag) return;
  for (int other = 1; other <= 11; ++other) {
    if (hand[other].meldTag == setOfFourTag && hand[other].rank == hand[slot].rank)
      hand[other].meldTag = setOfThreeTag;
  }
}

void takeIntoRun(Hand& hand, int slot) {
  releaseSlot(hand, slot);
  hand[slot].meldTag = runTag;
}

// A run card of the suit of slot 'of' with the given rank.
bool runCardOf(const Hand& hand, int slot, int of, int rank) {
  return isRunCard(hand, slot) && hand[slot].suit == hand[of].suit && hand[slot].rank == rank;
}

void updateOwnerMark(const Hand& hand) {
  if (sameCard(hand[1], playerHand[1]))
    ownerMark = 'P';
  else
    ownerMark = ownerMark == 'C' ? 'P' : 'C';
}

// Sets among the untagged cards, which lie together by rank.
void findPlainSets(Hand& hand) {
  int a = 1;
  do {
    while (isTagged(hand, a) && a < 11) ++a;
    int n = 1;
    for (int b = a + 1; b <= 11 && hand[b].rank == hand[a].rank; ++b) {
      if (!isTagged(hand, b)) ++n;
    }
    if (n >= 3) {
      for (int slot = a; slot < a + n; ++slot) hand[slot].meldTag = n;
    }
    a += n;
  } while (a <= 10);
}

// A run card can leave when what stays is still a run: the highest or lowest card
// of a run of four or more, or the middle card of a run of seven or more. The
// cards of a run lie together here, so fixed distances find its ends.
bool canLeaveRun(const Hand& hand, int q) {
  const int r = hand[q].rank;
  if (runCardOf(hand, q + 1, q, r - 1)) {
    if (q != 1 && runCardOf(hand, q - 1, q, r + 1))
      return q > 3 && q < 8 && runCardOf(hand, q - 3, q, r + 3) && runCardOf(hand, q + 3, q, r - 3);
    return q < 8 && runCardOf(hand, q + 3, q, r - 3);
  }
  return q > 3 && runCardOf(hand, q - 3, q, r + 3);
}

bool isUntaggedPair(const Hand& hand, int p) {
  return !isTagged(hand, p) && !isTagged(hand, p + 1) && hand[p].rank == hand[p + 1].rank;
}

bool anyRunCard(const Hand& hand) {
  for (int slot = 1; slot <= 10; ++slot) {
    if (isRunCard(hand, slot)) return true;
  }
  return false;
}

// A spare run card completes an untagged pair into a set of three; one set at most.
void completePairFromRun(Hand& hand) {
  if (!anyRunCard(hand)) return;
  int p = 1;
  while (true) {
    while (p < 11 && !isUntaggedPair(hand, p)) ++p;
    if (p > 10) return;
    int q = 1;
    while (true) {
      while (q < 11 && !(hand[q].rank == hand[p].rank && isRunCard(hand, q))) ++q;
      // The search ends here unless the last run card tried lay in slot 10.
      if (q > 10) return;
      if (canLeaveRun(hand, q)) {
        hand[p].meldTag = setOfThreeTag;
        hand[p + 1].meldTag = setOfThreeTag;
        hand[q].meldTag = setOfThreeTag;
        return;
      }
      ++q;
      if (q > 10) break;
    }
    p += 2;  // p + 1 holds the pair's second card, which starts no untagged pair of its own
    if (p > 10) return;
  }
}

// Brings each run's first card past the equal ranks that are not run cards.
// Returns the slot of the first run's start.
int liftRunStarts(Hand& hand) {
  int c = 11;
  for (int slot = 1; slot <= 10; ++slot) {
    if (isRunCard(hand, slot)) {
      c = slot;
      break;
    }
  }
  int e = c;
  int first = 0;
  while (true) {
    if (c < 11 && hand[c + 1].rank == hand[c].rank && !isRunCard(hand, c + 1)) {
      ++e;
      while (e < 11 && hand[e + 1].rank == hand[c].rank) ++e;
      moveCard(hand, c, e);
      c = e;
    }
    while (isRunCard(hand, e) && hand[e].suit == hand[c].suit && e < 11) ++e;
    while (e < 11 && !isRunCard(hand, e)) ++e;
    if (e >= 11) break;
    if (first == 0) first = c;
    c = e;
  }
  return first != 0 ? first : c;
}

// Pulls the cards that continue the run ending at slot c up behind it, from
// slot e on; returns the new end of the run.
int pullRunTogether(Hand& hand, int c, int e) {
  for (int f = e; f <= 11; ++f) {
    if (runCardOf(hand, f, c, hand[c].rank - 1)) {
      moveCard(hand, f, e);
      ++c;
      e = c + 1;
    }
  }
  return c;
}

}  // namespace

int deadwoodOf(const Hand& hand) {
  int points = 0;
  for (int slot = 1; slot <= 11; ++slot) {
    if (!isTagged(hand, slot)) points += cardPoints(hand[slot].rank);
  }
  return points;
}

void sortByRankDesc(Hand& hand) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i <= 10; ++i) {
      if (hand[i + 1].rank > hand[i].rank) {
        std::swap(hand[i], hand[i + 1]);
        exchanged = true;
      }
    }
  }
}

void meldedFirst(Hand& hand) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i <= 10; ++i) {
      if (!isTagged(hand, i) && isTagged(hand, i + 1)) {
        std::swap(hand[i], hand[i + 1]);
        exchanged = true;
      }
    }
  }
}

// The hand is sorted highest rank first, so the highest start card takes the
// longest run it can. An ace is only the low end of a run.
void findRuns(Hand& hand) {
  int k = 0;
  do {
    ++k;
    while (k <= 11 && usedByMeld(hand, k)) ++k;
    if (k > 11) return;
    int j = 0;
    int prev = 0;
    for (int i = k + 1; i <= 11; ++i) {
      if (hand[i].rank == hand[k].rank - 1 - j && hand[i].suit == hand[k].suit &&
          !usedByMeld(hand, i)) {
        ++j;
        if (j >= 2) {
          takeIntoRun(hand, i);
          if (j == 2) takeIntoRun(hand, prev);
        }
        prev = i;
      }
    }
    if (j >= 2) takeIntoRun(hand, k);
  } while (k <= 9);
}

void findSets(Hand& hand) {
  findPlainSets(hand);
  completePairFromRun(hand);
}

// After meldedFirst the cards of different runs are interleaved by rank: complete
// the first run, then the next; a third run then already follows in order.
void groupRuns(Hand& hand) {
  if (!isTagged(hand, 1)) return;
  int c = liftRunStarts(hand);

  int e = c + 1;
  while (c < 11 && runCardOf(hand, e, c, hand[c].rank - 1)) {
    ++c;
    e = c + 1;
  }
  if (e <= 11) c = pullRunTogether(hand, c, e);

  if (c >= 10) return;
  e = c;
  do {
    ++e;
  } while (!(isRunCard(hand, e) &&
             !(hand[e].suit == hand[c].suit && hand[e].rank + 1 >= hand[c].rank)) &&
           e < 10);

  c = e;
  e = e + 1;
  while (e < 10 && runCardOf(hand, e, c, hand[c].rank - 1)) {
    ++e;
    ++c;
  }
  if (e > 11) return;
  pullRunTogether(hand, c, e);
}

namespace {

// Spades first, then hearts, diamonds, clubs; only the ranks and suits move.
void orderSetsBySuit(Hand& hand) {
  int i = 1;
  do {
    while (i < 11 && hand[i + 1].rank != hand[i].rank) ++i;
    if (i < 11 && hand[i].meldTag == hand[i + 1].meldTag && hand[i].meldTag >= setOfThreeTag) {
      const int suit = hand[i].suit;
      const int next = hand[i + 1].suit;
      if ((next < suit && suit != spades) || next == spades) {
        std::swap(hand[i].rank, hand[i + 1].rank);
        std::swap(hand[i].suit, hand[i + 1].suit);
        if (i > 1) i -= 2;
      }
    }
    ++i;
  } while (i <= 10);
}

// Deadwood in slots 1..10 by suit, spades, hearts, diamonds, clubs, each suit
// keeping its order. Slot 11 is never moved.
void groupDeadwoodBySuit(Hand& hand) {
  int i = 1;
  while (i <= 10 && isTagged(hand, i)) ++i;
  if (i > 10) return;
  for (int suit : {spades, hearts, diamonds, clubs}) {
    for (int j = i; j <= 10; ++j) {
      if (hand[j].suit == suit) moveCard(hand, j, i++);
    }
  }
}

}  // namespace

void arrangeHand(Hand& hand) {
  updateOwnerMark(hand);

  clearTags(hand);
  sortByRankDesc(hand);
  findRuns(hand);
  meldedFirst(hand);
  groupRuns(hand);
  findSets(hand);
  meldedFirst(hand);
  const int runsFirst = deadwoodOf(hand);

  clearTags(hand);
  sortByRankDesc(hand);
  findSets(hand);
  findRuns(hand);
  meldedFirst(hand);
  const int setsFirst = deadwoodOf(hand);

  // The tags of the sets-first pass stay; only the order of equal ranks changes.
  sortByRankDesc(hand);
  // A tie goes to sets first. Runs first is found again on the order as it now lies.
  if (setsFirst > runsFirst) {
    clearTags(hand);
    findRuns(hand);
    meldedFirst(hand);
    groupRuns(hand);
    findSets(hand);
  }
  meldedFirst(hand);
  groupRuns(hand);

  orderSetsBySuit(hand);
  if (!hintMode && !sortByRank && ownerMark == 'P') groupDeadwoodBySuit(hand);
}

#include "play/pro_player.h"

#include <bit>
#include <limits>

#include "cards/melds.h"
#include "cards/stock.h"
#include "play/unmatched.h"

namespace {

// Weights of a hand's value, in deadwood points.
constexpr double outWeight = 0.7;     // an unseen card that would join a meld
constexpr double dangerWeight = 1.5;  // a way the discard could serve the other side
constexpr double knockBonus = 12;     // the hand may knock
constexpr double ginBonus = 8;        // and more: it is gin
constexpr double takeMargin = 0.5;    // a pile take shows the other side a card of the hand

int bitRank(int bit) { return bit / 4 + 1; }
int bitSuit(int bit) { return bit % 4 + hearts; }

bool has(CardSet cards, int suit, int rank) {
  if (rank < 1 || rank > 13) return false;
  return (cards >> (4 * (rank - 1) + suit - hearts)) & 1;
}

CardSet rankCards(int rank) { return CardSet{0xF} << (4 * (rank - 1)); }

Card cardOfBit(int bit) { return Card{bitRank(bit), bitSuit(bit), 0}; }

template <class Visit>
void eachCard(CardSet cards, Visit visit) {
  while (cards != 0) {
    const int bit = std::countr_zero(cards);
    cards &= cards - 1;
    visit(bit);
  }
}

// The deadwood the game's own arrangement leaves in the cards (ten at most).
int arrangedDeadwood(CardSet cards) {
  Hand hand;
  int slot = 1;
  eachCard(cards, [&](int bit) { hand[slot++] = cardOfBit(bit); });
  const char mark = ownerMark;
  arrangeHand(hand);
  ownerMark = mark;
  return unmatchedPoints(hand);
}

// The card would make a meld with two cards of the set.
bool joins(CardSet cards, int suit, int rank) {
  if (std::popcount(cards & rankCards(rank)) >= 2) return true;
  const bool below = has(cards, suit, rank - 1), above = has(cards, suit, rank + 1);
  return (below && has(cards, suit, rank - 2)) || (below && above) ||
         (above && has(cards, suit, rank + 2));
}

int outs(CardSet hand, CardSet unseen) {
  int count = 0;
  eachCard(unseen, [&](int bit) { count += joins(hand, bitSuit(bit), bitRank(bit)); });
  return count;
}

// Ways the card could serve the other side: with cards it is known to hold, or with
// cards nobody has seen.
int danger(const Card& card, CardSet held, CardSet unseen) {
  const int r = card.rank, s = card.suit;
  int ways = 3 * std::popcount(held & rankCards(r));
  ways += 2 * (has(held, s, r - 1) + has(held, s, r + 1));
  ways += has(held, s, r - 2) + has(held, s, r + 2);
  ways += std::popcount(unseen & rankCards(r)) >= 2;
  ways += joins(unseen, s, r);
  return ways;
}

// Lower is better: the deadwood, less what the next draws may bring, less the chance to
// end the hand now.
double handValue(const ProView& view, CardSet hand, CardSet unseen) {
  const int deadwood = arrangedDeadwood(hand);
  double value = deadwood - outWeight * outs(hand, unseen);
  if (deadwood <= view.knockLimit) value -= knockBonus;
  if (deadwood == 0) value -= ginBonus;
  return value;
}

struct Choice {
  double value = std::numeric_limits<double>::infinity();
  int bit = -1;
};

// The best discard of the eleven cards, never one of `kept`; ties go to the higher rank.
Choice bestDiscard(const ProView& view, CardSet eleven, CardSet kept, CardSet unseen) {
  Choice best;
  eachCard(eleven & ~kept, [&](int bit) {
    const double value = handValue(view, eleven & ~(CardSet{1} << bit), unseen) +
                         dangerWeight * danger(cardOfBit(bit), view.opponentHeld, unseen);
    if (value <= best.value) best = {value, bit};  // bits rise with the rank
  });
  return best;
}

// The mean of the best discard's value over the cards the stock may give.
double drawValue(const ProView& view, CardSet unseen) {
  double total = 0;
  int count = 0;
  eachCard(unseen, [&](int bit) {
    const CardSet drawn = CardSet{1} << bit;
    total += bestDiscard(view, view.own | drawn, 0, unseen & ~drawn).value;
    ++count;
  });
  return count == 0 ? 0 : total / count;
}

}  // namespace

CardSet cardBit(const Card& card) {
  if (card.rank < 1 || card.rank > 13 || card.suit < hearts || card.suit > spades) return 0;
  return CardSet{1} << (4 * (card.rank - 1) + card.suit - hearts);
}

CardSet unseenCards(const ProView& view) {
  constexpr CardSet deck = (CardSet{1} << 52) - 1;
  return deck & ~(view.own | view.pile | view.opponentHeld);
}

bool proTakesPile(const ProView& view) {
  const CardSet top = cardBit(view.top);
  if (top == 0 || view.stockLeft <= 0) return top != 0;
  const CardSet unseen = unseenCards(view);
  const double take = bestDiscard(view, view.own | top, top, unseen).value;
  return take < drawValue(view, unseen) - takeMargin;
}

Card proDiscard(const ProView& view, const Card& kept) {
  const Choice best = bestDiscard(view, view.own, cardBit(kept), unseenCards(view));
  return best.bit < 0 ? Card{} : cardOfBit(best.bit);
}

bool proKnocks(const ProView& view, int deadwood) { return deadwood <= view.knockLimit; }

ProView proView(const Hand& hand, bool players) {
  ProView view;
  for (int slot = 1; slot <= 11; ++slot) view.own |= cardBit(hand[slot]);
  for (int entry = 1; entry <= discardCount; ++entry) view.pile |= cardBit(discardPile[entry]);
  if (discardCount > 0) view.top = discardPile[discardCount];
  const PileTakes& theirs = players ? computerTakes : playerTakes;
  for (int i = 0; i < theirs.count; ++i) view.opponentHeld |= cardBit(theirs.cards[std::size_t(i)]);
  view.opponentHeld &= ~(view.own | view.pile);
  view.stockLeft = 50 - dealtCount;
  view.knockLimit = knockLimit;
  return view;
}

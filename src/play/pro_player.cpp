#include "play/pro_player.h"

#include <bit>
#include <limits>

#include "cards/melds.h"
#include "cards/stock.h"
#include "play/knock_settlement.h"
#include "play/unmatched.h"

namespace {

// Weights of a hand's value, in deadwood points.
constexpr double outWeight = 0.7;     // an unseen card that would join a meld
constexpr double dangerWeight = 0.7;  // a way the discard could serve the other side
constexpr double knockBonus = 20;     // the hand may knock
constexpr double ginBonus = 8;        // and more: it is gin
constexpr double takeMargin = 0.5;    // a pile take shows the other side a card of the hand
constexpr int knockSamples = 24;      // hands of the other side a knock decision plays out
constexpr double knockMinimum = 2;    // the mean points a knock must bring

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

// The cards (eleven at most) as the game's own arrangement tags them; the owner mark
// stays as the table left it.
Hand handOf(CardSet cards) {
  Hand hand;
  int slot = 1;
  eachCard(cards, [&](int bit) { hand[slot++] = cardOfBit(bit); });
  const char mark = ownerMark;
  arrangeHand(hand);
  ownerMark = mark;
  return hand;
}

// The deadwood the game's own arrangement leaves in the cards (ten at most).
int arrangedDeadwood(CardSet cards) { return unmatchedPoints(handOf(cards)); }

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

// A fixed sequence for the view: the same table always gives the same samples.
struct SampleSource {
  std::uint64_t state;

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A card of the set, which is not empty.
  int pick(CardSet cards) {
    int skip = int(next() % std::uint64_t(std::popcount(cards)));
    while (skip-- > 0) cards &= cards - 1;
    return std::countr_zero(cards);
  }
};

SampleSource sourceFor(const ProView& view) {
  return {view.own * 31 ^ view.pile * 17 ^ view.opponentHeld * 7 ^ std::uint64_t(view.stockLeft)};
}

// The card of the eleven whose leaving keeps the lowest deadwood.
CardSet simpleDrop(CardSet eleven, CardSet keep) {
  int best = -1, bestDeadwood = 0;
  eachCard(eleven & ~keep, [&](int bit) {
    const int deadwood = arrangedDeadwood(eleven & ~(CardSet{1} << bit));
    if (best < 0 || deadwood < bestDeadwood) best = bit, bestDeadwood = deadwood;
  });
  return best < 0 ? 0 : CardSet{1} << best;
}

// A likely hand of the other side: the cards it took, the rest drawn from the unseen
// cards, bettered by as many draws as it has had from the stock.
CardSet sampleOpponent(const ProView& view, SampleSource& source) {
  CardSet unseen = unseenCards(view);
  CardSet hand = view.opponentHeld;
  while (std::popcount(hand) < 10 && unseen != 0) {
    const CardSet card = CardSet{1} << source.pick(unseen);
    hand |= card;
    unseen &= ~card;
  }
  const int draws = (29 - view.stockLeft) * 3 / 2;  // more than its own: it also kept better cards
  for (int i = 0; i < draws && unseen != 0; ++i) {
    const CardSet card = CardSet{1} << source.pick(unseen);
    unseen &= ~card;
    hand = (hand | card) & ~simpleDrop(hand | card, view.opponentHeld);
  }
  return hand;
}

// The mean points of a knock now, for the knocker, over likely hands of the other side.
double knockOutlook(const ProView& view, const Hand& arranged) {
  SampleSource source = sourceFor(view);
  double total = 0;
  for (int i = 0; i < knockSamples; ++i) {
    const KnockResult result = settleKnock(arranged, handOf(sampleOpponent(view, source)));
    total += result.undercut ? -result.points : result.points;
  }
  return total / knockSamples;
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

bool proKnocks(const ProView& view, const Hand& arranged) {
  if (unmatchedPoints(arranged) > view.knockLimit) return false;
  return knockOutlook(view, arranged) >= knockMinimum;
}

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

#include "play/pro_player.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "cards/melds.h"
#include "cards/stock.h"
#include "play/knock_settlement.h"
#include "play/unmatched.h"

namespace {

// Weights of a hand's value, in deadwood points.
constexpr double outWeight = 0.7;       // an unseen card that would join a meld
constexpr double dangerWeight = 0.6;    // a way the discard could serve the other side
constexpr double knockBonus = 20;       // the hand may knock
constexpr double ginBonus = 8;          // and more: it is gin
constexpr double aheadKnockBonus = 35;  // after the next draw, the hand may knock
constexpr double aheadGinBonus = 35;    // and more: it is gin
constexpr double passedWeight = 3;      // the other side passed on a card of the rank
constexpr double takeMargin = 0.5;      // a pile take shows the other side a card of the hand
constexpr int knockSamples = 24;        // hands of the other side a knock decision plays out
constexpr double knockMinimum = 8;      // the mean points a knock must bring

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
double danger(const Card& card, CardSet held, CardSet passed, CardSet unseen) {
  const int r = card.rank, s = card.suit;
  double ways = 3 * std::popcount(held & rankCards(r));
  ways += 2 * (has(held, s, r - 1) + has(held, s, r + 1));
  ways += has(held, s, r - 2) + has(held, s, r + 2);
  ways += std::popcount(unseen & rankCards(r)) >= 2;
  ways += joins(unseen, s, r);
  // What the other side passed on tells what it does not collect.
  ways -= passedWeight * ((passed & rankCards(r)) != 0);
  ways -= has(passed, s, r - 1) + has(passed, s, r + 1);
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

int bitPoints(int bit) { return cardPoints(bitRank(bit)); }

// The lowest deadwood of any arrangement of the cards: the lowest card is either
// deadwood or in one of the melds it can start or join.
int bestDeadwood(CardSet cards) {
  if (cards == 0) return 0;
  const int low = std::countr_zero(cards);
  const CardSet lowCard = CardSet{1} << low;
  int best = bitPoints(low) + bestDeadwood(cards & ~lowCard);
  const int rank = bitRank(low), suit = bitSuit(low);
  // Sets of its rank: the other cards of the rank are all above it.
  const CardSet mates = cards & rankCards(rank) & ~lowCard;
  if (std::popcount(mates) >= 2) best = std::min(best, bestDeadwood(cards & ~(mates | lowCard)));
  if (std::popcount(mates) == 3) {
    eachCard(mates, [&](int drop) {
      best = std::min(best, bestDeadwood((cards & ~(mates | lowCard)) | (CardSet{1} << drop)));
    });
  }
  // Runs up from it: cards below it in its suit are gone already.
  CardSet run = lowCard;
  for (int next = rank + 1; next <= 13 && has(cards, suit, next); ++next) {
    run |= cardBit(Card{next, suit, 0});
    if (next - rank >= 2) best = std::min(best, bestDeadwood(cards & ~run));
  }
  return best;
}

// The mean over the next stock draw of the lowest deadwood after the best discard.
double lookAhead(const ProView& view, CardSet ten, CardSet unseen) {
  double total = 0;
  int count = 0;
  eachCard(unseen, [&](int drawn) {
    const CardSet eleven = ten | (CardSet{1} << drawn);
    double best = std::numeric_limits<double>::infinity();
    eachCard(eleven, [&](int bit) {
      const int deadwood = bestDeadwood(eleven & ~(CardSet{1} << bit));
      double value = deadwood;
      if (deadwood <= view.knockLimit) value -= aheadKnockBonus;
      if (deadwood == 0) value -= aheadGinBonus;
      best = std::min(best, value);
    });
    total += best;
    ++count;
  });
  return count == 0 ? 0 : total / count;
}

struct Choice {
  double value = std::numeric_limits<double>::infinity();
  int bit = -1;
};

// The best discard of the eleven cards, never one of `kept`; ties go to the higher rank.
// `ahead` values the ten left by the next draw; otherwise by their value now (cheaper).
Choice bestDiscard(const ProView& view, CardSet eleven, CardSet kept, CardSet unseen,
                   bool ahead = false) {
  Choice best;
  eachCard(eleven & ~kept, [&](int bit) {
    const CardSet ten = eleven & ~(CardSet{1} << bit);
    const double own = ahead ? lookAhead(view, ten, unseen) : handValue(view, ten, unseen);
    const double value =
        own + dangerWeight * danger(cardOfBit(bit), view.opponentHeld, view.opponentPassed, unseen);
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
  const Choice best = bestDiscard(view, view.own, cardBit(kept), unseenCards(view), true);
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
  for (int i = 0; i < theirs.passedCount; ++i)
    view.opponentPassed |= cardBit(theirs.passed[std::size_t(i)]);
  view.opponentHeld &= ~(view.own | view.pile);
  view.stockLeft = 50 - dealtCount;
  view.knockLimit = knockLimit;
  return view;
}

// Time of the computer's decisions on random hands: the pick decision (one arrangement)
// and the discard choice (one arrangement, two when sorting by suit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cards/melds.h"
#include "play/computer_turn.h"
#include "play/discard_choice.h"
#include "play/knock_decision.h"
#include "play/take_or_draw.h"
#include "settings/settings.h"

namespace {

// One position for the computer to decide on; the top of its pile is pile[pileCount].
struct Deal {
  Hand hand;  // eleven cards
  DiscardPile pile;
  int pileCount = 0;
};

std::vector<Deal> randomDeals(int count) {
  std::vector<Card> deck;
  for (int rank = 1; rank <= 13; ++rank)
    for (int suit = hearts; suit <= spades; ++suit) deck.push_back(Card{rank, suit, 0});
  // The fixed seed repeats the same deals in every run, so timings can be compared.
  std::mt19937 generator(12345);
  std::vector<Deal> deals(count);
  for (Deal& deal : deals) {
    std::shuffle(deck.begin(), deck.end(), generator);
    for (int slot = 1; slot <= 11; ++slot) deal.hand[slot] = deck[slot - 1];
    deal.pileCount = 1 + int(generator() % 30);
    // The pile continues where the hand stopped: entry 1 takes deck[11], and in the largest pile
    // entry 30 takes deck[40], so no card lies in both.
    for (int entry = 1; entry <= deal.pileCount; ++entry) deal.pile[entry] = deck[10 + entry];
  }
  return deals;
}

// Runs inside the timed loops, so copying the deal into the globals is part of every measured
// round.
void useDeal(const Deal& deal) {
  computerHand = deal.hand;
  discardPile = deal.pile;
  discardCount = deal.pileCount;
}

void pickDecisions(benchmark::State& state) {
  const std::vector<Deal> deals = randomDeals(4096);
  // With this hand empty, updateOwnerMark finds no match for a dealt card in slot 1, so ownerMark
  // flips whenever a dealt hand is arranged.
  playerHand = Hand{};
  std::size_t next = 0;
  for (auto _ : state) {
    useDeal(deals[next]);
    next = (next + 1) % deals.size();
    benchmark::DoNotOptimize(pickDecision(computerHand));
  }
  state.SetItemsProcessed(state.iterations());
}

void discardChoices(benchmark::State& state) {
  const std::vector<Deal> deals = randomDeals(4096);
  playerHand = Hand{};
  // With 0, arrangeHand groups the deadwood by suit under owner mark 'P', which also needs
  // hintMode clear.
  sortByRank = state.range(0) != 0;
  easyGame = false;
  hintMode = false;
  std::size_t next = 0;
  for (auto _ : state) {
    useDeal(deals[next]);
    next = (next + 1) % deals.size();
    benchmark::DoNotOptimize(chooseDiscard(computerHand));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(pickDecisions);
BENCHMARK(discardChoices)->ArgName("sortByRank")->Arg(1)->Arg(0);

}  // namespace

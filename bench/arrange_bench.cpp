// Time to arrange a random hand of ten or eleven cards into melds and deadwood.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cards/melds.h"
#include "settings/settings.h"

namespace {

std::vector<Hand> randomHands(int cards, int count) {
  std::vector<Card> deck;
  for (int rank = 1; rank <= 13; ++rank)
    for (int suit = hearts; suit <= spades; ++suit) deck.push_back(Card{rank, suit, 0});
  std::mt19937 generator(12345);
  std::vector<Hand> hands(count);
  for (Hand& hand : hands) {
    std::shuffle(deck.begin(), deck.end(), generator);
    for (int slot = 1; slot <= cards; ++slot) hand[slot] = deck[slot - 1];
  }
  return hands;
}

// As the computer's what-if copies are arranged: not the player's hand, so the
// owner mark alternates and every other arrangement groups its deadwood by suit.
void arrangeRandomHands(benchmark::State& state) {
  const std::vector<Hand> hands = randomHands(int(state.range(0)), 4096);
  sortByRank = false;
  hintMode = false;
  playerHand = Hand{};
  std::size_t next = 0;
  for (auto _ : state) {
    Hand hand = hands[next];
    next = (next + 1) % hands.size();
    arrangeHand(hand);
    benchmark::DoNotOptimize(hand);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(arrangeRandomHands)->ArgName("cards")->Arg(10)->Arg(11);

}  // namespace

// The strength bench plays the game's hands: a hand dealt by the game, played by the
// bench, and played again by the game's own turn code (the player's keys typed as the
// program asks for them, computerTurn, the settlements) ends with the same cards, tags,
// pile and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>

#include "cards/card_notation.h"
#include "cards/stock.h"
#include "platform/devices/keyboard.h"
#include "platform/program/clock.h"
#include "platform/source/script.h"
#include "play/match.h"
#include "play/player_turn.h"
#include "strength/bench_hand.h"
#include "support/script_run.h"
#include "table/table_fixture.h"

namespace {

struct TableState {
  std::string player, computer, pile, playerPassed, computerPassed;
  int playerScore, computerScore, computerTurns, dealtCount;
  unsigned long long seed;
};

std::string taggedText(const Hand& hand) {
  std::string text;
  for (int slot = 1; slot <= 11; ++slot) {
    text += notation::textOf(hand[slot]) + char('0' + hand[slot].meldTag) + ' ';
  }
  return text;
}

// The cards the side discarded or left on the pile for the stock, in order.
std::string passedText(const PileTakes& takes) {
  std::string text;
  for (int i = 0; i < takes.passedCount; ++i)
    text += notation::textOf(takes.passed[std::size_t(i)]);
  return text;
}

TableState tableState() {
  std::string pile;
  for (int entry = 1; entry <= discardCount; ++entry) pile += notation::textOf(discardPile[entry]);
  return {taggedText(playerHand),
          taggedText(computerHand),
          pile,
          passedText(playerTakes),
          passedText(computerTakes),
          playerScore,
          computerScore,
          computerTurns,
          dealtCount,
          0};
}

void expectSame(const TableState& game, const TableState& bench) {
  EXPECT_EQ(game.player, bench.player);
  EXPECT_EQ(game.computer, bench.computer);
  EXPECT_EQ(game.pile, bench.pile);
  EXPECT_EQ(game.playerPassed, bench.playerPassed);
  EXPECT_EQ(game.computerPassed, bench.computerPassed);
  EXPECT_EQ(game.playerScore, bench.playerScore);
  EXPECT_EQ(game.computerScore, bench.computerScore);
  EXPECT_EQ(game.computerTurns, bench.computerTurns);
  EXPECT_EQ(game.dealtCount, bench.dealtCount);
}

std::deque<char>* pendingKeys = nullptr;

// Types the next key once the program has read the last one; none left: the game
// wanted more.
void typeNextKey() {
  if (!keyBufferState().keys.empty()) {
    queueSteps({{.kind = ScriptStep::wait, .seconds = 0}});
    return;
  }
  if (pendingKeys->empty()) throw ScriptEnded{};
  const char key = pendingKeys->front();
  pendingKeys->pop_front();
  // The move keeps the next key from the poll that reads this one: a poll of the keyboard
  // reads every key waiting and keeps the last.
  queueSteps(
      {{.kind = ScriptStep::key, .code = key}, {.kind = ScriptStep::move, .x = 10, .y = 10}});
}

void setLevel(Policy computer) {
  easyGame = computer == Policy::easy;
  proGame = computer == Policy::pro;
}

class BenchReplay : public TableTest {
 protected:
  void TearDown() override {
    scriptRunsDry = nullptr;
    pendingKeys = nullptr;
    TableTest::TearDown();
  }

  // The game's deal under the script's seed, and the generator's seed it dealt from.
  TableState gameDeal(unsigned scriptSeed) {
    freshStart();
    EXPECT_TRUE(runUnderScript(
        {}, [] { dealHand(); }, scriptSeed));
    TableState state = tableState();
    state.seed = generatorState().seed;
    return state;
  }

  // The bench's hand from that deal, and the keys it typed for the player.
  TableState benchHand(const Seats& seats, unsigned long long dealSeed, std::string& keys,
                       HandOutcome& outcome) {
    freshStart();
    stockExhausted = nullptr;  // the bench plays without the table
    stockCountChanged = nullptr;
    benchDeal(dealSeed);
    std::mt19937 chance{unsigned(dealSeed)};
    outcome = playBenchHand(seats, chance, &keys);
    return tableState();
  }

  TableState gameHand(Policy computer, unsigned scriptSeed, const std::string& keys) {
    freshStart();
    setLevel(computer);
    std::deque<char> pending(keys.begin(), keys.end());
    pendingKeys = &pending;
    scriptRunsDry = typeNextKey;
    const bool ended = runUnderScript(
        {},
        [] {
          dealHand();
          playTurns();
        },
        scriptSeed);
    scriptRunsDry = nullptr;
    EXPECT_TRUE(ended) << "the game asked for more than the bench's keys";
    EXPECT_TRUE(pending.empty()) << pending.size() << " of the bench's keys left";
    return tableState();
  }
};

TEST_F(BenchReplay, BenchHandsEndAsTheGamesOwnTurnsEndThem) {
  // The computer's seat holds the game's own levels; the player's seat any policy.
  const Seats seatings[] = {
      {Policy::simple, Policy::pro}, {Policy::pro, Policy::normal}, {Policy::random, Policy::easy},
      {Policy::normal, Policy::pro}, {Policy::pro, Policy::pro},    {Policy::easy, Policy::normal},
  };
  int knocks = 0, undercuts = 0, gins = 0, takes = 0;
  for (const Seats& seats : seatings) {
    for (unsigned scriptSeed = 1; scriptSeed <= 12; ++scriptSeed) {
      SCOPED_TRACE(std::string(policyName(seats.player)) + " against " +
                   policyName(seats.computer) + ", seed " + std::to_string(scriptSeed));
      const TableState dealt = gameDeal(scriptSeed);
      std::string keys;
      HandOutcome outcome;
      const TableState bench = benchHand(seats, dealt.seed, keys, outcome);
      const TableState game = gameHand(seats.computer, scriptSeed, keys);
      expectSame(game, bench);
      knocks += outcome.knock;
      undercuts += outcome.undercut;
      gins += outcome.gin;
      takes += int(std::count(keys.begin(), keys.end(), 'P'));
      if (HasFailure()) return;
    }
  }
  // The sample reaches the knocks, undercuts, gins and pile takes.
  EXPECT_GT(knocks, 0);
  EXPECT_GT(undercuts, 0);
  EXPECT_GT(gins, 0);
  EXPECT_GT(takes, 0);
}

TEST_F(BenchReplay, BenchDealsAsTheGameDeals) {
  for (unsigned scriptSeed : {1u, 2u, 99u}) {
    const TableState dealt = gameDeal(scriptSeed);
    freshStart();
    benchDeal(dealt.seed);
    const TableState bench = tableState();
    EXPECT_EQ(bench.player, dealt.player);
    EXPECT_EQ(bench.computer, dealt.computer);
    EXPECT_EQ(bench.pile, dealt.pile);
    EXPECT_EQ(knockLimit, knockLimitFor(discardPile[1].rank));
  }
}

}  // namespace

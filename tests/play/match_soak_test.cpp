// Whole matches from fixed seeds with random input, fed one step at a time; after
// every step all 52 cards are where they belong, no score falls within a match, and
// the record files read back whole. CARDOMAT_SOAK_MATCHES sets the number of matches
// (tools/soak.sh runs thousands and reports the figures).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "cards/stock.h"
#include "platform/program/clock.h"
#include "platform/source/script.h"
#include "play/match.h"
#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr long stepsPerMatchLimit = 200000;  // a match that takes longer hangs

struct SoakState {
  std::mt19937 generator;
  std::deque<ScriptStep> pending;
  long steps = 0;
  long stepsThisRun = 0;
  int matchesSeen = 0;
  long handsSeen = 0;
  int lastPlayerScore = 0, lastComputerScore = 0, lastHandNumber = 0;
  std::string failure;
  std::string dir;
};
SoakState* soak = nullptr;

int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(soak->generator); }

void push(const ScriptStep& step) { soak->pending.push_back(step); }

// The two coordinates drawn in this order, whatever order a compiler gives arguments.
void moveSomewhere() {
  const int x = below(640);
  const int y = below(200);
  push({.kind = ScriptStep::move, .x = x, .y = y});
}

// Places the screens answer to, so that random presses make progress.
void pressSomewhere() {
  struct Spot {
    int x1, x2, y1, y2;
  };
  static const Spot spots[] = {
      {481, 538, 63, 106},  // pile
      {561, 618, 63, 106},  // stock
      {259, 318, 63, 106},  // drawn card
      {401, 458, 63, 106},  // knock card
      {1, 639, 126, 169},   // the hand (and the gaps between its cards)
      {1, 639, 176, 193},   // the message line and QUIT
      {211, 369, 78, 111},  // the dialogs' boxes
      {0, 639, 0, 199},     // anywhere
  };
  const Spot& spot = spots[below(8)];
  int x = spot.x1 + below(spot.x2 - spot.x1 + 1);
  const int y = spot.y1 + below(spot.y2 - spot.y1 + 1);
  // Quits come rarely, so that most matches are played out.
  if (x >= 550 && y >= 170 && below(10) != 0) x -= 300;
  push({.kind = ScriptStep::move, .x = x, .y = y});
  static const int buttons[] = {1, 1, 1, 1, 1, 1, 2, 4, 3};  // left mostly; middle, both: hints
  push({.kind = ScriptStep::buttonDown, .code = buttons[below(9)]});
  if (below(6) == 0) moveSomewhere();  // dragged away: cancels
  push({.kind = ScriptStep::buttonUp});
}

void typeSomething() {
  static const char keys[] = "PPPDDDDD1234567890UUHHYYNNKQ0SX";
  char key = keys[below(int(sizeof keys) - 1)];
  if (key == 'Q' && below(10) != 0) key = 'D';
  push({.kind = ScriptStep::key,
        .code = below(8) == 0 ? key + 32 : key});  // lower case now and then
  moveSomewhere();
}

void generate() {
  if (below(3) == 0) {
    pressSomewhere();
  } else {
    typeSomething();
  }
}

void fail(const std::string& why) {
  if (soak->failure.empty()) {
    soak->failure = why + " (step " + std::to_string(soak->steps) + ", hand " +
                    std::to_string(handNumber) + ")";
  }
}

void addCard(int seen[14][7], const Card& card, int& count, const char* where) {
  if (card.rank < 1 || card.rank > 13 || card.suit < 3 || card.suit > 6) {
    fail(std::string("a card out of range in ") + where);
    return;
  }
  if (dealtCards[card.rank][card.suit] != 1) fail(std::string("a card of the stock in ") + where);
  if (++seen[card.rank][card.suit] > 1) fail(std::string("a card twice, last in ") + where);
  ++count;
}

// Every card that left the stock is in a hand, on the pile or the drawn card, once;
// the 51st card of a dead stock is not played.
void checkCards() {
  if (handNumber == 0 || dealtCount < 21) return;
  int seen[14][7] = {};
  int count = 0;
  for (int k = 1; k <= 11; ++k) {
    if (playerHand[k].rank != 0) addCard(seen, playerHand[k], count, "the player's hand");
    if (computerHand[k].rank != 0) addCard(seen, computerHand[k], count, "the computer's hand");
  }
  if (discardCount < 0 || discardCount > 32) {
    fail("discardCount out of range");
    return;
  }
  for (int i = 1; i <= discardCount; ++i) addCard(seen, discardPile[i], count, "the pile");
  // The drawn card is held until it is discarded; afterwards it is also in a hand or
  // on the pile, and counted there. One still in the stock is left from an earlier hand.
  if (drawnCard.rank != 0 && dealtCards[drawnCard.rank][drawnCard.suit] == 1 &&
      seen[drawnCard.rank][drawnCard.suit] == 0) {
    addCard(seen, drawnCard, count, "the drawn card");
  }
  const int expected = dealtCount > 50 ? dealtCount - 1 : dealtCount;
  if (count != expected) {
    fail("cards out: " + std::to_string(count) + ", expected " + std::to_string(expected));
  }
}

void checkScores() {
  if (handNumber < soak->lastHandNumber) ++soak->matchesSeen;  // PLAY AGAIN: a new match
  if (handNumber > soak->lastHandNumber) ++soak->handsSeen;
  const bool cleared = playerScore == 0 && computerScore == 0;
  if (!cleared && (playerScore < soak->lastPlayerScore || computerScore < soak->lastComputerScore))
    fail("a score fell");
  soak->lastPlayerScore = playerScore;
  soak->lastComputerScore = computerScore;
  soak->lastHandNumber = handNumber;
}

void refill() {
  checkCards();
  checkScores();
  if (!soak->failure.empty() || ++soak->stepsThisRun > stepsPerMatchLimit) throw ScriptEnded{};
  if (soak->pending.empty()) generate();
  ++soak->steps;
  queueSteps({soak->pending.front()});
  soak->pending.pop_front();
}

bool recordFilesWhole(const TempDir& dir, std::string& why) {
  const std::string stats = dir.read("CARDOMAT.STA");
  if (stats.size() % statsRecordLength != 0 || stats.size() > 20 * statsRecordLength) {
    why = "CARDOMAT.STA holds " + std::to_string(stats.size()) + " bytes";
    return false;
  }
  for (const std::string& record : splitStatsRecords(stats)) {
    if (!statsRecordWellFormed(unscrambleRecord(record))) {
      why = "a malformed statistics record";
      return false;
    }
  }
  if (dir.exists("CARDOMAT.SCR")) {
    const std::string scores = dir.read("CARDOMAT.SCR");
    if (scores.size() != std::size_t(highScoreEntryLength * highScoreEntries) ||
        readHighScoreList(scores).damaged) {
      why = "CARDOMAT.SCR holds " + std::to_string(scores.size()) + " bytes";
      return false;
    }
  }
  return true;
}

// Rules and a limit of the seed's own.
void chooseSettings(std::mt19937& generator) {
  static const int limits[] = {0, 25, 100, 200, 400};
  auto coin = [&] { return std::uniform_int_distribution<int>(0, 1)(generator) == 1; };
  scoreLimit = limits[std::uniform_int_distribution<int>(0, 4)(generator)];
  oklahoma = coin();
  knocking = !coin() || !coin();
  sortByRank = coin();
  easyGame = coin();
  ginBonus = coin() ? 20 : 25;
  undercutBonus = coin() ? 10 : 25;
}

class MatchSoak : public GameTest {
 protected:
  void TearDown() override {
    scriptRunsDry = nullptr;
    soak = nullptr;
    GameTest::TearDown();
  }
};

TEST_F(MatchSoak, RandomInputKeepsEveryCardAndEndsEveryMatch) {
  const char* wanted = std::getenv("CARDOMAT_SOAK_MATCHES");
  const int runs = wanted != nullptr ? std::atoi(wanted) : 40;
  TempDir dir;
  savePath = dir.dosPath();
  buildSuitPictures();
  SoakState state;
  soak = &state;
  scriptRunsDry = refill;
  int hangs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int seed = 1; seed <= runs && state.failure.empty(); ++seed) {
    state.generator.seed(unsigned(seed));
    state.pending.clear();
    state.stepsThisRun = 0;
    chooseSettings(state.generator);
    playerScore = computerScore = handNumber = 0;
    state.lastPlayerScore = state.lastComputerScore = state.lastHandNumber = 0;
    quitRequested = false;
    startScript({}, unsigned(seed));
    loadStatistics();
    try {
      runMatch();
      ++state.matchesSeen;
      EXPECT_TRUE(returnToTitle) << "seed " << seed;
    } catch (const ScriptEnded&) {
      if (state.failure.empty()) ++hangs;
    }
    std::string why;
    if (!recordFilesWhole(dir, why)) state.failure = why + " after seed " + std::to_string(seed);
    if (!state.failure.empty()) state.failure += ", seed " + std::to_string(seed);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(state.failure, "");
  EXPECT_EQ(hangs, 0);
  std::printf(
      "soak: %d runs, %d matches, %ld hands, %ld steps, %d hangs, %.3f s, %.2f ms a match\n", runs,
      state.matchesSeen, state.handsSeen, state.steps, hangs, seconds,
      1000 * seconds / std::max(1, state.matchesSeen));
}

}  // namespace

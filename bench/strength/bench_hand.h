// Hands and matches of the strength bench: two policies play through the game's own
// deal, decision functions, settlements and scores, without the table.
#pragma once

#include <random>
#include <string>
#include <vector>

enum class Policy { pro, normal, easy, simple, random };

const char* policyName(Policy policy);

struct Seats {
  Policy player;    // plays first, as the game's player
  Policy computer;  // as the game's computer
};

// How a hand ended.
struct HandOutcome {
  int winner = 0;  // 0 a dead hand, 1 the player, 2 the computer
  int points = 0;
  bool gin = false;
  bool knock = false;
  bool undercut = false;
};

// CPU seconds of each policy's decisions (pick, discard and knock), by seat.
struct DecisionTimes {
  std::vector<float> seconds[2];  // [0] the player's seat, [1] the computer's
  bool kept = false;
};

// The game's deal from a seed: both hands, the turned-up card and the knock limit.
void benchDeal(unsigned long long seed);

// Plays the dealt hand to its end. `keys` (if given) receives what the game's player
// types for the player's seat: the picks, discards and knock answers, and a key for
// each message that waits ("COMPUTER TAKES", the end of the hand). `chance` drives the
// random policy only.
HandOutcome playBenchHand(const Seats& seats, std::mt19937& chance, std::string* keys = nullptr,
                          DecisionTimes* times = nullptr);

// The seed of a match's hand.
unsigned long long handSeed(unsigned long long matchSeed, int hand);

struct MatchTally {
  int hands = 0;
  int handsWon[3] = {};  // [1] the player, [2] the computer, [0] dead hands
  int gins[3] = {}, knocks[3] = {}, undercuts[3] = {};
  int winner = 0;  // 1, 2 or 0 for equal scores
  int playerScore = 0, computerScore = 0;
};

// A match to 100 under the default rules.
MatchTally playBenchMatch(const Seats& seats, unsigned long long matchSeed,
                          DecisionTimes* times = nullptr);

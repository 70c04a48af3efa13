/*
 * Plays gin hands without a screen by changing the game's program-wide hands, pile, stock and
 * scores. playBenchMatch resets the match, then calls benchDeal and playBenchHand for one hand
 * after another; playBenchHand alternates playerTurn and computerTurn until one returns true. A
 * turn picks, discards and then looks for gin or a knock, and the seat's policy makes its choices
 * inside timed. The state is shared, so one process can play just one hand at a time, and
 * playBenchHand needs a hand already dealt.
 */
#include "strength/bench_hand.h"

#include <time.h>

#include <algorithm>
#include <utility>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/program/clock.h"
#include "play/discard_choice.h"
#include "play/gin_settlement.h"
#include "play/knock_decision.h"
#include "play/knock_settlement.h"
#include "play/match.h"
#include "play/pro_player.h"
#include "play/take_or_draw.h"
#include "play/unmatched.h"
#include "settings/settings.h"

namespace {

constexpr char endKey = ' ';  // ends a message that waits for any key

// What one seat carries through a hand. Both seats refer to the same generator, so a changed order
// of draws changes the rest of the match. playerTurns advances in playerTurn alone.
struct Turn {
  Policy policy;
  bool players;
  std::mt19937& chance;
  std::string* keys;
  DecisionTimes* times;
  int playerTurns;
};

// The thread's CPU time; where there is none (WebAssembly, one thread), the clock's.
double threadSeconds() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs a decision, timing it for the seat.
template <class Decide>
auto timed(const Turn& turn, Decide decide) {
  // When no times are wanted the decision runs without reading a clock. Otherwise its seconds go
  // to list 0 for the player's seat and list 1 for the computer's.
  if (turn.times == nullptr || !turn.times->kept) return decide();
  const double start = threadSeconds();
  auto result = decide();
  turn.times->seconds[turn.players ? 0 : 1].push_back(float(threadSeconds() - start));
  return result;
}

// A null string means the caller wants no keys, as in playBenchMatch.
void type(const Turn& turn, char key) {
  if (turn.keys != nullptr) *turn.keys += key;
}

// The level of the game's own computer code for the policy.
void setLevel(Policy policy) {
  // Both flags are written on every call because the seats may hold different policies: after EASY
  // has set easyGame, NORMAL must clear it again.
  easyGame = policy == Policy::easy;
  proGame = policy == Policy::pro;
}

// The hand is passed by value, so the caller's cards stay as they are. Slot 11 is overwritten and
// must be free.
Hand withCard(Hand hand, const Card& card) {
  hand[11] = Card{card.rank, card.suit, 0};
  return hand;
}

// Tries a discard on a copy. The ten cards left are arranged anew, because losing a card can break
// up one meld and let another form.
int deadwoodWithout(const Hand& eleven, int slot) {
  Hand hand = eleven;
  hand[slot] = Card{};
  arrangeHand(hand);
  return unmatchedPoints(hand);
}

// The lowest deadwood once arranged; ties to the higher rank. Never the card in `kept`.
int simpleDiscardSlot(const Hand& eleven, int kept) {
  int best = 0, bestDeadwood = 0;
  for (int slot = 1; slot <= 11; ++slot) {
    if (slot == kept) continue;
    const int deadwood = deadwoodWithout(eleven, slot);
    // best is 0 until a slot has been tried, so the first candidate is taken whatever its
    // deadwood. If dropping a 5 or a 9 leaves 12 points either way, the 9 goes; with equal ranks
    // too, the earlier slot stays.
    if (best == 0 || deadwood < bestDeadwood ||
        (deadwood == bestDeadwood && eleven[slot].rank > eleven[best].rank)) {
      best = slot;
      bestDeadwood = deadwood;
    }
  }
  return best;
}

int randomSlot(std::mt19937& chance, int kept) {
  while (true) {
    // Drawing again on the barred slot leaves the other ten equally likely. A kept of 0 matches no
    // slot, so all eleven can come up.
    const int slot = std::uniform_int_distribution<int>(1, 11)(chance);
    if (slot != kept) return slot;
  }
}

bool coin(std::mt19937& chance) { return std::uniform_int_distribution<int>(0, 1)(chance) == 1; }

// The top pile card joins a meld of the arranged eleven.
bool simpleTakes(const Hand& ten) {
  Hand copy = withCard(ten, discardPile[discardCount]);
  arrangeHand(copy);
  // Arranging may move the card out of slot 11, so it is looked up again before its tag is read.
  for (int slot = 1; slot <= 11; ++slot) {
    if (sameCard(copy[slot], discardPile[discardCount])) return copy[slot].meldTag != deadwoodTag;
  }
  return false;
}

// The pick of a policy that is not the game's computer code, for either seat.
bool otherTakes(const Turn& turn, const Hand& ten) {
  if (turn.policy == Policy::random) return coin(turn.chance);
  return simpleTakes(ten);
}

// The card of the eleven the policy discards, as a slot of `eleven`.
int otherDiscardSlot(const Turn& turn, const Hand& eleven, int kept) {
  if (turn.policy == Policy::random) return randomSlot(turn.chance, kept);
  return simpleDiscardSlot(eleven, kept);
}

// --- The player's seat: the moves the player's keys make, and their bookkeeping.

bool playerTakesPile(const Turn& turn) {
  // Trial arrangements can change ownerMark, which affects how later hands are laid out. Putting
  // it back keeps a decision from altering the hand that follows.
  const char mark = ownerMark;
  const bool take = timed(turn, [&] {
    switch (turn.policy) {
      case Policy::pro: return proTakesPile(proView(playerHand, true));
      case Policy::normal:
      case Policy::easy: return pickDecision(playerHand).takePile;
      default: return otherTakes(turn, playerHand);
    }
  });
  ownerMark = mark;
  return take;
}

// The game's computer code on the player's hand: the two hands change places for it.
int computerCodeDiscard(const Turn& turn, const Hand& eleven) {
  // Both hands are copied first and put back afterwards, so only the slot comes out of the
  // exchange. The level flags stay changed until playBenchHand restores them.
  const Hand realPlayer = playerHand, realComputer = computerHand;
  playerHand = realComputer;
  computerHand = eleven;
  setLevel(turn.policy);
  const int slot = chooseDiscard(computerHand);
  playerHand = realPlayer;
  computerHand = realComputer;
  return slot;
}

// 1..10 a hand slot, 11 the drawn card.
int playerDiscardChoice(const Turn& turn) {
  const Hand eleven = withCard(playerHand, drawnCard);
  // A card just taken from the pile sits in slot 11 and may not go straight back, so that slot is
  // barred. After a stock draw, 0 bars nothing.
  const int kept = fromStock ? 0 : 11;
  const char mark = ownerMark;
  const int choice = timed(turn, [&] {
    switch (turn.policy) {
      case Policy::pro: {
        const Card card = proDiscard(proView(eleven, true), fromStock ? Card{} : drawnCard);
        // proDiscard names a card while completePlayerDiscard needs a slot, so the card is looked
        // up among the eleven.
        for (int slot = 1; slot <= 11; ++slot) {
          if (sameCard(eleven[slot], card)) return slot;
        }
        return 11;
      }
      case Policy::normal:
      case Policy::easy: return computerCodeDiscard(turn, eleven);
      default: return otherDiscardSlot(turn, eleven, kept);
    }
  });
  ownerMark = mark;
  return choice;
}

bool playerKnocks(const Turn& turn) {
  return timed(turn, [&] {
    const int deadwood = unmatchedPoints(playerHand);
    switch (turn.policy) {
      case Policy::pro: return proKnocks(proView(playerHand, true), playerHand);
      case Policy::normal:
      case Policy::easy: {
        // The computer's knock draw, from the bench's own source: the player types no
        // draw, so the game's generator stays as the player's turn leaves it.
        const int range = knockRange(deadwood, turn.playerTurns);
        // A range of 4 draws 0 to 3 and knocks on 1, one time in four. A range of 0 or less means
        // no knock and takes nothing from the generator.
        return range > 0 && std::uniform_int_distribution<int>(0, range - 1)(turn.chance) == 1;
      }
      default: return true;  // SIMPLE and RANDOM knock whenever they may
    }
  });
}

// Choice 3 puts the drawn card in slot 3, sends the old card to the pile and arranges the hand
// again. Choice 11 sends the drawn card to the pile and leaves the ten as they were, so they need
// no new arrangement.
void completePlayerDiscard(int choice) {
  if (choice <= 10) {
    const Card old = playerHand[choice];
    playerHand[choice] = Card{drawnCard.rank, drawnCard.suit, 0};
    discardPile[++discardCount] = Card{old.rank, old.suit, 0};
    notePassed(playerTakes, old);
    arrangeHand(playerHand);
  } else {
    discardPile[++discardCount] = Card{drawnCard.rank, drawnCard.suit, 0};
    notePassed(playerTakes, drawnCard);
  }
  fromStock = false;
}

// The defender's hand as settled replaces the real one. An undercut gives the win to the other
// seat: 3 - knocker turns 1 into 2 and 2 into 1.
HandOutcome knockedBy(int knocker) {
  Hand& knockerHand = knocker == 1 ? playerHand : computerHand;
  Hand& defenderHand = knocker == 1 ? computerHand : playerHand;
  const KnockResult result = settleKnock(knockerHand, defenderHand);
  defenderHand = result.defender;
  HandOutcome outcome;
  outcome.knock = true;
  outcome.undercut = result.undercut;
  outcome.points = result.points;
  outcome.winner = result.undercut ? 3 - knocker : knocker;
  return outcome;
}

HandOutcome ginBy(int winner) {
  HandOutcome outcome;
  outcome.gin = true;
  outcome.winner = winner;
  outcome.points = ginPoints(winner == 1 ? computerHand : playerHand);
  return outcome;
}

// False while the hand goes on.
bool playerTurn(Turn& turn, HandOutcome& outcome) {
  // The count is tested first, so an empty pile is not read and the turn goes to the stock.
  const bool take = discardCount > 0 && playerTakesPile(turn);
  type(turn, take ? 'P' : 'D');
  if (take) {
    drawnCard = Card{discardPile[discardCount].rank, discardPile[discardCount].suit, 0};
    notePileTake(playerTakes, drawnCard);
    --discardCount;
    fromStock = false;
  } else {
    notePileLeft(playerTakes);
    const Card card = drawFromStock();
    // The hand stops here with outcome untouched, so its winner is still 0 and it counts as dead.
    if (returnToTitle) return true;
    drawnCard = Card{card.rank, card.suit, 0};
    fromStock = true;
  }
  const int choice = playerDiscardChoice(turn);
  // Slot 10 is typed as 0, the last character of the string.
  type(turn, choice == 11 ? 'D' : "1234567890"[choice - 1]);
  completePlayerDiscard(choice);
  // Counted before the knock question, so knockRange gets 1 on the player's first turn.
  ++turn.playerTurns;
  if (unmatchedCount(playerHand) == 0) {
    outcome = ginBy(1);
    return true;
  }
  if (unmatchedPoints(playerHand) > knockLimit || playToGin) return false;
  const bool knocks = playerKnocks(turn);
  type(turn, knocks ? 'Y' : 'N');
  if (knocks) outcome = knockedBy(1);
  return knocks;
}

// --- The computer's seat: computerTurn, step by step.

bool computerTakesPile(const Turn& turn, const PickDecision& decision) {
  return timed(turn, [&] {
    switch (turn.policy) {
      case Policy::pro: return proTakesPile(proView(computerHand, false));
      case Policy::normal:
      case Policy::easy: return decision.takePile;
      default: return otherTakes(turn, computerHand);
    }
  });
}

int computerDiscardSlot(const Turn& turn) {
  return timed(turn, [&] {
    switch (turn.policy) {
      case Policy::pro:
      case Policy::normal:
      case Policy::easy: setLevel(turn.policy); return chooseDiscard(computerHand);
      default: {
        // computerTurns moves on only after the discard, so equal numbers mean the pile card was
        // taken in this very turn. Its slot is then barred, as for the player.
        const bool took = computerTakes.count > 0 && computerTakes.lastTakeTurn == computerTurns;
        const int kept =
            took ? firstSlotHolding(computerHand, computerTakes.cards[computerTakes.count - 1]) : 0;
        const char mark = ownerMark;
        const int slot = otherDiscardSlot(turn, computerHand, kept);
        ownerMark = mark;
        return slot;
      }
    }
  });
}

bool computerKnocksNow(const Turn& turn, int unmatched) {
  return timed(turn, [&] {
    const int deadwood = unmatchedPoints(computerHand);
    switch (turn.policy) {
      case Policy::pro: return proKnocks(proView(computerHand, false), computerHand);
      case Policy::normal:
      case Policy::easy: return unmatched < 6 && knocking && computerKnocks(deadwood);
      default: return deadwood <= knockLimit;
    }
  });
}

bool computerTurn(Turn& turn, HandOutcome& outcome) {
  hintMode = false;
  const PickDecision decision = pickDecision(computerHand);
  if (computerTakesPile(turn, decision)) {
    notePileTake(computerTakes, discardPile[discardCount]);
    // The decision's copy becomes the hand whichever policy chose to take, so it must already hold
    // the pile card.
    computerHand = decision.handCopy;
    --discardCount;
    type(turn, endKey);
  } else {
    notePileLeft(computerTakes);
    const Card card = drawFromStock();
    if (!returnToTitle) {
      computerHand[11].rank = card.rank;
      computerHand[11].suit = card.suit;
    }
  }
  const int k = computerDiscardSlot(turn);
  if (returnToTitle) return true;
  discardPile[++discardCount] = Card{computerHand[k].rank, computerHand[k].suit, 0};
  notePassed(computerTakes, computerHand[k]);
  computerHand[k] = Card{};
  // The next stock draw is written to slot 11, so the turn relies on arranging to move the emptied
  // slot there.
  arrangeHand(computerHand);
  ++computerTurns;
  const int n = unmatchedCount(computerHand);
  if (n == 0) {
    outcome = ginBy(2);
    return true;
  }
  if (!computerKnocksNow(turn, n)) return false;
  outcome = knockedBy(2);
  return true;
}

void applyScore(const HandOutcome& outcome) {
  if (outcome.winner == 1) playerScore += outcome.points;
  if (outcome.winner == 2) computerScore += outcome.points;
}

}  // namespace

const char* policyName(Policy policy) {
  switch (policy) {
    case Policy::pro: return "PRO";
    case Policy::normal: return "NORMAL";
    case Policy::easy: return "EASY";
    case Policy::simple: return "SIMPLE";
    case Policy::random: return "RANDOM";
  }
  return "?";
}

// The order of draws is part of the deal: ten cards for the player, ten for the computer, then the
// turned-up card. handNumber goes up here, and playBenchMatch relies on that to get a new seed for
// the next hand.
void benchDeal(unsigned long long seed) {
  resetHandState();
  resetStock();
  seedRandom(seed);
  ++handNumber;
  for (int k = 1; k <= 10; ++k) playerHand[k] = drawFromStock();
  arrangeHand(playerHand);
  for (int k = 1; k <= 10; ++k) computerHand[k] = drawFromStock();
  arrangeHand(computerHand);
  const Card upcard = drawFromStock();
  discardCount = 1;
  discardPile[1] = upcard;
  if (oklahoma) upcardSuit = upcard.suit;
  knockLimit = knockLimitFor(upcard.rank);
}

HandOutcome playBenchHand(const Seats& seats, std::mt19937& chance, std::string* keys,
                          DecisionTimes* times) {
  Turn player{seats.player, true, chance, keys, times, 0};
  Turn computer{seats.computer, false, chance, keys, times, 0};
  HandOutcome outcome;
  // setLevel overwrites these flags during play, so the values from before the hand are kept and
  // put back.
  const bool easy = easyGame, pro = proGame;
  // The computer moves only when the player's turn returned false, so a hand the player ends gets
  // no reply.
  while (!playerTurn(player, outcome) && !computerTurn(computer, outcome)) {
  }
  easyGame = easy;
  proGame = pro;
  returnToTitle = true;
  type(player, endKey);
  applyScore(outcome);
  return outcome;
}

// Mixes both numbers so that neighbouring hands and matches get unlike seeds. Unsigned overflow
// wraps by definition, so the same pair gives the same seed again.
unsigned long long handSeed(unsigned long long matchSeed, int hand) {
  unsigned long long x = matchSeed * 0x9E3779B97F4A7C15ULL + unsigned(hand);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ULL;
  return x ^ (x >> 29);
}

MatchTally playBenchMatch(const Seats& seats, unsigned long long matchSeed, DecisionTimes* times) {
  applyDefaultSettings();
  resetMatchState();
  // Earlier hands can leave the mark changed; a fixed start keeps a match from depending on what
  // was played before it.
  ownerMark = 'P';
  std::mt19937 chance{unsigned(matchSeed)};
  MatchTally tally;
  constexpr int handLimit = 1000;  // dead hands only, for ever
  while (!scoreLimitReached() && tally.hands < handLimit) {
    benchDeal(handSeed(matchSeed, handNumber));
    const HandOutcome outcome = playBenchHand(seats, chance, nullptr, times);
    ++tally.hands;
    ++tally.handsWon[outcome.winner];
    if (outcome.gin) ++tally.gins[outcome.winner];
    if (outcome.knock) {
      // The defender wins an undercut, so with winner 2 the knocker was 3 - 2 = 1. Knocks and
      // undercuts are both counted for the knocker, which makes undercuts[1] the player's own
      // knocks that failed.
      const int knocker = outcome.undercut ? 3 - outcome.winner : outcome.winner;
      ++tally.knocks[knocker];
      if (outcome.undercut) ++tally.undercuts[knocker];
    }
  }
  tally.playerScore = playerScore;
  tally.computerScore = computerScore;
  // This also settles a match stopped by the hand limit: the higher score wins, whatever it is.
  tally.winner = playerScore > computerScore ? 1 : computerScore > playerScore ? 2 : 0;
  return tally;
}

#include "play/knock_settlement.h"

#include <string>

#include "cards/cards.h"
#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"
#include "play/end_of_hand.h"
#include "play/unmatched.h"
#include "settings/settings.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

// The next slot after k, up to 10, that holds a run card of the knocker; 11 if none.
int nextRunStart(const Hand& knocker, int k) {
  for (int slot = k + 1; slot <= 10; ++slot) {
    if (knocker[slot].meldTag == runTag) return slot;
  }
  return 11;
}

// A run goes on while the next slot holds a run card of its first card's suit, so two
// runs of one suit that lie together count as one.
int runEnd(const Hand& knocker, int first) {
  const int suit = slotCard(knocker, first).suit;
  int k = first;
  while (k + 1 <= 10 && knocker[k + 1].meldTag == runTag && knocker[k + 1].suit == suit) ++k;
  return k;
}

// The card one further along goes with it when it lies within four slots.
void layOffNeighbour(Hand& defender, int i, int step, int rank) {
  for (int n = 1; n <= 4; ++n) {
    const int slot = i + step * n;
    if (slot < 1 || slot > 10) continue;
    if (defender[slot].suit == defender[i].suit && defender[slot].rank == rank) {
      defender[slot].meldTag = laidOffTag;
    }
  }
}

// Tries the top, then the bottom of the knocker's first three runs.
bool layOffOnRuns(const Hand& knocker, Hand& defender, int i) {
  const Card card = defender[i];
  int k = 0;
  for (int run = 1; run <= 3; ++run) {
    k = nextRunStart(knocker, k);
    if (holds(knocker, k, card.suit, card.rank - 1) && k < 10) {
      defender[i].meldTag = laidOffTag;
      layOffNeighbour(defender, i, -1, card.rank + 1);
      return true;
    }
    k = runEnd(knocker, k);
    if (holds(knocker, k, card.suit, card.rank + 1) && k < 10) {
      defender[i].meldTag = laidOffTag;
      layOffNeighbour(defender, i, +1, card.rank - 1);
      return true;
    }
  }
  return false;
}

// Only sets of three: a set of four has no card left to take.
bool fitsSetOfThree(const Hand& knocker, int rank) {
  for (int slot = 1; slot <= 10; ++slot) {
    if (knocker[slot].meldTag == setOfThreeTag && knocker[slot].rank == rank) return true;
  }
  return false;
}

std::string scoringLine(int points) {
  return "SCORING " + formatNumber(points, 0) + " PT" + (points > 1 ? "S." : ".");
}

void drawKnockDialog(int knocker, const KnockResult& result) {
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(highlightColour);
  rectangle(95, 67, 195, 104);
  setcolor(frameColour);
  const int kd = result.knockerDeadwood;
  outtextxy(100, 80, "WITH " + formatNumber(kd, 0) + " POINT" + (kd > 1 ? "S" : ""));
  outtextxy(100, 69, knocker == 1 ? playerName + " KNOCKS" : "COMPUTER KNOCKS");
  if (!result.undercut) {
    outtextxy(100, 92, scoringLine(result.points));
    return;
  }
  outtextxy(100, 92, knocker == 1 ? "COMP. UNDERCUTS" : "YOU UNDERCUT");
  // The frame grows by one line: its bottom edge goes, a taller one is drawn.
  setcolor(0);
  line(95, 104, 195, 104);
  setcolor(highlightColour);
  rectangle(95, 67, 195, 114);
  setcolor(frameColour);
  outtextxy(100, 103, scoringLine(result.points));
}

}  // namespace

void layOff(const Hand& knocker, Hand& defender) {
  int i = firstDeadwoodSlot(defender, 10);
  while (i < 11) {
    const bool found = layOffOnRuns(knocker, defender, i);
    if (!found && fitsSetOfThree(knocker, defender[i].rank)) defender[i].meldTag = laidOffTag;
    ++i;
    // Skips once past a card the bottom of a run has just taken.
    if (defender[i].meldTag != deadwoodTag) ++i;
  }
}

KnockResult settleKnock(const Hand& knocker, const Hand& defender) {
  KnockResult result{defender, unmatchedPoints(knocker), 0, 0, false};
  layOff(knocker, result.defender);
  result.defenderDeadwood = unmatchedPoints(result.defender);
  const int kd = result.knockerDeadwood;
  const int dd = result.defenderDeadwood;
  // Equal counts are an undercut.
  result.undercut = kd >= dd;
  result.points = result.undercut ? kd - dd + undercutBonus : dd - kd;
  if (oklahoma && upcardSuit == spades) result.points = 2 * result.points;
  return result;
}

void knockSettlement(int knocker) {
  Hand& knockerHand = knocker == 1 ? playerHand : computerHand;
  Hand& defenderHand = knocker == 1 ? computerHand : playerHand;
  const KnockResult result = settleKnock(knockerHand, defenderHand);
  defenderHand = result.defender;
  drawKnockDialog(knocker, result);
  const bool playerWins = (knocker == 1) != result.undercut;
  (playerWins ? playerScore : computerScore) += result.points;
  showPointer();
  endOfHand();
}

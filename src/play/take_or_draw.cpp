#include "play/take_or_draw.h"

#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/reads.h"
#include "platform/video/graphics.h"
#include "play/pro_player.h"
#include "play/unmatched.h"
#include "screen/input.h"
#include "screen/prompts.h"
#include "settings/settings.h"
#include "table/layout.h"

namespace {

constexpr int messageSeconds = 6;

// The key that ended the wait, whole: an extended key leaves its scan code too.
void consumeKey() {
  if (!keypressed()) return;
  if (readkey() == 0) readkey();
}

// A white bar over the pile (x 480) or the stock (x 560).
void markPickHint(int x) {
  hidePointer();
  setfillstyle(1, 15);
  bar(x / 2, 59, (x + 56) / 2, 60);
  showPointer();
}

void takePileCard(const Hand& handCopy) {
  notePileTake(computerTakes, discardPile[discardCount]);
  computerHand = handCopy;
  --discardCount;
  showTakeMessage();
}

void drawForComputer() {
  notePileLeft(computerTakes);
  const Card card = drawFromStock();
  if (returnToTitle) return;  // the stock ran out: the hand is over
  // The hand is not arranged here; slot 11 keeps its old tag.
  computerHand[11].rank = card.rank;
  computerHand[11].suit = card.suit;
}

}  // namespace

PickDecision pickDecision(const Hand& hand) {
  PickDecision decision;
  decision.handCopy = hand;
  decision.unmatchedBefore = unmatchedCount(decision.handCopy);
  const Card& top = discardPile[discardCount];
  decision.handCopy[11].rank = top.rank;
  decision.handCopy[11].suit = top.suit;
  arrangeHand(decision.handCopy);
  decision.unmatchedAfter = unmatchedCount(decision.handCopy);  // slot 11 does not count
  decision.takePile = decision.unmatchedAfter < decision.unmatchedBefore;
  return decision;
}

void showTakeMessage() {
  setfillstyle(1, frameColour);
  bar(240, 59, 268, 60);
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(frameColour);
  outtextxy(102, 75, "COMPUTER TAKES");
  outtextxy(102, 85, "YOUR DISCARD !!!");
  rectangle(95, 67, 195, 104);
  rectangle(96, 68, 194, 103);
  waitForInputOrSeconds(messageSeconds, 0);
  waitForRelease();
  consumeKey();
  lastKey = noKey;
  setfillstyle(1, 0);
  bar(240, 59, 268, 60);
  bar(95, 67, 195, 104);
}

void takeOrDraw(Hand hand) {
  const bool players = isPlayersHand(hand);
  const PickDecision decision = pickDecision(hand);
  const bool take = proGame ? proTakesPile(proView(hand, players)) : decision.takePile;
  if (players) {
    markPickHint(take ? pilePlace.x : stockPlace.x);
  } else if (take) {
    takePileCard(decision.handCopy);
  } else {
    drawForComputer();
  }
}

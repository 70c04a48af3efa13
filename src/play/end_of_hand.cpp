/*
 * Closes a hand on screen: turns up the computer's cards, shows either a notice of a draw or the
 * new scores, then waits for a key or button and sets returnToTitle. The steps work through shared
 * globals, with cardX and cardY giving the place of the next card and ownerMark steering the
 * arranging, so their order matters. The pointer is hidden while the table is painted and shown
 * only for the wait.
 */
#include "play/end_of_hand.h"

#include <vector>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"
#include "play/turn_boundary.h"
#include "screen/input.h"
#include "screen/prompts.h"
#include "settings/settings.h"
#include "table/card_drawing.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

// Arranged as the player's would be (deadwood grouped by suit), keeping the laid-off marks.
void arrangeForShowing() {
  ownerMark = 'C';
  std::vector<Card> laidOff;
  for (int k = 1; k <= 10; ++k) {
    if (computerHand[k].meldTag == laidOffTag) laidOff.push_back(computerHand[k]);
  }
  // ownerMark flips to 'P' here.
  arrangeHand(computerHand);
  // Arranging can move cards to other slots, so the saved marks are put back by card and not by
  // slot.
  for (int k = 1; k <= 10; ++k) {
    for (const Card& card : laidOff) {
      if (sameCard(computerHand[k], card)) computerHand[k].meldTag = laidOffTag;
    }
  }
  ownerMark = 'P';
}

void revealComputerHand() {
  for (int k = 1; k <= 10; ++k) {
    cardX = slotX(k);
    cardY = computerRowY;
    drawCard(computerHand[k].rank, computerHand[k].suit);
  }
}

void drawDeadStockNotice() {
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(frameColour);
  outtextxy(105, 75, "  END OF DECK ");
  outtextxy(100, 85, " HAND IS A DRAW");
  rectangle(95, 67, 195, 104);
  rectangle(97, 68, 193, 103);
}

void refreshScores() {
  setfillstyle(1, 0);
  bar(70, 71, 86, 98);
  drawScorePanel(playerName, playerScore, computerScore, handNumber, scoreLimit, frameColour,
                 highlightColour);
}

void drawContinuePrompt() {
  setcolor(frameColour);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(mousePresent ? 60 : 95, 183, pressAnyText(" TO CONTINUE."));
}

}  // namespace

void endOfHand() {
  cardX = 0;
  cardY = computerRowY;
  hidePointer();
  if (!sortByRank) arrangeForShowing();
  revealComputerHand();
  // Above 50 dealt cards the hand counts as a draw, and the score panel is left as it was.
  if (dealtCount > 50) {
    drawDeadStockNotice();
  } else {
    refreshScores();
  }
  drawContinuePrompt();
  reachTurnBoundary();
  // Any key (also with a mouse) or any button.
  showPointer();
  waitForAnyInput();
  hidePointer();
  setfillstyle(1, 0);
  bar(0, 182, 320, 196);
  // computerTurn tests this after its draw and then leaves without discarding.
  returnToTitle = true;
}

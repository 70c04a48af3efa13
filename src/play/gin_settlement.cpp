#include "play/gin_settlement.h"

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

void drawGinDialog(const std::string& winner, int points) {
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(highlightColour);
  rectangle(95, 67, 195, 103);
  outtextxy(106, 68, "* *  GIN  * *");
  setcolor(frameColour);
  outtextxy(101, 78, winner + " WINS");
  settextstyle(SMALL_FONT, 0, 5);
  outtextxy(101, 89, formatNumber(points, 0) + " POINTS");
}

}  // namespace

int ginPoints(const Hand& loser) {
  // Nothing is laid off against gin.
  int points = unmatchedPoints(loser) + ginBonus;
  if (oklahoma && upcardSuit == spades) points = 2 * points;
  return points;
}

void ginSettlement(Hand hand) {
  hidePointer();
  // Told apart by slot 1, not by the name: a player called COMPUTER still wins as the player.
  const bool players = isPlayersHand(hand);
  const std::string winner = players ? playerName : "COMPUTER";
  const int points = ginPoints(players ? computerHand : playerHand);
  drawGinDialog(winner, points);
  (players ? playerScore : computerScore) += points;
  showPointer();
  endOfHand();
}

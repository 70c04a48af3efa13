#include "play/computer_turn.h"

#include "cards/melds.h"
#include "platform/devices/mouse.h"
#include "play/discard_choice.h"
#include "play/gin_settlement.h"
#include "play/knock_decision.h"
#include "play/knock_settlement.h"
#include "play/pro_player.h"
#include "play/take_or_draw.h"
#include "play/unmatched.h"
#include "settings/settings.h"
#include "table/card_drawing.h"
#include "table/layout.h"

namespace {

// Slot k goes face up onto the pile; the hand closes up with slot 11 empty.
void discardSlot(int k) {
  const Card card{computerHand[k].rank, computerHand[k].suit, 0};
  ++discardCount;
  discardPile[discardCount] = card;
  notePassed(computerTakes, card);
  computerHand[k].rank = 0;
  computerHand[k].suit = 0;
  arrangeHand(computerHand);
  hidePointer();  // shown again by the player's next poll
  cardX = pilePlace.x;
  cardY = pilePlace.y;
  drawCard(card.rank, card.suit);
}

}  // namespace

void computerTurn() {
  takeOrDraw(computerHand);
  const int k = chooseDiscard(computerHand);
  if (returnToTitle) return;  // the draw took the stock's last card: a dead hand
  discardSlot(k);
  ++computerTurns;
  const int n = unmatchedCount(computerHand);
  if (n == 0) {
    ginSettlement(computerHand);
    return;
  }
  if (proGame) {
    if (proKnocks(proView(computerHand, false), computerHand)) knockSettlement(2);
    return;
  }
  if (n < 6 && knocking && computerKnocks(unmatchedPoints(computerHand))) knockSettlement(2);
}

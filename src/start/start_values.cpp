#include "start/start_values.h"

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "play/end_of_hand.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "table/score_panel.h"

void setStartValues() {
  returnToTitle = false;
  quitRequested = false;
  upcardSuit = 0;
  finalPlayerScore = 0;
  matchAverage = 0;
  handNumber = 0;
  skipIntro = false;
  lastKey = noKey;
  ownerMark = 'P';
  playerName = "PLAYER";
  savePath.clear();
  scoreLimit = 0;
  pressCancelled = false;
  noDisk = false;
  playToGin = false;
  noKeyboard = false;
  storedPointerShape = 0;
}

void connectLayers() {
  stockCountChanged = drawStockCounter;
  stockExhausted = endOfHand;
}

// The state the program starts from, for every test that touches program-wide values:
// the start values and the default settings, graphics open headless, the mouse module
// started, the key buffer empty and no script running. A script that runs out throws
// ScriptEnded instead of ending the test binary.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "records/statistics.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "start/start_values.h"
#include "support/headless.h"
#include "table/card_drawing.h"

// Puts every program-wide value back to where the program starts.
inline void resetProgramState() {
  stopScript();
  scriptEndThrows = true;
  scriptRunsDry = nullptr;
  finalSnapshotPath.clear();
  setVirtualDate(1994, 3, 7);
  unsetenv("CARDOMAT_MOUSE");
  openHeadlessGraphics();
  startMouseModule();
  driverSetButtons(0);
  buttonState = 0;
  clearKeyBuffer();

  applyDefaultSettings();  // the settings' own start, which the start values then change
  pointerShape = 1;
  setStartValues();
  connectLayers();
  hintMode = false;
  HitBox = {0, 0, 639, 199};
  pointerX = pointerY = 0;

  playerHand = computerHand = Hand{};
  discardPile = DiscardPile{};
  discardCount = 0;
  drawnCard = Card{};
  fromStock = false;
  knockLimit = 0;
  computerTurns = 0;
  playerScore = computerScore = highScorePlace = 0;
  for (auto& rank : dealtCards) {
    for (int& flag : rank) flag = 0;
  }
  dealtCount = 0;

  avgScoreWhole = avgScoreTenths = gamesPlayed = gamesWon = gamesLost = handsPlayed = 0;
  loadedStatsName.clear();
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProgramState(); }
  void TearDown() override { resetProgramState(); }
};

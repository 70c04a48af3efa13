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
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/clock.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"
#include "records/statistics.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "start/start_values.h"
#include "support/headless.h"
#include "table/card_drawing.h"

// Puts the program back to where it starts: its platform services started as the program
// starts them, with graphics open headless, and the start values of everything the game
// keeps.
inline void resetProgramState() {
  resetScript();
  resetRecording();
  scriptEndThrows = true;
  unsetenv("CARDOMAT_MOUSE");
  openHeadlessGraphics();
  startMouseModule();
  driverSetButtons(0);
  buttonState = 0;
  clearKeyBuffer();
  setStartValues();
  connectLayers();
}

// Every test starts from freshStart, and a test that runs its cases from the start
// state calls it again before each. A fixture that adds to the start overrides it.
class GameTest : public ::testing::Test {
 protected:
  virtual void freshStart() { resetProgramState(); }

  void SetUp() override { freshStart(); }
  void TearDown() override { resetProgramState(); }
};

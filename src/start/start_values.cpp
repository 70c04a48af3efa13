/*
 * Resets the game's state module by module, points the hooks of lower layers at functions of upper
 * ones, and lists what runs when the program ends.
 */
#include "start/start_values.h"

#include "cards/cards.h"
#include "cards/stock.h"
#include "platform/display/display.h"
#include "platform/host/files.h"
#include "platform/host/system.h"
#include "platform/program/reads.h"
#include "platform/program/terminal.h"
#include "platform/source/recording.h"
#include "play/carried_state.h"
#include "play/end_of_hand.h"
#include "play/match_log.h"
#include "records/statistics.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "table/score_panel.h"

void setStartValues() {
  resetSettings();
  resetInput();
  resetMatchState();
  resetHandState();
  resetStock();
  resetCarriedState();
  resetStatisticsRecord();
  // The flag stays off until programMain sets it after this call.
  matchLogsKept = false;
}

void connectLayers() {
  stockCountChanged = drawStockCounter;
  stockExhausted = endOfHand;
  lockTaken = completeCutOffCount;
}

void registerEndHandlers() {
  // Handlers run in the order they are registered here, unlike those of std::atexit, which run
  // last to first.
  holdAtProgramEnd(holdTextForReader);
  atProgramEnd(restoreTerminal);
  atProgramEnd(keepMatchLogAtEnd);
  atProgramEnd(endSessionLogs);
  atProgramEnd(writeSessionSnapshot);
  atProgramEnd(presentLastPicture);
  atProgramEnd(dropTemporaryFiles);
}

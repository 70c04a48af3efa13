/*
 * Brings the program from its environment and command line to the title screen. The environment is
 * read first, since a script, a recording or a replay set up from it can supply what later steps
 * read, the command line included. The first word is then tried as a console function and as an
 * adapter before graphics open; only after that are the start values set, the words applied as
 * settings and the saved settings loaded. Failures in the script or log setup return a status to
 * main, while later ones write to the console and go through endProgram.
 */
#include "start/program.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cards/cards.h"
#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/host/environment.h"
#include "platform/host/system.h"
#include "platform/program/clock.h"
#include "platform/program/console.h"
#include "platform/program/graphics_mode.h"
#include "platform/program/reads.h"
#include "platform/program/text_window.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "play/match_log.h"
#include "records/high_scores.h"
#include "records/statistics.h"
#include "settings/options_file.h"
#include "settings/settings.h"
#include "start/command_line.h"
#include "start/documentation.h"
#include "start/start_values.h"
#include "start/testcard.h"
#include "start/title_screen.h"
#include "start/usage.h"
#include "table/card_drawing.h"

namespace {

// A registration that fails ends the program with its name and the library's error.
void checkRegistration(const char* name, int result) {
  if (result >= 0) return;
  consoleWriteLine(name + std::string(": ") + grapherrormsg(graphresult()));
  endProgram(1);
}

// In BGI a driver has to be registered before initgraph can use it, so this runs ahead of
// openGraphics.
void registerAll() {
  checkRegistration("CGA", registerbgidriver(cgaDriver));
  checkRegistration("Gothic", registerbgifont(gothicFont));
  checkRegistration("Small", registerbgifont(smallFont));
  checkRegistration("Triplex", registerbgifont(triplexFont));
}

// The console functions of the first word; each ends the program or returns
// when its file cannot be opened.
void runConsoleFunction(const std::string& firstWord) {
  const std::string word = upperCased(firstWord);
  // Of the help words only HELP is matched in any case: Help works, --HELP does not.
  if (firstWord == "/?" || firstWord == "?" || word == "HELP" || firstWord == "--help") {
    printUsage();
  }
  if (word == "LIST") listStatistics();
  if (word == "VIEW") viewDocumentation();
}

void openGraphics() {
  if (!supportedDriver(graphDriver)) {
    consoleWriteLine();
    consoleWriteLine("Cardomat CGA requires a CGA, MCGA or AT&T 320x200 graphics mode to run.");
    consoleWriteLine();
    endProgram(2);
  }
  initgraph(graphDriver, graphMode, "");
  // initgraph reports a failure as a negative code in graphDriver itself; graphics are closed
  // before the message goes to the console.
  if (graphDriver < 0) {
    closegraph();
    consoleWriteLine();
    consoleWriteLine(" Graphics initialization error: " + std::to_string(graphDriver));
    if (graphDriver == grNoLoadMem)
      consoleWriteLine(" Insufficient memory to load graphics driver. ");
    consoleWriteLine();
    endProgram(2);
  }
  resetMouse();
  const int maxY = getmaxy();
  setviewport(0, 0, getmaxx(), maxY, true);
  setPointerXRange(1, 630);
  // On 200 rows maxY is 199, so the pointer stops at row 184.
  setPointerYRange(1, maxY - 15);
  randomize();
}

// The graphics layer's test card, for ./dev.sh snapshots: CARDOMAT_TESTCARD=PREFIX
// writes every page, CARDOMAT_TESTCARD=show shows the pages in turn.
void runTestCardIfAsked() {
  const std::optional<std::string>& prefix = environment().testCard;
  if (!prefix) return;
  bool ok = true;
  if (*prefix == "show") {
    runTestCard();
  } else {
    ok = writeTestCardSnapshots(*prefix);
  }
  closegraph();
  endProgram(ok ? 0 : 1);
}

// The files the game keeps in a save directory, which a recording never replaces.
std::vector<std::string> gamesFiles() {
  return {optionsFileName, statisticsFileName, highScoreFileName,
          matchLogName,    setAsideLogName,    matchLockName};
}

void settleSettings() {
  // The save directory comes first because the options and statistics files loaded below are kept
  // in it.
  settleSavePath();
  loadSettings();
  if (mousePresent && pointerShape == 0) pointerShape = 1;
  selectPointerShape(pointerShape);
  loadStatistics();
  buildSuitPictures();
}

}  // namespace

int programMain(int argc, char** argv) {
  openClosedStandardStreams();
  registerEndHandlers();
  readEnvironment();
  setCommandLine(argc, argv);
  std::string scriptError;
  if (!startScriptFromEnvironment(scriptError)) {
    std::cerr << "crdmtcga: " << scriptError << '\n';
    return 64;
  }
  int logStatus = 0;
  SessionStart start;
  start.textInWindow = textScreenInWindow();
  start.paced = !headlessVideo();
  if (!startSessionLogFromEnvironment(start, gamesFiles(), scriptError, logStatus)) {
    std::cerr << "crdmtcga: " << scriptError << '\n';
    return logStatus;
  }
  if (const LogHeader* replayed = replayedSession()) {
    if (argc > 1) {
      std::cerr << "crdmtcga: a replay takes its command line from the log; give it no words\n";
      return replayFailedStatus;
    }
    // This replaces the words before paramstr(1) is read below, so a replay's console function,
    // adapter and settings all follow the log.
    setCommandLine(replayed->words);
  }
  const LogHeader* replayed = replayedSession();
  startMouseModule(replayed != nullptr ? replayed->mouseInstalled : environment().mouseInstalled);
  registerAll();
  const std::string firstWord = paramstr(1);
  runConsoleFunction(firstWord);
  chooseAdapter(firstWord);
  openGraphics();
  // Must precede readCommandLine, since resetting the settings later would wipe out what the words
  // had set.
  setStartValues();
  connectLayers();
  // setStartValues has just cleared this flag, so setting it any earlier would have no effect.
  matchLogsKept = true;
  // When asked for, the test card ends the program here, before the words are applied or the saved
  // settings loaded.
  runTestCardIfAsked();
  readCommandLine();
  settleSettings();
  runTitleScreen();
  endProgram(0);
}

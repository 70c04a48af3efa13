#include "start/title_screen.h"

#include <string>
#include <vector>

#include "cards/cards.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/program/console.h"
#include "platform/program/graphics_mode.h"
#include "platform/program/reads.h"
#include "platform/video/graphics.h"
#include "play/match.h"
#include "records/high_scores_screen.h"
#include "records/statistics.h"
#include "records/statistics_screen.h"
#include "screen/choice_row.h"
#include "screen/prompts.h"
#include "settings/options_menu.h"
#include "settings/settings.h"
#include "start/start_values.h"

namespace {

constexpr int noticeSeconds = 6;
// The notice's wait rests between its reads: with graphics closed no display waits
// for events, and a key or button is still seen well within a frame or two.
constexpr int noticeRestMs = 20;

enum TitleChoice { beginGameEntry, optionsEntry, highScoresEntry, statisticsEntry, quitEntry };

// The entries in the order a poll tests them. Enter is tried for OPTIONS too, but
// BEGIN GAME comes first and always takes it.
// clang-format off
constexpr ChoiceRow titleRows[] = {
    // entry         open box              keys    HitBox
    //   frame                                               label, hot letter at x
    {beginGameEntry,  {160, 140, 480, 176}, false, "B\r", {160,  80, 480, 100},
     doubleFrame({79, 79, 241, 101}, {80, 80, 240, 100}),   {"BEGIN GAME",  106,  80, 'B', 106}},
    {optionsEntry,    {230, 183, 410, 219}, false, "O\r", {230, 104, 410, 125},
     boxFrame(115, 105, 205, 125),                          {"OPTIONS",     124, 105, 'O', 124}},
    {highScoresEntry, {210, 226, 430, 262}, false, "H",   {210, 129, 430, 149},
     boxFrame(96, 130, 224, 150),                           {"HIGH SCORES", 102, 130, 'H', 102}},
    {statisticsEntry, {230, 270, 410, 304}, false, "S",   {230, 154, 410, 173},
     boxFrame(108, 154, 212, 174),                          {"STATISTICS",  114, 154, 'S', 114}},
    {quitEntry,       {270, 312, 370, 347}, false, "Q",   {270, 178, 370, 198},
     boxFrame(132, 178, 188, 198),                          {"QUIT",        140, 178, 'Q', 140}},
};
// clang-format on

// The screen of the options, high scores and statistics entries.
void runEntryScreen(TitleChoice choice) {
  switch (choice) {
    case optionsEntry: runOptionsMenu(); break;
    case highScoresEntry: showHighScores(); break;
    case statisticsEntry: showStatistics(); break;
    case beginGameEntry:
    case quitEntry: break;
  }
}

// BEGIN GAME and GO: every match starts with no score, no hand and no quit, also
// BEGIN GAME after GO's match, which ran earlier in the same pass.
void startMatch() {
  resetMatchState();
  runMatch();
}

void drawTitleText() {
  setcolor(frameColour);
  settextstyle(TRIPLEX_FONT, 0, 5);  // 8 x yScale, rounded
  outtextxy(8, 0, "CARDOMAT CGA");
  outtextxy(7, 1, "CARDOMAT CGA");
  outtextxy(6, 2, "CARDOMAT CGA");
  setcolor(highlightColour);
  outtextxy(5, 3, "CARDOMAT CGA");
  setfillstyle(1, 15);
  bar(1, 1, 319, 5);
  bar(1, 44, 319, 47);
  setcolor(highlightColour);
  settextstyle(SMALL_FONT, 0, 5);
  outtextxy(107, 54, "by " + makerName);
  setcolor(frameColour);
  outtextxy(106, 55, "by " + makerName);
  bar(1, 72, 319, 75);
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(frameColour);
  outtextxy(6, 55, "Ver: " + versionText);
  outtextxy(263, 55, noticeText);
  circle(265, 61, 5);
}

void drawMenu() {
  drawRowFrames(titleRows);
  setcolor(15);
  settextstyle(TRIPLEX_FONT, 0, 1);
  drawRowTexts(titleRows);
  setcolor(highlightColour);
  drawHotLetters(titleRows);
}

// The buttons are read for each entry in turn.
bool pressedOn(const ChoiceRow& row) { return buttonPressed() && pointerOn(row); }

std::vector<std::string> supportNoticeLines() {
  const std::string indent(14, ' ');
  return {"",
          " Cardomat CGA, by " + makerName + ".                     Version: " + versionText,
          "",
          " ",
          " ",
          " ",
          "",
          indent + "The Cardomat CGA developers",
          indent + (runsInPage() ? "Gin rummy in a web browser, written by its developers."
                                 : "Gin rummy for Linux, written by its developers."),
          indent + "There is no postal address: send questions and",
          indent + "reports to wherever you got your copy.",
          ""};
}

// The console after QUIT: the notice, its wait, and the cursor left below it.
void showSupportNotice() {
  while (keypressed()) readkey();
  closegraph();
  for (const std::string& line : supportNoticeLines()) consoleWriteLine(line);
  consoleWrite(pressAnyText(" TO QUIT, OR WAIT 5 SECONDS."));
  waitForInputOrSeconds(noticeSeconds, noticeRestMs);
  HitBox = wholePointerArea;
  waitForRelease();
  if (keypressed()) readkey();
  gotoxy(1, 13);
  clreol();
  gotoxy(1, 12);
  quitRequested = true;
}

// The chosen entry, after its flash and release; true after QUIT.
bool takeChoice(const ChoiceRow& row) {
  if (!pressRow(row)) {
    restoreRow(row);
    showPointer();
    return false;
  }
  switch (row.choice) {
    case beginGameEntry:
      showPointer();  // the match replaces the screen, frames and all
      startMatch();
      return false;
    case quitEntry: showSupportNotice(); return true;
    default: break;
  }
  restoreRow(row);
  showPointer();
  runEntryScreen(TitleChoice(row.choice));
  returnToTitle = true;
  if (row.choice == optionsEntry && playerName != loadedStatsName) loadStatistics();
  return false;
}

// One poll of the menu; true after QUIT.
bool pollTitle() {
  readPointerPosition(pointerX, pointerY);
  pollKeyboard();
  bool byKey = false;
  const int chosen = chosenRow(titleRows, pressedOn, byKey);
  return chosen >= 0 && takeChoice(titleRows[chosen]);
}

void drawTitleScreen() {
  drawTitleText();
  drawMenu();
}

void startPass() {
  resetMatchState();
  hidePointer();
  clearviewport();
  if (skipIntro) {
    skipIntro = false;
    startMatch();
    returnToTitle = false;
    hidePointer();
    clearviewport();
  }
  drawTitleScreen();
  setPointerPosition(323, 88);  // inside BEGIN GAME
  showPointer();
}

}  // namespace

void runTitleScreen() {
  bool quit = false;
  while (!quit) {
    startPass();
    while (!quit && !returnToTitle) quit = pollTitle();
    returnToTitle = false;
  }
}

#include "start/title_screen.h"

#include <string>
#include <vector>

#include "cards/cards.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "play/match.h"
#include "records/high_scores_screen.h"
#include "records/statistics.h"
#include "records/statistics_screen.h"
#include "settings/options_menu.h"
#include "settings/settings.h"
#include "start/start_values.h"
#include "table/choices.h"
#include "table/layout.h"

namespace {

constexpr int enterKey = 13;
constexpr int noticeSeconds = 6;
// The notice's wait rests between its reads: with graphics closed no display waits
// for events, and a key or button is still seen well within a frame or two.
constexpr int noticeRestMs = 20;

enum class TitleChoice { beginGame, options, highScores, statistics, quit };

// A main-menu entry: its label, its keys, the open range a press must lie in,
// the HitBox its release must stay in, and its frame.
struct TitleEntry {
  TitleChoice choice;
  const char* label;
  int labelX, labelY;
  int keys[2];    // -1: no second key
  DesignBox box;  // pointer x and design y, both open
  PointerBox hitBox;
  ChoiceFrame frame;
};

constexpr ChoiceFrame frameOf(int x1, int y1, int x2, int y2) {
  return {{{x1, y1, x2, y2, highlightColour, frameColour}, {}}, 1};
}

constexpr ChoiceFrame beginGameFrame = {{{79, 79, 241, 101, highlightColour, frameColour},
                                         {80, 80, 240, 100, highlightColour, frameColour}},
                                        2};

// The entries in the order a poll tests them. Enter is tried for OPTIONS too, but
// BEGIN GAME comes first and always takes it.
// clang-format off
constexpr TitleEntry titleEntries[] = {
    // entry, label at x y, keys; open box, HitBox, frame
    {TitleChoice::beginGame,  "BEGIN GAME",  106,  80, {'B', enterKey},
     {160, 480, 140, 176}, {160, 480,  80, 100}, beginGameFrame},
    {TitleChoice::options,    "OPTIONS",     124, 105, {'O', enterKey},
     {230, 410, 183, 219}, {230, 410, 104, 125}, frameOf(115, 105, 205, 125)},
    {TitleChoice::highScores, "HIGH SCORES", 102, 130, {'H', -1},
     {210, 430, 226, 262}, {210, 430, 129, 149}, frameOf(96, 130, 224, 150)},
    {TitleChoice::statistics, "STATISTICS",  114, 154, {'S', -1},
     {230, 410, 270, 304}, {230, 410, 154, 173}, frameOf(108, 154, 212, 174)},
    {TitleChoice::quit,       "QUIT",        140, 178, {'Q', -1},
     {270, 370, 312, 347}, {270, 370, 178, 198}, frameOf(132, 178, 188, 198)},
};
// clang-format on

// The screen of the options, high scores and statistics entries.
void runEntryScreen(TitleChoice choice) {
  switch (choice) {
    case TitleChoice::options: runOptionsMenu(); break;
    case TitleChoice::highScores: showHighScores(); break;
    case TitleChoice::statistics: showStatistics(); break;
    case TitleChoice::beginGame:
    case TitleChoice::quit: break;
  }
}

void clearMatchState() {
  playerScore = computerScore = 0;
  handNumber = 0;
  quitRequested = false;
}

// BEGIN GAME and GO: every match starts with no score, no hand and no quit, also
// BEGIN GAME after GO's match, which ran earlier in the same pass.
void startMatch() {
  clearMatchState();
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
  for (const TitleEntry& entry : titleEntries) restoreFrame(entry.frame);
  setcolor(15);
  settextstyle(TRIPLEX_FONT, 0, 1);
  for (const TitleEntry& entry : titleEntries) outtextxy(entry.labelX, entry.labelY, entry.label);
  setcolor(highlightColour);
  for (const TitleEntry& entry : titleEntries) {
    outtextxy(entry.labelX, entry.labelY, std::string(1, entry.label[0]));
  }
}

bool chosen(const TitleEntry& entry) {
  if (buttonPressed() && pointerInside(entry.box)) return true;
  return lastKey == entry.keys[0] || lastKey == entry.keys[1];
}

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
          indent + "Gin rummy for Linux, written by its developers.",
          indent + "There is no postal address: send questions and",
          indent + "reports to wherever you got your copy.",
          ""};
}

// Five to six seconds, unless a button or a key ends it sooner.
void waitForNotice() {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  gettime(hours, minutes, seconds, hundredths);
  int previous = seconds;
  int counter = 0;
  int x = 0, y = 0;
  bool ended = false;
  while (!ended) {
    readPointer(x, y);
    gettime(hours, minutes, seconds, hundredths);
    if (seconds != previous) ++counter;
    previous = seconds;
    ended = buttonState != 0 || keypressed() || counter >= noticeSeconds;
    if (!ended) delay(noticeRestMs);
  }
}

// The console after QUIT: the notice, its wait, and the cursor left below it.
void showSupportNotice() {
  while (keypressed()) readkey();
  closegraph();
  for (const std::string& line : supportNoticeLines()) writeLine(line);
  writeText(std::string("PRESS ANY ") + (mousePresent ? "MOUSE BUTTON" : "KEY") +
            " TO QUIT, OR WAIT 5 SECONDS.");
  waitForNotice();
  HitBox = wholePointerArea;
  waitForRelease();
  if (keypressed()) readkey();
  gotoxy(1, 13);
  clreol();
  gotoxy(1, 12);
  quitRequested = true;
}

// The chosen entry, after its flash and release; true after QUIT.
bool takeChoice(const TitleEntry& entry) {
  HitBox = entry.hitBox;
  hidePointer();
  flashFrame(entry.frame);
  waitForRelease();
  if (pressCancelled) {
    restoreFrame(entry.frame);
    showPointer();
    return false;
  }
  switch (entry.choice) {
    case TitleChoice::beginGame:
      showPointer();  // the match replaces the screen, frames and all
      startMatch();
      return false;
    case TitleChoice::quit: showSupportNotice(); return true;
    default: break;
  }
  restoreFrame(entry.frame);
  showPointer();
  runEntryScreen(entry.choice);
  returnToTitle = true;
  if (entry.choice == TitleChoice::options && playerName != loadedStatsName) loadStatistics();
  return false;
}

// One poll of the menu; true after QUIT.
bool pollTitle() {
  readPointerPosition(pointerX, pointerY);
  pollKeyboard();
  for (const TitleEntry& entry : titleEntries) {
    if (chosen(entry)) return takeChoice(entry);
  }
  return false;
}

void drawTitleScreen() {
  drawTitleText();
  drawMenu();
}

void startPass() {
  clearMatchState();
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

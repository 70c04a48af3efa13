/*
 * Paints the statistics held in memory, with three figures derived from them, and waits on the
 * single MAIN MENU choice. Painting happens once: each table row's index picks its value through
 * valueText, which reads the shared fields or calls derivedFigures. showStatistics then polls
 * pointer and keyboard until the choice goes through. Nothing here loads or writes records, so the
 * fields must hold the wanted ones beforehand.
 */
#include "records/statistics_screen.h"

#include <cmath>

#include "platform/devices/mouse.h"
#include "platform/program/reads.h"
#include "platform/video/graphics.h"
#include "records/statistics.h"
#include "screen/prompts.h"
#include "settings/settings.h"
#include "table/score_panel.h"

namespace {

struct StatisticsRow {
  ScreenText label;
  int valueX, valueY;
};

// The order must match statisticsRows, because the drawing loop casts a row's index to this type:
// row 3, DRAW GAMES, becomes drawsValue.
enum StatisticsValue {
  playedValue,
  wonValue,
  lostValue,
  drawsValue,
  handsValue,
  avgScoreValue,
  handsPerGameValue,
  wonPercentValue
};

constexpr StatisticsRow statisticsRows[] = {
    {{"GAMES PLAYED :", 10, 92}, 105, 92},          {{"GAMES WON :", 10, 120}, 105, 120},
    {{"GAMES LOST :", 10, 148}, 105, 148},          {{"DRAW GAMES :", 10, 176}, 105, 176},
    {{"HANDS PLAYED :", 150, 92}, 282, 92},         {{"AVG SCORE PER HAND :", 150, 120}, 282, 120},
    {{"AVG HANDS PER GAME :", 150, 148}, 282, 148}, {{"GAMES WON PERCENT :", 150, 176}, 282, 176},
};

constexpr ChoiceRow mainMenuButton = mainMenuRow(0, {"MAIN MENU", 106, 40, 'M', 106});

std::string plain(int value) { return formatNumber(value, 0); }

std::string oneDecimal(double q) {
  int whole = static_cast<int>(std::trunc(q));
  int tenths = static_cast<int>(std::round((q - whole) * 10));
  // Tenths can round up to 10 and must then carry into the whole part: 2.96 gives whole 2 and
  // tenths 10, shown as "3 . 0".
  if (tenths >= 10) {
    tenths -= 10;
    whole += 1;
  }
  return plain(whole) + " . " + plain(tenths);
}

std::string valueText(StatisticsValue value) {
  switch (value) {
    case playedValue: return plain(gamesPlayed);
    case wonValue: return plain(gamesWon);
    case lostValue: return plain(gamesLost);
    case drawsValue: return plain(gamesPlayed - gamesWon - gamesLost);
    case handsValue: return plain(handsPlayed);
    case avgScoreValue: return plain(avgScoreWhole) + " . " + plain(avgScoreTenths);
    case handsPerGameValue: return derivedFigures(gamesPlayed, gamesWon, handsPlayed).handsPerGame;
    case wonPercentValue: return derivedFigures(gamesPlayed, gamesWon, handsPlayed).wonPercent;
  }
  return {};
}

void drawStatisticsScreen() {
  hidePointer();
  cleardevice();
  setfillstyle(1, 15);
  bar(40, 34, 279, 36);
  setPointerPosition(304, 48);
  setcolor(frameColour);
  settextstyle(TRIPLEX_FONT, 0, 3);
  outtextxy(55, 1, "PLAYER STATISTICS");
  restoreRow(mainMenuButton);
  setcolor(15);
  settextstyle(TRIPLEX_FONT, 0, 1);
  drawRowTexts({&mainMenuButton, 1});
  outtextxy(10, 63, "PLAYER NAME :");
  setcolor(highlightColour);
  outtextxy(160, 63, playerName);
  drawHotLetters({&mainMenuButton, 1});
  settextstyle(SMALL_FONT, 0, 4);
  // Another figure needs a table row, an enum value, a case in valueText and a higher bound here.
  for (int i = 0; i < 8; ++i) {
    const StatisticsRow& row = statisticsRows[i];
    setcolor(15);
    outtextxy(row.label.x, row.label.y, row.label.text);
    setcolor(highlightColour);
    outtextxy(row.valueX, row.valueY, valueText(StatisticsValue(i)));
  }
  showPointer();
  setfillstyle(1, 0);
}

// Any button chooses MAIN MENU.
bool pressedOn(const ChoiceRow& row) { return buttonState != 0 && pointerOn(row); }

}  // namespace

DerivedFigures derivedFigures(int gamesPlayed, int gamesWon, int handsPlayed) {
  // Keeps the divisions below from a zero divisor. With 4 games played, 3 won and 10 hands the
  // results are "2 . 5" and "75 . 0".
  if (gamesPlayed <= 0) return {"0 . 0", "0 . 0"};
  const double handsPerGame = double(handsPlayed) / double(gamesPlayed);
  const double wonPercent = double(gamesWon) / double(gamesPlayed) * 100;
  return {oneDecimal(handsPerGame), oneDecimal(wonPercent)};
}

void showStatistics() {
  drawStatisticsScreen();
  for (;;) {
    readPointerPosition(pointerX, pointerY);
    pollKeyboard();
    bool byKey = false;
    if (chosenRow({&mainMenuButton, 1}, pressedOn, byKey) < 0) continue;
    if (pressRow(mainMenuButton)) break;
    // The press left its box. pressRow has left the frame flashed and the pointer hidden, so both
    // are put back before polling goes on.
    restoreRow(mainMenuButton);
    showPointer();
  }
  cleardevice();
  showPointer();
}

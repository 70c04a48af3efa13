#include "settings/options_menu.h"

#include <iterator>
#include <string>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/reads.h"
#include "platform/video/graphics.h"
#include "screen/choice_row.h"
#include "screen/prompts.h"
#include "settings/options_file.h"
#include "settings/settings.h"
#include "table/score_panel.h"

namespace {

enum OptionField {
  mainMenuEntry,
  nameEntry,
  ginValueEntry,
  undercutEntry,
  scoreLimitEntry,
  oklahomaEntry,
  bigCardsEntry,
  easyGameEntry,
  knockingEntry,
  pointerEntry,
  sortByEntry,
  saveOptionsEntry
};

// The entries in the order a poll tests them, which is the order of OptionField.
// clang-format off
constexpr ChoiceRow optionsRows[] = {
    // field        open range            keys   HitBox
    //   frame                           label and where, hot letter and its x
    mainMenuRow(mainMenuEntry, {"MAIN MENU", 112, 42, 'M', 112}),
    {nameEntry,        {270, 110, 485, 146}, false, "N",   {270,  63, 485,  83},
     boxFrame(135,  63, 242,  83),       {"NAME:",        75,  65, 'N',  75}},
    {ginValueEntry,    {230, 152, 300, 184}, false, "G",   {230,  87, 300, 105},
     boxFrame(115,  87, 150, 105),       {"GIN VALUE:",   10,  86, 'G',  10}},
    {undercutEntry,    {560, 152, 630, 184}, false, "U",   {560,  87, 630, 105},
     boxFrame(280,  87, 315, 105),       {"UNDERCUT:",   175,  88, 'U', 175}},
    {scoreLimitEntry,  {230, 192, 300, 225}, false, "+=-", {230, 109, 300, 128},
     boxFrame(115, 110, 150, 128),       {"SCORELIMIT",   10, 111}},
    {oklahomaEntry,    {230, 232, 300, 264}, false, "O",   {230, 132, 300, 150},
     boxFrame(115, 132, 150, 150),       {"OKLAHOMA:",    10, 133, 'O',  10}},
    {bigCardsEntry,    {560, 192, 630, 225}, false, "B",   {560, 109, 630, 128},
     boxFrame(280, 110, 315, 128),       {"BIG CARDS:",  175, 111, 'B', 175}},
    {easyGameEntry,    {560, 232, 630, 264}, false, "E",   {560, 132, 630, 150},
     boxFrame(280, 132, 315, 150),       {"EASY GAME:",  175, 133, 'E', 175}},
    {knockingEntry,    {230, 272, 300, 304}, false, "K",   {230, 155, 300, 173},
     boxFrame(115, 155, 150, 173),       {"KNOCKING:",    10, 156, 'K',  10}},
    {pointerEntry,     {560, 272, 630, 304}, false, "P",   {560, 155, 630, 173},
     boxFrame(280, 155, 315, 173),       {"POINTER:",    175, 156, 'P', 175}},
    {sortByEntry,      {210, 312, 300, 344}, false, "R",   {210, 178, 300, 196},
     boxFrame(105, 178, 150, 196),       {"SORT BY:",     10, 179, 'R',  30}},
    {saveOptionsEntry, {350, 312, 630, 344}, false, "S",   {350, 178, 630, 196},
     boxFrame(175, 178, 315, 196),       {"SAVE OPTIONS", 186, 179, 'S', 186}},
};
// clang-format on

// Where an entry shows its value: at (x, y), a yes/no field's "no" text at noX
// instead; the area is cleared before the value is drawn anew. An entry without a
// value has an empty area.
struct ValuePlace {
  int x, y, noX;
  ScreenRect area;
};

constexpr ScreenRect noArea = {0, 0, -1, -1};

// clang-format off
constexpr ValuePlace valuePlaces[] = {
    {0, 0, 0, noArea},                          // MAIN MENU
    {142,  65, 142, {136,  64, 241,  82}},      // NAME
    {118,  88, 118, {116,  88, 149, 104}},      // GIN VALUE
    {281,  88, 281, {281,  88, 314, 104}},      // UNDERCUT
    {118, 111, 118, {116, 111, 149, 127}},      // SCORELIMIT
    {119, 133, 125, {116, 133, 149, 149}},      // OKLAHOMA
    {284, 111, 290, {281, 111, 314, 127}},      // BIG CARDS
    {284, 133, 290, {281, 133, 314, 149}},      // EASY GAME
    {119, 156, 125, {115, 155, 150, 173}},      // KNOCKING
    {280, 156, 280, {280, 155, 315, 173}},      // POINTER
    {110, 179, 111, {105, 178, 150, 196}},      // SORT BY
    {0, 0, 0, noArea},                          // SAVE OPTIONS
};
// clang-format on

// Both tables hold the entries in the order of OptionField.
constexpr bool inFieldOrder() {
  for (int field = 0; field < int(std::size(optionsRows)); ++field) {
    if (optionsRows[field].choice != field) return false;
  }
  return std::size(optionsRows) == std::size(valuePlaces);
}
static_assert(inFieldOrder());

constexpr int nameLength = 8;

// Where a yes/no field shows its value: the "no" text stands further right.
int yesNoX(const ValuePlace& place, bool yes) { return yes ? place.x : place.noX; }

std::string yesNo(bool yes) { return yes ? "YES" : "NO"; }

std::string levelText() { return proGame ? "PRO" : yesNo(easyGame); }

// NO, YES, PRO and round again.
void nextLevel() {
  const bool wasNo = !easyGame && !proGame;
  proGame = easyGame;
  easyGame = wasNo;
}

int shownPointerNumber() { return storedPointerShape != 0 ? storedPointerShape : pointerShape; }

void drawValue(OptionField field) {
  const ValuePlace& place = valuePlaces[field];
  auto show = [&](const std::string& text, int x) { outtextxy(x, place.y, text); };
  switch (field) {
    case nameEntry: show(playerName, place.x); break;
    case ginValueEntry: show(formatNumber(ginBonus, 1), place.x); break;
    case undercutEntry: show(formatNumber(undercutBonus, 1), place.x); break;
    case scoreLimitEntry: show(formatNumber(scoreLimit, 1), place.x); break;
    case oklahomaEntry: show(yesNo(oklahoma), yesNoX(place, oklahoma)); break;
    case bigCardsEntry: show(yesNo(bigCards), yesNoX(place, bigCards)); break;
    case easyGameEntry: show(levelText(), yesNoX(place, easyGame || proGame)); break;
    case knockingEntry: show(yesNo(knocking), yesNoX(place, knocking)); break;
    case pointerEntry: show(formatNumber(shownPointerNumber(), 1), place.x); break;
    case sortByEntry: show(sortByRank ? "RANK" : "SUIT", yesNoX(place, sortByRank)); break;
    case mainMenuEntry:
    case saveOptionsEntry: break;
  }
}

void clearValue(OptionField field) {
  const ScreenRect& area = valuePlaces[field].area;
  bar(area.x1, area.y1, area.x2, area.y2);
}

// Clears the value area with the background fill and draws the value anew.
void redrawValue(OptionField field) {
  clearValue(field);
  setcolor(highlightColour);
  drawValue(field);
}

void drawOptionsMenu() {
  hidePointer();
  cleardevice();
  setfillstyle(1, 15);
  setPointerPosition(304, 48);
  bar(45, 34, 269, 37);
  setcolor(highlightColour);
  settextstyle(TRIPLEX_FONT, 0, 4);
  outtextxy(45, 1, "OPTIONS MENU");
  drawRowFrames(optionsRows);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 6);
  drawRowTexts(optionsRows);
  setcolor(frameColour);
  drawHotLetters(optionsRows);
  setcolor(highlightColour);
  for (const ChoiceRow& row : optionsRows) drawValue(OptionField(row.choice));
  // The plus-over-minus sign beside the score limit.
  setfillstyle(1, frameColour);
  bar(105, 116, 112, 117);
  bar(108, 113, 109, 120);
  bar(105, 123, 112, 124);
  showPointer();
  setfillstyle(1, 0);
}

// The name editor's keys, tested in upper case: space, ! and ", "," to ":", ?, A to Z.
bool nameKeyAllowed(unsigned char upper) {
  return upper == ' ' || upper == '!' || upper == '"' || (upper >= ',' && upper <= ':') ||
         upper == '?' || (upper >= 'A' && upper <= 'Z');
}

void discardWaitingKeys() {
  while (keypressed()) readkey();
}

// A key of the name editor: typed into the name before the cursor mark, or taken
// back by Backspace. True for Enter.
bool typeNameKey(int& count) {
  const auto code = static_cast<unsigned char>(readkey());
  if (code == 0) {
    readkey();  // an extended key: both codes are dropped
    return false;
  }
  std::string typed = playerName.substr(0, playerName.size() - 1);
  if (nameKeyAllowed(upperCaseKey(code)) && count < nameLength) {
    typed += static_cast<char>(code);  // kept in its own case
    ++count;
  } else if (code == 8 && count > 0) {
    typed.pop_back();
    --count;
  } else {
    return code == 13;
  }
  playerName = typed + "_";
  redrawValue(nameEntry);
  return false;
}

bool onlySpaces(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The old name is gone: the player types a new one from scratch, up to eight
// characters, ended by Enter or any button.
void editName() {
  clearValue(nameEntry);
  int count = 0;
  discardWaitingKeys();
  playerName.assign(1, '_');  // assign, not = "_": g++ 12 warns wrongly of overlap on the latter
  setcolor(highlightColour);
  drawValue(nameEntry);
  setTextEntry(true);
  bool done = false;
  while (!done) {
    int x = 0, y = 0;
    do {
      readPointer(x, y);
    } while (buttonState == 0 && !keypressed());
    done = buttonState != 0 || typeNameKey(count);
  }
  setTextEntry(false);
  if (buttonPressed()) waitForRelease();
  playerName.pop_back();
  if (onlySpaces(playerName)) playerName = "PLAYER";
  redrawValue(nameEntry);
  lastKey = noKey;
}

void changeScoreLimit(bool up, bool down) {
  if (up) {
    scoreLimit += 50;
  } else if (down) {
    scoreLimit -= 50;
  }
  if (scoreLimit > 500) scoreLimit = 0;
  if (scoreLimit < 0) scoreLimit = 500;
}

// Without a mouse the number read from the options file cycles, and the pointer stays.
void nextPointerShape() {
  if (storedPointerShape != 0) {
    storedPointerShape = storedPointerShape + 1 > 7 ? 1 : storedPointerShape + 1;
  } else {
    pointerShape = pointerShape + 1 > 7 ? 1 : pointerShape + 1;
    selectPointerShape(pointerShape);
  }
}

void saveOptions() {
  showPointer();
  saveSettings();
  hidePointer();
}

void performAction(OptionField field, bool up, bool down) {
  switch (field) {
    case nameEntry: editName(); return;
    case ginValueEntry: ginBonus = ginBonus == 20 ? 25 : 20; break;
    case undercutEntry: undercutBonus = undercutBonus == 25 ? 10 : 25; break;
    case scoreLimitEntry: changeScoreLimit(up, down); break;
    case oklahomaEntry: oklahoma = !oklahoma; break;
    case bigCardsEntry: bigCards = !bigCards; break;
    case easyGameEntry: nextLevel(); break;
    case knockingEntry: knocking = !knocking; break;
    case pointerEntry: nextPointerShape(); break;
    case sortByEntry: sortByRank = !sortByRank; break;
    case saveOptionsEntry: saveOptions(); return;
    case mainMenuEntry: return;
  }
  redrawValue(field);
}

// True when the menu is left.
bool handleEntry(const ChoiceRow& row) {
  // The score limit's direction comes from the press or key, before the wait clears them.
  const bool up = buttonState == 1 || lastKey == '+' || lastKey == '=';
  const bool down = buttonState == 2 || lastKey == '-';
  const bool through = pressRow(row);
  if (row.choice == mainMenuEntry && through) {
    cleardevice();
    showPointer();
    return true;
  }
  if (through) performAction(OptionField(row.choice), up, down);
  restoreRow(row);
  showPointer();
  return false;
}

// MAIN MENU takes any button; the other entries only a press of exactly the left or
// the right button. The buttons are read for the entry under the pointer only: the
// boxes do not overlap, so that is the one a press can choose.
bool pressedOn(const ChoiceRow& row) {
  const bool inside = pointerOn(row);
  return row.choice == mainMenuEntry ? inside && buttonState != 0 : inside && buttonPressed();
}

}  // namespace

void runOptionsMenu() {
  drawOptionsMenu();
  bool leaving = false;
  while (!leaving) {
    showPointer();
    readPointerPosition(pointerX, pointerY);
    pollKeyboard();
    bool byKey = false;
    const int chosen = chosenRow(optionsRows, pressedOn, byKey);
    if (chosen >= 0) leaving = handleEntry(optionsRows[chosen]);
  }
}

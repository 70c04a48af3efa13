#include "settings/options_menu.h"

#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "settings/options_file.h"
#include "settings/settings.h"
#include "table/choices.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

enum class OptionField {
  mainMenu,
  name,
  ginValue,
  undercut,
  scoreLimit,
  oklahoma,
  bigCards,
  easyGame,
  knocking,
  pointer,
  sortBy,
  saveOptions
};

// One entry of the menu. The value is drawn at (valueX, valueY); a yes/no field
// draws its "no" text at noX instead. An entry without a value has an empty area.
struct OptionsEntry {
  OptionField field;
  ScreenRect box;
  TableText label;
  char hotLetter;  // 0: none
  int hotX;        // on the label's row
  std::string_view keys;
  DesignBox open;  // pointer x and design y, open ranges
  PointerBox hit;
  int valueX, valueY, noX;
  ScreenRect valueArea;
};

constexpr ScreenRect noArea = {0, 0, -1, -1};

// In the order a poll tests them.
// clang-format off
constexpr OptionsEntry optionsEntries[] = {
    // field, box, label and where, hot letter and its x, keys;
    //   open range, HitBox, value x and y, the "no" text's x, value area
    {OptionField::mainMenu,   {75, 41, 242, 59},    {"MAIN MENU", 112, 42},   'M', 112, "M\r",
     {150, 485, 72, 104},  {150, 485, 41, 59}, 0, 0, 0, noArea},
    {OptionField::name,       {135, 63, 242, 83},   {"NAME:", 75, 65},        'N', 75,  "N",
     {270, 485, 110, 146},  {270, 485, 63, 83}, 142, 65, 142, {136, 64, 241, 82}},
    {OptionField::ginValue,   {115, 87, 150, 105},  {"GIN VALUE:", 10, 86},   'G', 10,  "G",
     {230, 300, 152, 184},  {230, 300, 87, 105}, 118, 88, 118, {116, 88, 149, 104}},
    {OptionField::undercut,   {280, 87, 315, 105},  {"UNDERCUT:", 175, 88},   'U', 175, "U",
     {560, 630, 152, 184},  {560, 630, 87, 105}, 281, 88, 281, {281, 88, 314, 104}},
    {OptionField::scoreLimit, {115, 110, 150, 128}, {"SCORELIMIT", 10, 111},  0,   0,   "+=-",
     {230, 300, 192, 225},  {230, 300, 109, 128}, 118, 111, 118, {116, 111, 149, 127}},
    {OptionField::oklahoma,   {115, 132, 150, 150}, {"OKLAHOMA:", 10, 133},   'O', 10,  "O",
     {230, 300, 232, 264},  {230, 300, 132, 150}, 119, 133, 125, {116, 133, 149, 149}},
    {OptionField::bigCards,   {280, 110, 315, 128}, {"BIG CARDS:", 175, 111}, 'B', 175, "B",
     {560, 630, 192, 225},  {560, 630, 109, 128}, 284, 111, 290, {281, 111, 314, 127}},
    {OptionField::easyGame,   {280, 132, 315, 150}, {"EASY GAME:", 175, 133}, 'E', 175, "E",
     {560, 630, 232, 264},  {560, 630, 132, 150}, 284, 133, 290, {281, 133, 314, 149}},
    {OptionField::knocking,   {115, 155, 150, 173}, {"KNOCKING:", 10, 156},   'K', 10,  "K",
     {230, 300, 272, 304},  {230, 300, 155, 173}, 119, 156, 125, {115, 155, 150, 173}},
    {OptionField::pointer,    {280, 155, 315, 173}, {"POINTER:", 175, 156},   'P', 175, "P",
     {560, 630, 272, 304},  {560, 630, 155, 173}, 280, 156, 280, {280, 155, 315, 173}},
    {OptionField::sortBy,     {105, 178, 150, 196}, {"SORT BY:", 10, 179},    'R', 30,  "R",
     {210, 300, 312, 344},  {210, 300, 178, 196}, 110, 179, 111, {105, 178, 150, 196}},
    {OptionField::saveOptions, {175, 178, 315, 196}, {"SAVE OPTIONS", 186, 179}, 'S', 186, "S",
     {350, 630, 312, 344},  {350, 630, 178, 196}, 0, 0, 0, noArea},
};
// clang-format on

constexpr int nameLength = 8;

const OptionsEntry& entryOf(OptionField field) {
  for (const OptionsEntry& entry : optionsEntries) {
    if (entry.field == field) return entry;
  }
  return optionsEntries[0];
}

// Where a yes/no field shows its value: the "no" text stands further right.
int yesNoX(const OptionsEntry& entry, bool yes) { return yes ? entry.valueX : entry.noX; }

std::string yesNo(bool yes) { return yes ? "YES" : "NO"; }

int shownPointerNumber() { return storedPointerShape != 0 ? storedPointerShape : pointerShape; }

void drawValue(const OptionsEntry& entry) {
  auto show = [&](const std::string& text, int x) { outtextxy(x, entry.valueY, text); };
  switch (entry.field) {
    case OptionField::name: show(playerName, entry.valueX); break;
    case OptionField::ginValue: show(formatNumber(ginBonus, 1), entry.valueX); break;
    case OptionField::undercut: show(formatNumber(undercutBonus, 1), entry.valueX); break;
    case OptionField::scoreLimit: show(formatNumber(scoreLimit, 1), entry.valueX); break;
    case OptionField::oklahoma: show(yesNo(oklahoma), yesNoX(entry, oklahoma)); break;
    case OptionField::bigCards: show(yesNo(bigCards), yesNoX(entry, bigCards)); break;
    case OptionField::easyGame: show(yesNo(easyGame), yesNoX(entry, easyGame)); break;
    case OptionField::knocking: show(yesNo(knocking), yesNoX(entry, knocking)); break;
    case OptionField::pointer: show(formatNumber(shownPointerNumber(), 1), entry.valueX); break;
    case OptionField::sortBy: show(sortByRank ? "RANK" : "SUIT", yesNoX(entry, sortByRank)); break;
    case OptionField::mainMenu:
    case OptionField::saveOptions: break;
  }
}

// Clears the value area with the background fill and draws the value anew.
void redrawValue(const OptionsEntry& entry) {
  const ScreenRect& area = entry.valueArea;
  bar(area.x1, area.y1, area.x2, area.y2);
  setcolor(highlightColour);
  drawValue(entry);
}

void drawBox(const OptionsEntry& entry, int colour) {
  setcolor(colour);
  rectangle(entry.box.x1, entry.box.y1, entry.box.x2, entry.box.y2);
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
  for (const OptionsEntry& entry : optionsEntries) drawBox(entry, frameColour);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 6);
  for (const OptionsEntry& entry : optionsEntries) {
    outtextxy(entry.label.x, entry.label.y, entry.label.text);
  }
  setcolor(frameColour);
  for (const OptionsEntry& entry : optionsEntries) {
    if (entry.hotLetter != 0) outtextxy(entry.hotX, entry.label.y, std::string(1, entry.hotLetter));
  }
  setcolor(highlightColour);
  for (const OptionsEntry& entry : optionsEntries) drawValue(entry);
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

unsigned char upperCase(unsigned char code) {
  return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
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
  if (nameKeyAllowed(upperCase(code)) && count < nameLength) {
    typed += static_cast<char>(code);  // kept in its own case
    ++count;
  } else if (code == 8 && count > 0) {
    typed.pop_back();
    --count;
  } else {
    return code == 13;
  }
  playerName = typed + "_";
  redrawValue(entryOf(OptionField::name));
  return false;
}

bool onlySpaces(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The old name is gone: the player types a new one from scratch, up to eight
// characters, ended by Enter or any button.
void editName() {
  const OptionsEntry& entry = entryOf(OptionField::name);
  const ScreenRect& area = entry.valueArea;
  bar(area.x1, area.y1, area.x2, area.y2);
  int count = 0;
  discardWaitingKeys();
  playerName.assign(1, '_');  // assign, not = "_": g++ 12 warns wrongly of overlap on the latter
  setcolor(highlightColour);
  drawValue(entry);
  bool done = false;
  while (!done) {
    int x = 0, y = 0;
    do {
      readPointer(x, y);
    } while (buttonState == 0 && !keypressed());
    done = buttonState != 0 || typeNameKey(count);
  }
  if (buttonPressed()) waitForRelease();
  playerName.pop_back();
  if (onlySpaces(playerName)) playerName = "PLAYER";
  redrawValue(entry);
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

void performAction(const OptionsEntry& entry, bool up, bool down) {
  switch (entry.field) {
    case OptionField::name: editName(); return;
    case OptionField::ginValue: ginBonus = ginBonus == 20 ? 25 : 20; break;
    case OptionField::undercut: undercutBonus = undercutBonus == 25 ? 10 : 25; break;
    case OptionField::scoreLimit: changeScoreLimit(up, down); break;
    case OptionField::oklahoma: oklahoma = !oklahoma; break;
    case OptionField::bigCards: bigCards = !bigCards; break;
    case OptionField::easyGame: easyGame = !easyGame; break;
    case OptionField::knocking: knocking = !knocking; break;
    case OptionField::pointer: nextPointerShape(); break;
    case OptionField::sortBy: sortByRank = !sortByRank; break;
    case OptionField::saveOptions: saveOptions(); return;
    case OptionField::mainMenu: return;
  }
  redrawValue(entry);
}

// True when the menu is left.
bool handleEntry(const OptionsEntry& entry) {
  // The score limit's direction comes from the press or key, before the wait clears them.
  const bool up = buttonState == 1 || lastKey == '+' || lastKey == '=';
  const bool down = buttonState == 2 || lastKey == '-';
  HitBox = entry.hit;
  hidePointer();
  drawBox(entry, highlightColour);
  waitForRelease();
  if (entry.field == OptionField::mainMenu && !pressCancelled) {
    cleardevice();
    showPointer();
    return true;
  }
  if (!pressCancelled) performAction(entry, up, down);
  drawBox(entry, frameColour);
  showPointer();
  return false;
}

bool keyChooses(const OptionsEntry& entry) {
  return entry.keys.find(static_cast<char>(lastKey)) != std::string_view::npos;
}

// MAIN MENU takes any button; the other entries only a press of exactly the left or
// the right button. The buttons are read for the entry under the pointer only: the
// boxes do not overlap, so that is the one a press can choose.
bool entryChosen(const OptionsEntry& entry) {
  const bool inside = pointerInside(entry.open);
  const bool pressed =
      entry.field == OptionField::mainMenu ? buttonState != 0 : inside && buttonPressed();
  return (pressed && inside) || keyChooses(entry);
}

}  // namespace

void runOptionsMenu() {
  drawOptionsMenu();
  bool leaving = false;
  while (!leaving) {
    showPointer();
    readPointerPosition(pointerX, pointerY);
    pollKeyboard();
    for (const OptionsEntry& entry : optionsEntries) {
      if (entryChosen(entry)) {
        leaving = handleEntry(entry);
        break;
      }
    }
  }
}

/*
 * Emulates a mouse driver in the global mouseDriver and gives the program its pointer service on
 * top of it. The display, a script or a replay feeds positions and buttons in through driverMoveTo
 * and driverSetButtons; the program takes them out through driverRead, which also sets
 * buttonState. A press is latched between the two sides until a read has seen it. startMouseModule
 * comes first: it settles whether there is a mouse and turns the mask texts into the shapes that
 * selectPointerShape hands out.
 */
#include "platform/devices/mouse.h"

#include <algorithm>

#include "platform/devices/handed_input.h"

namespace {

// Pointer shapes as mask texts: 16 screen-mask rows, then 16 cursor-mask rows.
struct ShapeText {
  const char* rows[32];
  // The hot spot is the mask column and row that lie on the pointer's position. The -1, -1 of
  // shape 1 puts the whole mask one unit right of and below the position.
  int hotSpotX;
  int hotSpotY;
};

// A 0 in the screen mask blacks the pixel, a 1 keeps it; a 1 in the cursor mask then inverts the
// result. Row 1 of shape 1 has 0001... over 0100...: columns 0 and 2 turn black, column 1 is black
// inverted, and from column 3 on the screen shows through. Entries 0 to 7 fill pointerShapes,
// entry 8 fills diskShape.
constexpr ShapeText shapeTexts[9] = {
    // 0: none
    {{
         "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     },
     0,
     0},
    // 1: arrow to the upper left
    {{
         "0011111111111111", "0001111111111111", "0000111111111111", "0000011111111111",
         "0000001111111111", "0000000111111111", "0000000011111111", "0000000001111111",
         "0000000000111111", "0000000000111111", "0000000111111111", "0001000011111111",
         "0011000011111111", "1111100001111111", "1111100001111111", "1111110001111111",
         "0000000000000000", "0100000000000000", "0110000000000000", "0111000000000000",
         "0111100000000000", "0111110000000000", "0111111000000000", "0111111100000000",
         "0111111110000000", "0111111000000000", "0111110000000000", "0100011000000000",
         "0000011000000000", "0000001100000000", "0000001100000000", "0000000000000000",
     },
     -1,
     -1},
    // 2: arrow up
    {{
         "1111111011111111", "1111110001111111", "1111100000111111", "1111000000011111",
         "1110000000001111", "1100000000000111", "1000000000000011", "0000000000000001",
         "0000000000000001", "1111100000111111", "1111100000111111", "1111100000111111",
         "1111100000111111", "1111100000111111", "1111100000111111", "1111111111111111",
         "0000000000000000", "0000000100000000", "0000001110000000", "0000011111000000",
         "0000111111100000", "0001111111110000", "0011111111111000", "0111111111111100",
         "0000001110000000", "0000001110000000", "0000001110000000", "0000001110000000",
         "0000001110000000", "0000001110000000", "0000000000000000", "0000000000000000",
     },
     7,
     0},
    // 3: arrow left
    {{
         "1111110000111111", "1111100000111111", "1111000000111111", "1110000000111111",
         "1100000000000000", "1000000000000000", "0000000000000000", "1000000000000000",
         "1100000000000000", "1110000000111111", "1111000000111111", "1111100000111111",
         "1111110000111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "0000000000000000", "0000001110000000", "0000011110000000", "0000111110000000",
         "0001111110000000", "0011111111111110", "0111111111111110", "0011111111111110",
         "0001111110000000", "0000111110000000", "0000011110000000", "0000001110000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     },
     0,
     6},
    // 4: hand pointing up
    {{
         "1111001111111111", "1110000111111111", "1110000111111111", "1110000111111111",
         "1110000111111111", "1110000000000001", "1110000000000000", "1110000000000000",
         "1000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "1000000000000001", "1100000000000011",
         "0000110000000000", "0001001000000000", "0001001000000000", "0001001000000000",
         "0001001000000000", "0001001111111110", "0001001001001001", "0001001001001001",
         "0111001001001001", "1001000000000001", "1001000000000001", "1001000000000001",
         "1000000000000001", "1000000000000001", "0100000000000010", "0011111111111100",
     },
     5,
     0},
    // 5: diagonal cross
    {{
         "0000011111100000", "0000001111000000", "1000000110000001", "1100000000000011",
         "1110000000000111", "1111000000001111", "1110000000000111", "1100000000000011",
         "1000000110000001", "0000001111000000", "0000011111100000", "1111111111111111",
         "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "0000000000000000", "0111100000011110", "0011110000111100", "0001111001111000",
         "0000111111110000", "0000011111100000", "0000111111110000", "0001111001111000",
         "0011110000111100", "0111100000011110", "0000000000000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     },
     7,
     5},
    // 6: upright cross
    {{
         "1111100000111111", "1111100000111111", "1111100000111111", "1111100000111111",
         "0000000000000001", "0000000000000001", "0000000000000001", "0000000000000001",
         "1111100000111111", "1111100000111111", "1111100000111111", "1111100000111111",
         "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
         "0000000000000000", "0000001110000000", "0000001110000000", "0000001110000000",
         "0000001110000000", "0111111111111100", "0111111111111100", "0000001110000000",
         "0000001110000000", "0000001110000000", "0000001110000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     },
     7,
     5},
    // 7: cross-hair in a circle
    {{
         "1111100000011111", "1110000000000111", "1100000000000011", "1000110000110001",
         "0001110000111000", "0000000000000000", "0000000110000000", "0000000110000000",
         "0000000000000000", "0001110000111000", "1000110000110001", "1100000000000011",
         "1110000000000111", "1111100000011111", "1111111111111111", "1111111111111111",
         "0000000000000000", "0000111111110000", "0001100110011000", "0010000110000100",
         "0100000110000010", "0100000000000010", "0111110000111110", "0111110000111110",
         "0100000000000010", "0100000110000010", "0010000110000100", "0001100110011000",
         "0000111111110000", "0000000000000000", "0000000000000000", "0000000000000000",
     },
     7,
     6},
    // disk: floppy disk
    {{
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
         "0000000000000000", "0000000110000000", "0000000110000000", "0000000000000000",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
         "0000000000000000", "1111111111111111", "1111111111111111", "1111111111111111",
         "0000000000000000", "0111111111111110", "0111111111111100", "0111111111111100",
         "0111111001111110", "0111110000111110", "0111110000111110", "0111111001111110",
         "0111111111111110", "0111111001111110", "0111111001111110", "0111111111111110",
         "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
     },
     7,
     5},
};

// Pairs text row r with text row 16 + r, so all 32 rows must be there: row 0 of the shape comes
// from texts 0 and 16, row 15 from texts 15 and 31.
PointerShape shapeFromText(const ShapeText& text) {
  PointerShape shape{};
  for (int row = 0; row < 16; ++row) {
    shape.screenMask[row] = parseMaskRow(text.rows[row]);
    shape.cursorMask[row] = parseMaskRow(text.rows[16 + row]);
  }
  shape.hotSpotX = int16_t(text.hotSpotX);
  shape.hotSpotY = int16_t(text.hotSpotY);
  return shape;
}

// The driver's button bits as the program's button state.
uint8_t buttonStateFor(int bits) {
  // The two codes differ from 3 on: left and right together are bits 1 + 2 = 3 and give state 4,
  // while the middle button alone is bit value 4 and gives state 3. The middle button with another
  // one (5, 6, 7) reads as no button.
  switch (bits & 7) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 3;
    default: return 0;
  }
}

// std::clamp needs min <= max, which the range setters ensure by sorting their arguments. Called
// after each change of the position or the ranges, so the position never stays outside them.
void clampPosition() {
  mouseDriver.x = std::clamp(mouseDriver.x, mouseDriver.minX, mouseDriver.maxX);
  mouseDriver.y = std::clamp(mouseDriver.y, mouseDriver.minY, mouseDriver.maxY);
}

}  // namespace

void resetMouse() {
  // Everything below tests mousePresent, so a change of mouseDriver.installed reaches the pointer
  // service only through a reset.
  mousePresent = mouseDriver.installed;
  pointerVisible = false;
  if (!mousePresent) return;
  // One below shown: the first showPointer brings the counter to 0.
  mouseDriver.showCounter = -1;
  mouseDriver.minX = 0;
  mouseDriver.maxX = 639;
  mouseDriver.minY = 0;
  mouseDriver.maxY = 199;
  mouseDriver.x = 320;
  mouseDriver.y = 100;
  // Taken from the text, not from pointerShapes, because startMouseModule resets before it fills
  // that array.
  mouseDriver.shape = shapeFromText(shapeTexts[1]);
}

void showPointer() {
  if (pointerVisible) return;
  // pointerVisible lets only a real change through, so repeated calls do not pile up: the counter
  // goes from -1 to 0 here and back to -1 in hidePointer, and never above 0.
  if (mousePresent && mouseDriver.showCounter < 0) ++mouseDriver.showCounter;
  pointerVisible = true;
}

void hidePointer() {
  if (!pointerVisible) return;
  if (mousePresent) --mouseDriver.showCounter;
  pointerVisible = false;
}

void driverRead(int& x, int& y) {
  // Counted without a mouse too. PointerQueue compares this count to tell whether the program has
  // had time to see a change.
  ++mouseDriver.reads;
  if (!mousePresent) {
    buttonState = 0;
    x = y = 0;
    return;
  }
  x = mouseDriver.x;
  y = mouseDriver.y;
  // Uses the latched buttons, so a button pressed and released since the last read still shows as
  // pressed this once.
  buttonState = buttonStateFor(mouseDriver.buttons);
  // Every press has been seen now: a release that came meanwhile counts from here.
  mouseDriver.unseenPresses = 0;
  // From here on the buttons are as really held: after a quick click this read reports the press
  // and the next one the release.
  mouseDriver.buttons = mouseDriver.held;
}

bool driverPlace(int x, int y) {
  // A jump by the program itself, so unlike driverMoveTo it adds nothing to handedInput.
  if (!mousePresent) return false;
  mouseDriver.x = x;
  mouseDriver.y = y;
  clampPosition();
  return true;
}

void setPointerXRange(int min, int max) {
  if (!mousePresent) return;
  // The bounds may come in either order: (500, 100) sets 100 to 500. A pointer outside the new
  // range moves to its nearest edge at once.
  mouseDriver.minX = std::min(min, max);
  mouseDriver.maxX = std::max(min, max);
  clampPosition();
}

void setPointerYRange(int min, int max) {
  if (!mousePresent) return;
  mouseDriver.minY = std::min(min, max);
  mouseDriver.maxY = std::max(min, max);
  clampPosition();
}

void setPointerShape(const PointerShape& shape) {
  if (mousePresent) mouseDriver.shape = shape;
}

void setPressDelay(int ms) { pressDelay = ms; }

void selectPointerShape(int n) {
  // Other numbers leave the present shape alone; diskShape has no number here and goes through
  // setPointerShape.
  if (n < 0 || n > 7) return;
  setPointerShape(pointerShapes[n]);
}

// Reads the text as binary digits, the leftmost the highest: "1100" gives 8 + 4 = 12. With 16
// characters the first one lands in bit 15, the leftmost pixel. An empty text gives 0.
uint16_t parseMaskRow(const std::string& text) {
  const int n = int(text.size());
  unsigned value = 0;
  for (int i = 1; i <= n; ++i) {
    int digit = int(static_cast<unsigned char>(text[std::size_t(i - 1)])) - 48;
    int power = n - i;
    // Shifting a 32-bit value by 32 or more is undefined; those digits lie above the 16 bits kept
    // anyway.
    if (power < 32) value += unsigned(digit) * (1u << power);
  }
  return static_cast<uint16_t>(value & 0xFFFF);
}

void startMouseModule(bool installed) {
  // Set before the reset, which copies it into mousePresent.
  mouseDriver.installed = installed;
  resetMouse();
  setPressDelay(0);
  // The shapes are filled without a mouse as well.
  for (int n = 0; n < 8; ++n) pointerShapes[n] = shapeFromText(shapeTexts[n]);
  diskShape = shapeFromText(shapeTexts[8]);
  lastPressed = false;
  // resetMouse leaves the buttons alone, so a start has to clear them here.
  mouseDriver.buttons = mouseDriver.held = mouseDriver.unseenPresses = 0;
}

void driverMoveTo(int x, int y) {
  // The position is recorded as it was asked for, before clamping to the ranges.
  handedInput.push_back({HandedInput::move, 0, x, y});
  mouseDriver.x = x;
  mouseDriver.y = y;
  clampPosition();
}

void driverSetButtons(int bits) {
  handedInput.push_back({HandedInput::buttons, bits & 7});
  bits &= 7;
  // Only buttons that were up until now count as new presses; one still held is not latched again.
  mouseDriver.unseenPresses |= bits & ~mouseDriver.held;
  mouseDriver.held = bits;
  // An unseen press outlives its release. Left down gives held 1, unseenPresses 1, buttons 1; left
  // up before a read gives held 0 but buttons 0 | (1 & 1) = 1. Once driverRead has cleared
  // unseenPresses, a release shows at once.
  mouseDriver.buttons = bits | (mouseDriver.buttons & mouseDriver.unseenPresses);
}

// Tests the driver's counter, not pointerVisible, which showPointer sets even without a mouse.
bool driverPointerShown() { return mouseDriver.installed && mouseDriver.showCounter == 0; }

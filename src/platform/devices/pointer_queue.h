// The player's pointer on its way from a display's events to the mouse driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/devices/mouse.h"

// Moves and button changes wait in the order they came. A state of the buttons, pressed
// or released, is held where it began: nothing after it, a move neither, is shown until it
// has lasted shortestButtonStateMs and the program has read the pointer readsOfAChange
// times since. A change of the buttons also waits until the pointer's last move has been
// read as often, and is the last change of its poll. A screen's loop reads the position
// once and the buttons once for each of its choices (seven reads on the title), so every
// check of the loop that first sees a press or a release sees it, and where it happened,
// however quick the click, however soon the next move or click comes and however slowly a
// loaded machine runs the loop. While the program reads no pointer, nothing is held longer
// than longestHoldMs. Up to pendingPressLimit presses wait, so a burst of that many clicks
// is all seen; beyond it a press is dropped, and then its release too, which keeps the
// program some 2 s behind a flood of clicks.
class PointerQueue {
 public:
  static constexpr uint32_t shortestButtonStateMs = 50;
  static constexpr unsigned long long readsOfAChange = 16;
  static constexpr uint32_t longestHoldMs = 500;
  static constexpr int pendingPressLimit = 20;

  // A move in driver units at now; it waits its turn behind a change of the buttons, and
  // while their present state is held; moves in a row leave only the last. A move to where
  // the pointer goes already is none.
  void move(int x, int y, uint32_t now);
  // A button (bit 0 left, 1 right, 2 middle) pressed or released at now (milliseconds).
  void setButton(int bit, bool down, uint32_t now);
  // Shows the changes that are due at now.
  void applyDue(uint32_t now);
  // Forgets what waits and releases every button: no release can come (focus lost, closed).
  void drop();
  // Forgets the moves that wait: the program put the pointer elsewhere.
  void dropMoves();
  bool empty() const { return pending_.empty(); }

 private:
  struct Change {
    bool isMove;
    int x, y, buttons;
    bool press;  // a button went down
  };
  // The present state of the buttons has been held, and the last move read.
  bool buttonsHeld(uint32_t now) const;
  bool moveRead(uint32_t now) const;
  void moveDriver(int x, int y, uint32_t now);

  std::deque<Change> pending_;
  int pendingPresses_ = 0;
  int buttons_ = 0;              // the buttons as the program sees them
  int queuedButtons_ = 0;        // the buttons once every pending change is shown
  bool buttonsChanged_ = false;  // since the start: until then nothing is held
  uint32_t buttonsChangedAt_ = 0;
  unsigned long long readsAtButtonChange_ = 0;  // the program's reads of the pointer then
  uint32_t movedAt_ = 0;
  unsigned long long readsAtMove_ = 0;
};

// What the pointer image depends on; a change means the picture must be presented.
struct PointerLook {
  bool shown = false;
  int x = 0, y = 0;
  PointerShape shape = {};

  bool operator==(const PointerLook& other) const;
};
// The look of the pointer as drawn, or hidden when not shown.
PointerLook currentPointer(bool shown);

// The palette index the pointer gives the picture at (x, y) of the 640x200 picture, or -1
// where the screen shows through: a mask bit is one unit, half a screen pixel; the screen
// mask keeps or blacks the pixel's index, the cursor mask inverts it.
int pointerPixel(int x, int y);

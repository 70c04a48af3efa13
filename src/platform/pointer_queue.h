// The player's pointer on its way from a display's events to the mouse driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/mouse.h"

// Moves and button changes wait in the order they came. A change of the buttons waits
// until their present state has lasted shortestButtonStateMs, and is the last change of
// its poll, so that every check of a screen's loop sees a press and its release, however
// quick the click and however soon the next one comes, and a release is read where its
// press was, and a press where it is: a change of the buttons waits until the program
// has read the pointer where a move before it took it. Up to pendingPressLimit presses wait, so a
// burst of that many clicks is all seen; beyond it a press is dropped, and then its release too,
// which keeps the program at most some 1.6 s behind a flood of clicks.
class PointerQueue {
 public:
  static constexpr uint32_t shortestButtonStateMs = 50;
  static constexpr int pendingPressLimit = 16;

  // A move in driver units; behind a change of the buttons a move waits its turn, and
  // moves in a row leave only the last. A move to where the pointer goes already is none.
  void move(int x, int y);
  // A button (bit 0 left, 1 right, 2 middle) pressed or released at now (milliseconds).
  void setButton(int bit, bool down, uint32_t now);
  // Shows the changes that are due at now.
  void applyDue(uint32_t now);
  // Forgets what waits and releases every button: no release can come (focus lost, closed).
  void drop();
  bool empty() const { return pending_.empty(); }

 private:
  struct Change {
    bool isMove;
    int x, y, buttons;
    bool press;  // a button went down
  };
  std::deque<Change> pending_;
  int pendingPresses_ = 0;
  int buttons_ = 0;        // the buttons as the program sees them
  int queuedButtons_ = 0;  // the buttons once every pending change is shown
  uint32_t buttonsChangedAt_ = 0;
};

// What the pointer image depends on; a change means the picture must be presented.
struct PointerLook {
  bool shown = false;
  int x = 0, y = 0;
  PointerShape shape = {};

  bool operator==(const PointerLook& other) const;
};
PointerLook currentPointer();

// The palette index the pointer gives the picture at (x, y) of the 640x200 picture, or -1
// where the screen shows through: a mask bit is one unit, half a screen pixel; the screen
// mask keeps or blacks the pixel's index, the cursor mask inverts it.
int pointerPixel(int x, int y);

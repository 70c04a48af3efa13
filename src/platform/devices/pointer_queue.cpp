/*
 * Delays pointer events so that a program that polls the mouse sees each queued click, and sees it
 * where it happened. move and setButton queue changes, and applyDue passes them to the driver in
 * order once the state before them has lasted long enough. Time and the driver's read count
 * together decide that, so applyDue must be called again and again with the current time.
 */
#include "platform/devices/pointer_queue.h"

#include <cstring>

#include "platform/video/graphics.h"

bool PointerQueue::buttonsHeld(uint32_t now) const {
  if (!buttonsChanged_) return true;
  // Unsigned subtraction stays right when the millisecond clock wraps round.
  const uint32_t held = now - buttonsChangedAt_;
  if (held < shortestButtonStateMs) return false;
  // A press at 1000 read 16 times by 1030 is held until 1050; with no reads it is held until 1500.
  return held >= longestHoldMs || mouseDriver.reads - readsAtButtonChange_ >= readsOfAChange;
}

bool PointerQueue::moveRead(uint32_t now) const {
  return now - movedAt_ >= longestHoldMs || mouseDriver.reads - readsAtMove_ >= readsOfAChange;
}

// A move that changes where the pointer is, within its ranges, must be read before a press.
void PointerQueue::moveDriver(int x, int y, uint32_t now) {
  const int oldX = mouseDriver.x, oldY = mouseDriver.y;
  driverMoveTo(x, y);
  // A move against the edge of a range changes nothing after clamping and must not restart the
  // wait.
  if (mouseDriver.x == oldX && mouseDriver.y == oldY) return;
  movedAt_ = now;
  readsAtMove_ = mouseDriver.reads;
}

void PointerQueue::move(int x, int y, uint32_t now) {
  if (pending_.empty() && buttonsHeld(now)) {
    moveDriver(x, y, now);
    return;
  }
  const Change* lastMove = nullptr;
  for (const Change& change : pending_) {
    if (change.isMove) lastMove = &change;
  }
  const bool there = lastMove != nullptr ? lastMove->x == x && lastMove->y == y
                                         : mouseDriver.x == x && mouseDriver.y == y;
  if (there) return;
  // Only a move at the very end is replaced; one before a button change stays, as it says where
  // the click happens.
  if (!pending_.empty() && pending_.back().isMove) {
    pending_.back() = {true, x, y, 0, false};
  } else {
    pending_.push_back({true, x, y, 0, false});
  }
}

void PointerQueue::setButton(int bit, bool down, uint32_t now) {
  const int buttons = down ? queuedButtons_ | bit : queuedButtons_ & ~bit;
  // Also swallows the release of a press dropped at the limit, since that press never entered
  // queuedButtons_.
  if (buttons == queuedButtons_) return;
  if (down && pendingPresses_ >= pendingPressLimit) return;
  queuedButtons_ = buttons;
  pending_.push_back({false, 0, 0, buttons, down});
  if (down) ++pendingPresses_;
  applyDue(now);
}

void PointerQueue::applyDue(uint32_t now) {
  while (!pending_.empty() && buttonsHeld(now)) {
    const Change change = pending_.front();
    if (change.isMove) {
      moveDriver(change.x, change.y, now);
      pending_.pop_front();
      continue;
    }
    // The program reads the pointer where it went before the buttons change there.
    if (!moveRead(now)) return;
    buttons_ = change.buttons;
    buttonsChanged_ = true;
    buttonsChangedAt_ = now;
    readsAtButtonChange_ = mouseDriver.reads;
    driverSetButtons(buttons_);
    if (change.press) --pendingPresses_;
    pending_.pop_front();
    // One button change a call; the next must wait for its own reads.
    return;
  }
}

void PointerQueue::drop() {
  pending_.clear();
  pendingPresses_ = 0;
  // A press not yet read stays latched in the driver until the next read.
  if (buttons_ != 0) driverSetButtons(0);
  buttons_ = queuedButtons_ = 0;
}

void PointerQueue::dropMoves() {
  // pendingPresses_ stays right, as moves are not counted in it.
  std::erase_if(pending_, [](const Change& change) { return change.isMove; });
}

bool PointerLook::operator==(const PointerLook& other) const {
  // PointerShape holds only 16-bit values and so has no padding bytes to upset memcmp.
  return shown == other.shown && x == other.x && y == other.y &&
         std::memcmp(&shape, &other.shape, sizeof shape) == 0;
}

PointerLook currentPointer(bool shown) {
  PointerLook look;
  look.shown = shown;
  if (!look.shown) return look;  // a hidden pointer may move and change unseen
  look.x = mouseDriver.x;
  look.y = mouseDriver.y;
  look.shape = mouseDriver.shape;
  return look;
}

int pointerPixel(int x, int y) {
  const PointerShape& shape = mouseDriver.shape;
  const int row = y - (mouseDriver.y - shape.hotSpotY);
  const int column = x - (mouseDriver.x - shape.hotSpotX);
  if (row < 0 || row >= 16 || column < 0 || column >= 16) return -1;
  const int bit = 15 - column;
  const bool keep = ((shape.screenMask[row] >> bit) & 1) != 0;
  const bool invert = ((shape.cursorMask[row] >> bit) & 1) != 0;
  if (keep && !invert) return -1;
  // With the screen mask 0 the index is 0, or 3 when inverted; with both bits 1 a screen index of
  // 1 becomes 2.
  int index = keep ? screenPixel(x / 2, y) : 0;
  if (invert) index ^= 3;
  return index;
}

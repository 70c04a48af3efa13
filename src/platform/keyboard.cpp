/*
 * Queues keys as pairs of code and scan code and hands them to the program one byte at a time.
 * Polling lets the display or the script push keys in, and the readers take them out in order.
 * With no script running and no display active, the readers turn to the console once nothing is
 * queued.
 */
#include "platform/keyboard.h"

#include <chrono>
#include <deque>
#include <thread>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/poll.h"
#include "platform/recording.h"

namespace {

struct Key {
  unsigned char code;  // 0 for an extended key
  unsigned char scanCode;
};

std::deque<Key> buffer;
int pendingScanCode = -1;  // second half of an extended key

bool keyWaiting() { return pendingScanCode >= 0 || !buffer.empty(); }

// Without a display (before graphics opens and after it closes, unless the text screen
// is in the window), keys come from the console.
bool consoleKeys() { return !inputScripted() && activeDisplay() == nullptr; }

}  // namespace

// The key is recorded before the room check, so a key refused by a full buffer is recorded too.
bool pushKey(unsigned char code) {
  recordInput(LogEntryKind::key, code);
  if (int(buffer.size()) >= keyBufferSize) return false;
  buffer.push_back({code, 0});
  return true;
}

bool pushExtendedKey(unsigned char scanCode) {
  recordInput(LogEntryKind::extendedKey, scanCode);
  if (int(buffer.size()) >= keyBufferSize) return false;
  buffer.push_back({0, scanCode});
  return true;
}

void setTextEntry(bool on) {
  if (Display* display = activeDisplay()) display->setTextEntry(on);
}

void clearKeyBuffer() {
  buffer.clear();
  pendingScanCode = -1;
}

KeyBufferState keyBufferState() {
  KeyBufferState state;
  for (const Key& key : buffer) state.keys.emplace_back(key.code, key.scanCode);
  state.pendingScanCode = pendingScanCode;
  return state;
}

bool restoreKeyBuffer(const KeyBufferState& state) {
  if (state.keys.size() > std::size_t(keyBufferSize) || state.pendingScanCode < -1 ||
      state.pendingScanCode > 255) {
    return false;
  }
  buffer.clear();
  for (const auto& [code, scanCode] : state.keys) buffer.push_back({code, scanCode});
  pendingScanCode = state.pendingScanCode;
  return true;
}

bool keypressed() {
  if (keyWaiting()) return true;
  if (consoleKeys()) return consoleKeyPressed();
  pollInput();
  return keyWaiting();
}

char readkey() {
  if (pendingScanCode >= 0) {
    char scan = static_cast<char>(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  while (buffer.empty()) {
    // Asked again on each turn: if a poll leaves no active display, the wait moves to the console.
    if (consoleKeys()) return consoleReadKey();
    pollInput();
  }
  Key key = buffer.front();
  buffer.pop_front();
  // An extended key takes two calls: {0, 59} gives 0 now and 59 on the next call, ahead of any
  // queued key.
  if (key.code == 0) pendingScanCode = key.scanCode;
  return static_cast<char>(key.code);
}

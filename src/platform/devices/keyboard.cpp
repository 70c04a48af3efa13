/*
 * Queues the DOS key codes that the display, a script or a replay hands over until the program
 * takes them. The push functions add at the back, and takeKey removes from the front. An extended
 * key is one entry but two reads, its scan code resting in pendingScanCode between them.
 */
#include "platform/devices/keyboard.h"

#include <deque>

#include "platform/devices/handed_input.h"

namespace {

struct Key {
  unsigned char code;  // 0 for an extended key
  unsigned char scanCode;
};

std::deque<Key> buffer;
int pendingScanCode = -1;  // second half of an extended key

}  // namespace

bool pushKey(unsigned char code) {
  // Recorded before the size check, so a key that a full buffer refuses is in handedInput too.
  handedInput.push_back({HandedInput::key, code});
  if (int(buffer.size()) >= keyBufferSize) return false;
  buffer.push_back({code, 0});
  return true;
}

bool pushExtendedKey(unsigned char scanCode) {
  handedInput.push_back({HandedInput::extendedKey, scanCode});
  if (int(buffer.size()) >= keyBufferSize) return false;
  buffer.push_back({0, scanCode});
  return true;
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

bool keyWaiting() { return pendingScanCode >= 0 || !buffer.empty(); }

char takeKey() {
  if (pendingScanCode >= 0) {
    const char scan = static_cast<char>(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  // The caller checks keyWaiting first: front of an empty deque is undefined.
  const Key key = buffer.front();
  buffer.pop_front();
  // An entry {0, 72} gives 0 now and 72 on the next call, ahead of the other keys.
  if (key.code == 0) pendingScanCode = key.scanCode;
  return static_cast<char>(key.code);
}

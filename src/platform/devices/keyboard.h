// The keyboard: a 16-key buffer of DOS key codes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The buffer's side of keypressed and readkey (program/reads.h): a key waiting, and the
// next one, taken when one waits. An extended key gives 0 first, then its scan code.
bool keyWaiting();
char takeKey();

// The side of the display, the script and a replay: puts a key into the buffer (and into
// handedInput). False when full.
bool pushKey(unsigned char code);
bool pushExtendedKey(unsigned char scanCode);
void clearKeyBuffer();
// The keys waiting (code, then scan code: 0 and the scan code for an extended key) and
// the scan code still to come of one half read, or -1; and their return.
struct KeyBufferState {
  std::vector<std::pair<uint8_t, uint8_t>> keys;
  int pendingScanCode = -1;
};
KeyBufferState keyBufferState();
// False, changing nothing, for more keys than the buffer holds.
bool restoreKeyBuffer(const KeyBufferState& state);
inline constexpr int keyBufferSize = 16;

// Visits a kept buffer: visit(value, start, low, high); the number of keys first.
template <class Visit>
void visitKeyBufferState(Visit&& visit, KeyBufferState& state) {
  std::size_t count = state.keys.size();
  visit(count, std::size_t(0), 0, keyBufferSize);
  state.keys.resize(count);
  for (auto& [code, scanCode] : state.keys) {
    visit(code, uint8_t(0), 0, 255);
    visit(scanCode, uint8_t(0), 0, 255);
  }
  visit(state.pendingScanCode, -1, -1, 255);
}

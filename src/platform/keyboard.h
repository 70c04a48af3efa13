// The keyboard: a 16-key buffer of DOS key codes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// True when a key is waiting (a poll of the input).
bool keypressed();
// The next key; waits for one. An extended key gives 0 first, then its scan code.
char readkey();

// The program reads typed text (a name) from now on, or no longer: the display may
// offer a keyboard meanwhile (a phone's page).
void setTextEntry(bool on);

// The display's and the script's side: puts a key into the buffer. False when full.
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

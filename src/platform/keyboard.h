// The keyboard: a 16-key buffer of DOS key codes.
#pragma once

// True when a key is waiting (a poll of the input).
bool keypressed();
// The next key; waits for one. An extended key gives 0 first, then its scan code.
char readkey();

// The display's and the script's side: puts a key into the buffer. False when full.
bool pushKey(unsigned char code);
bool pushExtendedKey(unsigned char scanCode);
void clearKeyBuffer();
inline constexpr int keyBufferSize = 16;

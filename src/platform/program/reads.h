// The program's reads of the keyboard and the mouse, each a poll point (poll.h), and the
// jump of the pointer that the display follows.
#pragma once

// True when a key is waiting.
bool keypressed();
// The next key; waits for one. An extended key gives 0 first, then its scan code.
char readkey();
// The program reads typed text (a name) from now on, or no longer: the display may
// offer a keyboard meanwhile (a phone's page).
void setTextEntry(bool on);

// The pointer in driver units, and the buttons into buttonState (mouse.h).
void readPointer(int& x, int& y);
// A read of the buttons: true while the left or the right one is down. After a read that
// found one down, the next waits pressDelay milliseconds first.
bool buttonPressed();
void setPointerPosition(int x, int y);

// The input is no player's: a script, or a replayed session that had one. Otherwise keys
// come from the console while no display is open (before graphics opens and after it
// closes, unless the text screen is in the window).
bool inputScripted();

// At the end of the program: text shown in the window since the program last looked at
// its input stays until a key, a mouse button or the window's close.
void holdTextForReader();

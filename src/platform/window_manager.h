// What the window needs to know of the window system beyond SDL.
#pragma once

#include <SDL.h>

// Whether a window manager looks after the window, and so can make it fullscreen.
// True where the window system is not X11: its own fullscreen is trusted there.
bool windowManagerRunning(SDL_Window* window);

// Where the pointer lies on the screen, asked of the window system itself (SDL's
// idea of it is stale while the window sees no pointer events); SDL's where the
// window system is not X11.
SDL_Point pointerOnScreen(SDL_Window* window);

// The status a run ends with when the connection to the display is lost (the X
// server ended or went away), after "crdmtcga: the connection to the display was lost".
inline constexpr int displayLostStatus = 69;
// From now on a lost connection to the X display ends the program so.
void watchDisplayConnection();

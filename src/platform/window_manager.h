// What the window needs to know of the window system beyond SDL.
#pragma once

#include <SDL.h>

// Whether a window manager looks after the window, and so can make it fullscreen.
// True where the window system is not X11: its own fullscreen is trusted there.
bool windowManagerRunning(SDL_Window* window);

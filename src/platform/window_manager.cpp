#include "platform/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/system.h"

// SDL's X11 members of SDL_SysWMinfo are declared only with this.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL_syswm.h>

// An EWMH window manager names its check window on the root window.
bool windowManagerRunning(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  ::Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

SDL_Point pointerOnScreen(SDL_Window* window) {
  SDL_Point at{};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    SDL_GetGlobalMouseState(&at.x, &at.y);
    return at;
  }
  ::Display* display = info.info.x11.display;
  Window root = 0, child = 0;
  int windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &at.x, &at.y, &windowX,
                &windowY, &buttons);
  return at;
}

namespace {

// Xlib ends the program when this returns: it must end it itself. The program's
// own end runs; SDL's would talk to the display that is gone.
int displayLost(::Display* /*display*/) {
  endProgramAtOnce(displayLostStatus, "crdmtcga: the connection to the display was lost");
}

}  // namespace

void watchDisplayConnection() { XSetIOErrorHandler(displayLost); }

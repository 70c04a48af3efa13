// What the window test needs of X that xdotool lacks.
//
//   xwindow close WINDOW-ID       asks the window to close, as a window manager's close button does
//   xwindow pixel WINDOW-ID X Y   prints the colour of one pixel of the window as #RRGGBB
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Window windowArgument(const char* text) {
  return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

int closeWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return sent != 0 ? 0 : 1;
}

int printPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "xwindow: cannot read pixel %d,%d\n", x, y);
    return 1;
  }
  XColor colour{};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XQueryColor(display, attributes.colormap, &colour);
  std::printf("#%02X%02X%02X\n", colour.red >> 8, colour.green >> 8, colour.blue >> 8);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
  bool pixel = argc == 5 && std::strcmp(argv[1], "pixel") == 0;
  if (!close && !pixel) {
    std::fprintf(stderr, "usage: xwindow close WINDOW-ID | xwindow pixel WINDOW-ID X Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xwindow: no display\n");
    return 1;
  }
  Window window = windowArgument(argv[2]);
  int status = close ? closeWindow(display, window)
                     : printPixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
  XCloseDisplay(display);
  return status;
}

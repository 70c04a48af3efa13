// What the window test needs of X that xdotool lacks.
//
//   xwindow close WINDOW-ID       asks the window to close, as a window manager's close button does
//   xwindow pixel WINDOW-ID X Y   prints the colour of one pixel of the window as #RRGGBB
//   xwindow await NAME X Y COLOUR TIMEOUT-MS
//                                 waits until a window named NAME shows COLOUR (#RRGGBB)
//                                 at X Y, looking every millisecond; prints its id
//                                 (exit 1 on timeout)
//   xwindow text WINDOW-ID        reads the text screen the window shows: its 25 rows, each
//                                 without its trailing blanks, printable ASCII as it is and
//                                 any other code (and the backslash) as \xHH; then
//                                 "cursor COLUMN ROW", or "cursor none"
//   xwindow shot WINDOW-ID FILE   writes what the window shows as a binary PPM, so that two
//                                 pictures of the window can be compared byte for byte
//   xwindow rows WINDOW-ID        measures the picture of rows white and black by turns
//                                 (window_probe rows) down the middle of the picture:
//                                 "rows MIN MAX SPREAD", the least and greatest height of a
//                                 row in window pixels, a blended pixel counting for its part
//                                 (greyness); then the 200 heights on a line
//   xwindow origin WINDOW-ID      prints where the window's top left pixel lies on the
//                                 screen, "X Y"
//   xwindow unfocus               gives the keyboard focus to no window
//   xwindow maximize WINDOW-ID    asks the window manager to maximize the window, as its
//                                 maximize button does
//   xwindow state WINDOW-ID       prints the window's states (_NET_WM_STATE), one line
//   xwindow wm                    exits 0 when a window manager runs (EWMH), 1 otherwise
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/letterbox.h"
#include "platform/pc_glyphs.h"
#include "platform/text_screen.h"

namespace {

Window windowArgument(const char* text) {
  return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

// Sends a client message about window to target, as a window manager or a client does.
int sendMessage(Display* display, Window window, Window target, long mask, const char* type,
                const long (&data)[4]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  for (int i = 0; i < 4; ++i) event.xclient.data.l[i] = data[i];
  Status sent = XSendEvent(display, target, False, mask, &event);
  XSync(display, False);
  return sent != 0 ? 0 : 1;
}

long atom(Display* display, const char* name) {
  return static_cast<long>(XInternAtom(display, name, False));
}

int closeWindow(Display* display, Window window) {
  return sendMessage(display, window, window, NoEventMask, "WM_PROTOCOLS",
                     {atom(display, "WM_DELETE_WINDOW"), CurrentTime, 0, 0});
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

// The first window below root, depth first, named name; 0 when there is none.
Window findWindow(Display* display, Window root, const char* name) {
  Window parent = 0, rootReturn = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
    if (found == 0) found = findWindow(display, children[i], name);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The colour of one pixel as #RRGGBB, or "" when it cannot be read (the window is not mapped).
std::string pixelColour(Display* display, Window window, int x, int y) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable || x >= attributes.width || y >= attributes.height) {
    return "";
  }
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return "";
  XColor colour{};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XQueryColor(display, attributes.colormap, &colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red >> 8, colour.green >> 8,
                colour.blue >> 8);
  return text;
}

// All the window shows, with its size; nullptr (and a message) when it cannot be read.
XImage* wholeWindow(Display* display, Window window, XWindowAttributes& attributes) {
  if (XGetWindowAttributes(display, window, &attributes) == 0) return nullptr;
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                            unsigned(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) std::fprintf(stderr, "xwindow: cannot read the window\n");
  return image;
}

int writeShot(Display* display, Window window, const char* path) {
  XWindowAttributes attributes;
  XImage* image = wholeWindow(display, window, attributes);
  if (image == nullptr) return 1;
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    XDestroyImage(image);
    return 1;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                    static_cast<unsigned char>(pixel >> 8),
                                    static_cast<unsigned char>(pixel)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  XDestroyImage(image);
  return std::fclose(out) == 0 ? 0 : 1;
}

// The brightness of a pixel, 0 for black to 1 for white.
double brightness(unsigned long pixel) {
  return (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / (3 * 255.0);
}

// A white row's height is the white in the window rows from the middle of the black row
// above it to the middle of the one below; a black row's, the black between its
// neighbours' middles. Both stay inside the picture.
int printRows(Display* display, Window window) {
  XWindowAttributes attributes;
  XImage* image = wholeWindow(display, window, attributes);
  if (image == nullptr) return 1;
  const PictureBox box = letterbox(attributes.width, attributes.height);
  const int x = box.x + box.w / 2;
  const double rowHeight = box.h / 200.0;
  std::vector<double> heights;
  for (int row = 0; row < 200; ++row) {
    const double from = std::max(double(box.y), box.y + (row - 0.5) * rowHeight);
    const double to = std::min(double(box.y + box.h), box.y + (row + 1.5) * rowHeight);
    double height = 0;
    for (int y = int(from); y < int(to + 0.5); ++y) {
      if (y + 0.5 < from || y + 0.5 >= to) continue;
      const double white = brightness(XGetPixel(image, x, y));
      height += row % 2 == 0 ? white : 1 - white;
    }
    heights.push_back(height);
  }
  XDestroyImage(image);
  const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
  std::printf("rows %.2f %.2f %.2f\n", *low, *high, *high - *low);
  for (double height : heights) std::printf("%.2f ", height);
  std::printf("\n");
  return 0;
}

int printOrigin(Display* display, Window window) {
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
    return 1;
  }
  std::printf("%d %d\n", x, y);
  return 0;
}

int unfocus(Display* display) {
  XSetInputFocus(display, None, RevertToNone, CurrentTime);
  XSync(display, False);
  return 0;
}

// Adds both maximized states, as an application asks (EWMH _NET_WM_STATE).
int maximize(Display* display, Window window) {
  return sendMessage(display, window, DefaultRootWindow(display),
                     SubstructureRedirectMask | SubstructureNotifyMask, "_NET_WM_STATE",
                     {1, atom(display, "_NET_WM_STATE_MAXIMIZED_VERT"),
                      atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ"), 1});
}

int printState(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  if (XGetWindowProperty(display, window, state, 0, 32, False, XA_ATOM, &type, &format, &count,
                         &after, &data) != Success) {
    return 1;
  }
  auto* atoms = reinterpret_cast<Atom*>(data);
  for (unsigned long i = 0; i < count; ++i) {
    char* name = XGetAtomName(display, atoms[i]);
    std::printf("%s%s", i == 0 ? "" : " ", name);
    XFree(name);
  }
  std::printf("\n");
  if (data != nullptr) XFree(data);
  return 0;
}

int windowManagerRuns(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                 &type, &format, &count, &after, &data) == Success &&
              count == 1;
  if (data != nullptr) XFree(data);
  return runs ? 0 : 1;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // a window may vanish while we look

long millisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

int awaitColour(Display* display, char** argv) {
  XSetErrorHandler(ignoreErrors);
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
  const long timeoutMs = std::atol(argv[6]);
  const timespec pause = {0, 1000000};
  const long start = millisecondsNow();
  while (millisecondsNow() - start <= timeoutMs) {
    const Window window = findWindow(display, DefaultRootWindow(display), argv[2]);
    if (window != 0 && pixelColour(display, window, x, y) == argv[5]) {
      std::printf("%lu\n", static_cast<unsigned long>(window));
      return 0;
    }
    nanosleep(&pause, nullptr);
  }
  std::fprintf(stderr, "xwindow: no window %s showing %s at %d,%d\n", argv[2], argv[5], x, y);
  return 1;
}

// The 8x8 ink of the cell in the picture box of the window's image: each picture pixel
// read at its centre, lit when a channel is brighter than a third.
using CellInk = std::vector<bool>;
CellInk cellInk(XImage* image, const PictureBox& box, int column, int row) {
  CellInk ink;
  for (int py = 0; py < textCellSize; ++py) {
    for (int px = 0; px < textCellSize; ++px) {
      const double pictureX = column * textCellSize + px + 0.5;
      const double pictureY = row * textCellSize + py + 0.5;
      const int x = box.x + int(pictureX * box.w / textPictureWidth);
      const int y = box.y + int(pictureY * box.h / textPictureHeight);
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned long brightest =
          std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF});
      ink.push_back(brightest > 0x55);
    }
  }
  return ink;
}

// The code whose glyph has this ink in rows 0..rows-1 (blanks read as spaces); -1 for none.
int codeOf(const CellInk& ink, int rows) {
  for (int i = 0; i < 256; ++i) {
    const int code = (i + 32) % 256;
    bool same = true;
    for (int p = 0; p < rows * textCellSize && same; ++p) {
      same = ink[std::size_t(p)] ==
             pcGlyphPixel(static_cast<unsigned char>(code), p % textCellSize, p / textCellSize);
    }
    if (same) return code;
  }
  return -1;
}

// The cursor covers the cell's two bottom rows.
bool underlined(const CellInk& ink) {
  for (int p = 6 * textCellSize; p < 8 * textCellSize; ++p) {
    if (!ink[std::size_t(p)]) return false;
  }
  return true;
}

int printText(Display* display, Window window) {
  XWindowAttributes attributes;
  XImage* image = wholeWindow(display, window, attributes);
  if (image == nullptr) return 1;
  const PictureBox box = letterbox(attributes.width, attributes.height);
  int cursorColumn = 0, cursorRow = 0;
  for (int row = 0; row < textRows; ++row) {
    std::string line;
    for (int column = 0; column < textColumns; ++column) {
      const CellInk ink = cellInk(image, box, column, row);
      int code = codeOf(ink, textCellSize);
      if (code < 0 && underlined(ink) && (code = codeOf(ink, 6)) >= 0) {
        cursorColumn = column + 1;
        cursorRow = row + 1;
      }
      if (code >= 32 && code < 127 && code != '\\') {
        line.push_back(char(code));
      } else {
        char escaped[16];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code < 0 ? 0x3F : code);
        line += escaped;
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
  }
  XDestroyImage(image);
  if (cursorRow == 0) {
    std::printf("cursor none\n");
  } else {
    std::printf("cursor %d %d\n", cursorColumn, cursorRow);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  bool withWindow =
      argc == 3 && (command == "close" || command == "maximize" || command == "state" ||
                    command == "text" || command == "rows" || command == "origin");
  bool pixel = argc == 5 && command == "pixel";
  bool shot = argc == 4 && command == "shot";
  bool await = argc == 7 && command == "await";
  bool unfocusing = argc == 2 && command == "unfocus";
  bool wm = argc == 2 && command == "wm";
  if (!withWindow && !pixel && !shot && !await && !unfocusing && !wm) {
    std::fprintf(stderr,
                 "usage: xwindow close|maximize|state|text|rows|origin WINDOW-ID | xwindow pixel "
                 "WINDOW-ID X "
                 "Y | xwindow shot WINDOW-ID FILE | xwindow await NAME X Y COLOUR TIMEOUT-MS | "
                 "xwindow unfocus | xwindow wm\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xwindow: no display\n");
    return 1;
  }
  int status = 0;
  if (await) {
    status = awaitColour(display, argv);
  } else if (unfocusing) {
    status = unfocus(display);
  } else if (wm) {
    status = windowManagerRuns(display);
  } else {
    Window window = windowArgument(argv[2]);
    if (pixel) {
      status = printPixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (shot) {
      status = writeShot(display, window, argv[3]);
    } else if (command == "close") {
      status = closeWindow(display, window);
    } else if (command == "maximize") {
      status = maximize(display, window);
    } else if (command == "text") {
      status = printText(display, window);
    } else if (command == "rows") {
      status = printRows(display, window);
    } else if (command == "origin") {
      status = printOrigin(display, window);
    } else {
      status = printState(display, window);
    }
  }
  XCloseDisplay(display);
  return status;
}

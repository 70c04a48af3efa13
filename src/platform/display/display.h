// The display behind the graphics layer: an SDL window or a headless framebuffer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/devices/pointer_queue.h"

class Display {
 public:
  virtual ~Display() = default;
  // False when the display cannot be opened.
  virtual bool open() = 0;
  virtual void close() = 0;
  // Brings the display's events into the key buffer and the mouse driver and
  // presents the picture when it or the pointer changed. With mayWait, and
  // when nothing new came, waits a few milliseconds for the next event.
  virtual void poll(bool mayWait) = 0;
  // Whether the display reads the player's keys and pointer (a scripted run does not).
  virtual void setTakesInput(bool takesInput) = 0;
  // The program put the pointer at (x, y), driver units: the player's pointer follows
  // where the display can move it.
  virtual void pointerJumped(int x, int y) = 0;
  // The program reads typed text (on) or no longer (off): a display whose player may
  // have no keyboard of its own (a phone's page) offers one meanwhile.
  virtual void setTextEntry(bool /*on*/) {}
};

// How long a display's poll that may wait rests when no event is queued, in ms: at most
// some 55 ms, and only until just past the wall clock's next second, which a wait that
// counts clock seconds watches; 2 ms while the player was active in the last 250 ms;
// until a held-back picture is due (a change pending since the last present, which
// waits presentInterval); not at all while a pointer change waits or in the first 3 ms
// of a second. Times in the display's milliseconds.
struct DisplayPace {
  bool pointerPending;
  uint32_t now, lastInput;
  bool changePending;
  uint32_t lastPresent, presentInterval;
};
int restBeforeNextEvent(const DisplayPace& pace);
// Milliseconds since the last whole second of the wall clock.
int msIntoSecond();

// What a display showed last: graphics' picture with the pointer, or the text screen once
// graphics is closed. A change of it means the picture must be presented again.
struct ShownPicture {
  bool dirty = true;  // to be presented whatever the picture does
  uint64_t version = 0;
  int mode = -1;
  PointerLook pointer;
  bool graphics = false;
  uint64_t textVersion = 0;

  // arrowShown: the display draws the pointer (the program shows it, and the display
  // may hide it, as the window does while the player's pointer is elsewhere).
  bool changed(bool arrowShown) const;
  // Notes what is shown now.
  void take(bool arrowShown);
};

// CARDOMAT_VIDEO=headless selects the headless display.
bool headlessVideo();
// Whether a window can be opened here (a display server answers).
bool windowSystemAvailable();
// Whether the display is the browser build's page (whose texts speak of the page).
bool runsInPage();
std::unique_ptr<Display> makeWindowDisplay();
std::unique_ptr<Display> makeHeadlessDisplay();

// At the end of the program: the browser's page keeps showing the picture the program drew
// last, which a poll may have held back.
void presentLastPicture();

// The display opened by initgraph, or nullptr.
Display* activeDisplay();
void setActiveDisplay(std::unique_ptr<Display> display);

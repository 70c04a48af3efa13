// The display behind the graphics layer: an SDL window or a headless framebuffer.
#pragma once

#include <memory>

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
};

// CARDOMAT_VIDEO=headless selects the headless display.
bool headlessVideo();
// Whether a window can be opened here (a display server answers).
bool windowSystemAvailable();
std::unique_ptr<Display> makeWindowDisplay();
std::unique_ptr<Display> makeHeadlessDisplay();

// The display opened by initgraph, or nullptr.
Display* activeDisplay();
void setActiveDisplay(std::unique_ptr<Display> display);

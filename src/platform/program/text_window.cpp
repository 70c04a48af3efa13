#include "platform/program/text_window.h"

#include <unistd.h>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/program/poll.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"

namespace {

bool windowRefused = false;  // a window for the text screen could not be opened
bool textShown = false;
unsigned long long pollsWhenShown = 0;

// Text shown since the last poll of the input, in the window as it shows the text screen.
bool textUnseen() {
  return textShown && pollsWhenShown == inputPollCount() && activeDisplay() != nullptr &&
         !graphicsOpen();
}

}  // namespace

bool textScreenInWindow() {
  // A replay shows the text screen where the session did, in a headless display if need be.
  if (const LogHeader* replayed = replayedSession()) return replayed->textInWindow;
  return !isatty(STDOUT_FILENO) && !headlessVideo() && !windowRefused && windowSystemAvailable();
}

bool openTextWindow() {
  if (activeDisplay() != nullptr) return true;
  if (windowRefused) return false;
  std::unique_ptr<Display> window = headlessVideo() ? makeHeadlessDisplay() : makeWindowDisplay();
  if (!window->open()) {
    windowRefused = true;
    return false;
  }
  window->setTakesInput(!scriptActive() && !sessionReplayed());
  setActiveDisplay(std::move(window));
  return true;
}

void noteTextShown() {
  textShown = true;
  pollsWhenShown = inputPollCount();
}

void holdTextForReader() {
  // Closing the window ends the program from within a poll: at any other time that poll
  // means the text was seen, and during the hold this guard lets the end go through.
  static bool holding = false;
  if (holding || !textUnseen()) return;
  holding = true;
  int x = 0, y = 0;
  for (;;) {
    if (keypressed()) return;
    readPointer(x, y);
    if (buttonState != 0) return;
  }
}

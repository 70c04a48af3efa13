#include "platform/program/text_window.h"

#include <unistd.h>

#include "platform/display/display.h"
#include "platform/program/poll.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"

namespace {

bool windowRefused = false;  // a window for the text screen could not be opened
bool textShown = false;
unsigned long long pollsWhenShown = 0;

}  // namespace

bool textUnseen() {
  return textShown && pollsWhenShown == inputPollCount() && activeDisplay() != nullptr &&
         !graphicsOpen();
}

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

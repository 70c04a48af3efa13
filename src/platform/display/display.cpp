#include "platform/display/display.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/host/environment.h"
#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

std::unique_ptr<Display> active;

// A wait for an event sleeps at most this long: an event ends it at once, and
// nothing else changes the screen but the clock, whose next second ends it too.
constexpr int waitMs = 55;
// For a while after the player's last event a screen polls at a quick pace, so
// that a check several polls into its loop still sees the event soon.
constexpr int activeWaitMs = 2;
constexpr int activeMs = 250;
// Just after a new second the polls of a loop that counts seconds run on
// without waiting, so that it sees the second at once.
constexpr int secondStartMs = 3;

// The framebuffer alone: nothing to show, no events. A wait for input that
// can never come rests instead of spinning.
class HeadlessDisplay : public Display {
 public:
  bool open() override { return true; }
  void close() override {}
  void poll(bool mayWait) override {
    // As long as the window's longest wait: about 20 wake-ups a second.
    if (mayWait) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
  }
  void setTakesInput(bool /*takesInput*/) override {}
  void pointerJumped(int /*x*/, int /*y*/) override {}
};

}  // namespace

int restBeforeNextEvent(const DisplayPace& pace) {
  const int intoSecond = msIntoSecond();
  if (pace.pointerPending || intoSecond < secondStartMs) return 0;
  int rest = std::min(waitMs, 1000 - intoSecond + 1);
  if (pace.now - pace.lastInput < uint32_t(activeMs)) rest = std::min(rest, activeWaitMs);
  if (pace.changePending) {
    const uint32_t since = pace.now - pace.lastPresent;
    rest = std::min(rest, since < pace.presentInterval ? int(pace.presentInterval - since) : 0);
  }
  return rest;
}

int msIntoSecond() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int>(now.tv_nsec / 1000000);
}

bool ShownPicture::changed(bool arrowShown) const {
  if (!graphicsOpen()) return dirty || graphics || textScreen.version() != textVersion;
  return dirty || !graphics || frameVersion() != version || currentMode() != mode ||
         !(currentPointer(arrowShown) == pointer);
}

void ShownPicture::take(bool arrowShown) {
  dirty = false;
  version = frameVersion();
  mode = currentMode();
  pointer = currentPointer(arrowShown);
  graphics = graphicsOpen();
  textVersion = textScreen.version();
}

bool headlessVideo() { return environment().headlessVideo; }

std::unique_ptr<Display> makeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

Display* activeDisplay() { return active.get(); }

void setActiveDisplay(std::unique_ptr<Display> display) { active = std::move(display); }

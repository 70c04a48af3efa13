#include "platform/display.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::unique_ptr<Display> active;

// A wait for input that can never come rests this long, as the window's longest
// wait: about 20 wake-ups a second.
constexpr int headlessRestMs = 50;

// The framebuffer alone: nothing to show, no events. A wait for input that
// can never come rests instead of spinning.
class HeadlessDisplay : public Display {
 public:
  bool open() override { return true; }
  void close() override {}
  void poll(bool mayWait) override {
    if (mayWait) std::this_thread::sleep_for(std::chrono::milliseconds(headlessRestMs));
  }
  void setTakesInput(bool /*takesInput*/) override {}
};

}  // namespace

bool headlessVideo() {
  const char* video = std::getenv("CARDOMAT_VIDEO");
  return video != nullptr && std::strcmp(video, "headless") == 0;
}

std::unique_ptr<Display> makeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

Display* activeDisplay() { return active.get(); }

void setActiveDisplay(std::unique_ptr<Display> display) { active = std::move(display); }

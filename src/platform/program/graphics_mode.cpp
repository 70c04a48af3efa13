#include "platform/program/graphics_mode.h"

#include "platform/display/display.h"
#include "platform/program/console.h"
#include "platform/program/text_window.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"

namespace {

// The display graphics draws on: one already open for the text screen, or a new one.
bool openDisplay() {
  if (activeDisplay() != nullptr) return true;
  std::unique_ptr<Display> display = headlessVideo() ? makeHeadlessDisplay() : makeWindowDisplay();
  if (!display->open()) return false;
  setActiveDisplay(std::move(display));
  return true;
}

// The driver and mode asked for, checked; false with the result set when they cannot be.
bool modeAvailable(int& driver, int& mode) {
  if (driver == DETECT) {
    detectgraph(driver, mode);
    if (driver == VGA) driver = MCGA;
    if (driver < 0) {
      setGraphResult(driver);
      return false;
    }
    mode = 1;
  }
  int refused = grOk;
  if (driver != CGA && driver != MCGA && driver != ATT400) {
    refused = grInvalidDriver;
  } else if (!bgiDriverRegistered()) {
    refused = grFileNotFound;
  } else if (mode < 0 || mode > 3) {
    refused = grInvalidMode;
  } else if (graphicsFaults.initResult) {
    refused = *graphicsFaults.initResult;
  }
  if (refused == grOk) return true;
  driver = refused;
  setGraphResult(refused);
  return false;
}

}  // namespace

void detectgraph(int& driver, int& mode) {
  if (graphicsFaults.detectedDriver) {
    driver = *graphicsFaults.detectedDriver;
    mode = 0;
  } else if (headlessVideo() || windowSystemAvailable()) {
    driver = VGA;
    mode = 2;
  } else {
    driver = grNotDetected;
    mode = 0;
  }
}

void initgraph(int& driver, int& mode, const std::string& /*path*/) {
  if (!modeAvailable(driver, mode)) return;
  // A new window's first picture is this cleared screen, not the text screen.
  openGraphicsMode(mode);
  if (!openDisplay()) {
    closeGraphicsMode();
    driver = grNotDetected;
    setGraphResult(grNotDetected);
    return;
  }
  activeDisplay()->setTakesInput(!scriptActive() && !sessionReplayed());
  startDrawing(driver);
}

void closegraph() {
  // Where the text screen is drawn in the window, the window stays to show it.
  if (!textScreenInWindow()) {
    if (Display* display = activeDisplay()) display->close();
    setActiveDisplay(nullptr);
  }
  // Back in text mode, the console starts on a cleared screen.
  if (closeGraphicsMode()) clrscr();
}

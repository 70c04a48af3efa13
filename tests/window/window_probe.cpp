// Opens the game's window and prints, one line each, what the program sees of
// the player's pointer, buttons and keys. The picture is four known quadrants
// so that a screenshot shows where the screen landed.
//
//   window_probe [seconds]    ends by itself after seconds (default 60) with status 3;
//                             the key j puts the pointer at (400, 150), the key J a
//                             second later
//   window_probe timed N      runs N timed messages of two clock seconds, as the screens
//                             count them, and prints how late each ended after its second
//   window_probe checks N MS  polls as a screen does with N choices on a slow machine: one
//                             read of the position, then N reads of the buttons MS apart,
//                             the last choice's; prints "chosen X Y" when that last read
//                             sees a press, and "released" when its release comes
//   window_probe rows [seconds] shows rows of white and black by turns, no pointer, for
//                             seconds (default 60); ends with status 3
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

void drawQuadrants() {
  setfillstyle(1, 1);
  bar(0, 0, 159, 99);
  setfillstyle(1, 3);
  bar(0, 100, 159, 199);
  setfillstyle(1, 2);
  bar(160, 100, 319, 199);
}

// Even rows white, odd rows black: each row of the picture stands out in the window.
void drawRows() {
  setcolor(3);
  for (int y = 0; y < 200; y += 2) line(0, y, 319, y);
}

void reportPointer(int& lastX, int& lastY, int& lastButtons) {
  int x = 0, y = 0;
  readPointer(x, y);
  if (x == lastX && y == lastY && buttonState == lastButtons) return;
  lastX = x;
  lastY = y;
  lastButtons = buttonState;
  std::cout << "pointer " << x << ' ' << y << ' ' << lastButtons << std::endl;
}

// A timed message: the pointer read, the clock's seconds counted, until two have passed.
int timedMessageLateness() {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  gettime(hours, minutes, seconds, hundredths);
  int previous = seconds, counter = 0, x = 0, y = 0;
  do {
    readPointer(x, y);
    gettime(hours, minutes, seconds, hundredths);
    if (seconds != previous) ++counter;
    previous = seconds;
  } while (buttonState == 0 && !keypressed() && counter < 2);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return int(now.tv_nsec / 1000000);
}

// The loop of a screen whose last choice is tested after N reads of the buttons, each
// taking MS: a press that its loop reads first must still be there for that choice.
void pollChecks(int checks, int ms) {
  int x = 0, y = 0, unusedX = 0, unusedY = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    readPointer(x, y);
    for (int check = 1; check <= checks; ++check) {
      delay(ms);
      readPointer(unusedX, unusedY);
    }
    if (buttonState == 0) continue;
    std::cout << "chosen " << x << ' ' << y << std::endl;
    do {
      readPointer(unusedX, unusedY);
    } while (buttonState != 0);
    std::cout << "released" << std::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool timed = argc > 2 && std::string(argv[1]) == "timed";
  const bool checks = argc > 3 && std::string(argv[1]) == "checks";
  const bool rows = argc > 1 && std::string(argv[1]) == "rows";
  int seconds = argc > 1 && !timed && !checks && !rows ? std::atoi(argv[1]) : 60;
  if (rows && argc > 2) seconds = std::atoi(argv[2]);
  registerbgidriver(cgaDriver);
  int driver = DETECT, mode = 0;
  initgraph(driver, mode, "");
  if (int result = graphresult(); result != grOk) {
    std::cout << "no window: " << grapherrormsg(result) << std::endl;
    return 2;
  }
  if (rows) {
    drawRows();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end && !keypressed()) delay(10);
    closegraph();
    return 3;
  }
  startMouseModule();
  selectPointerShape(1);
  drawQuadrants();
  showPointer();

  int lastX = -1, lastY = -1, lastButtons = -1;
  reportPointer(lastX, lastY, lastButtons);
  std::cout << "ready" << std::endl;
  if (checks) {
    pollChecks(std::atoi(argv[2]), std::atoi(argv[3]));
    closegraph();
    return 3;
  }
  if (timed) {
    for (int i = std::atoi(argv[2]); i > 0; --i) {
      std::cout << "timed late " << timedMessageLateness() << std::endl;
    }
    closegraph();
    return 0;
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto jumpAt = end;
  while (std::chrono::steady_clock::now() < end) {
    reportPointer(lastX, lastY, lastButtons);
    if (std::chrono::steady_clock::now() >= jumpAt) {
      setPointerPosition(400, 150);
      jumpAt = end;
    }
    if (!keypressed()) continue;
    const char key = readkey();
    std::cout << "key " << int(static_cast<unsigned char>(key)) << std::endl;
    if (key == 'j') setPointerPosition(400, 150);  // as the screens put the pointer on an entry
    if (key == 'J') jumpAt = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  }
  std::cout << "timeout" << std::endl;
  closegraph();
  return 3;
}

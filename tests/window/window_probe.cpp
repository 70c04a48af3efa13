// Opens the game's window and prints, one line each, what the program sees of
// the player's pointer, buttons and keys. The picture is four known quadrants
// so that a screenshot shows where the screen landed.
//
//   window_probe [seconds]    ends by itself after seconds (default 60) with status 3
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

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

void reportPointer(int& lastX, int& lastY, int& lastButtons) {
  int x = 0, y = 0;
  readPointer(x, y);
  if (x == lastX && y == lastY && buttonState == lastButtons) return;
  lastX = x;
  lastY = y;
  lastButtons = buttonState;
  std::cout << "pointer " << x << ' ' << y << ' ' << lastButtons << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  registerbgidriver(cgaDriver);
  int driver = DETECT, mode = 0;
  initgraph(driver, mode, "");
  if (int result = graphresult(); result != grOk) {
    std::cout << "no window: " << grapherrormsg(result) << std::endl;
    return 2;
  }
  startMouseModule();
  selectPointerShape(1);
  drawQuadrants();
  showPointer();

  int lastX = -1, lastY = -1, lastButtons = -1;
  reportPointer(lastX, lastY, lastButtons);
  std::cout << "ready" << std::endl;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    reportPointer(lastX, lastY, lastButtons);
    if (keypressed())
      std::cout << "key " << int(static_cast<unsigned char>(readkey())) << std::endl;
  }
  std::cout << "timeout" << std::endl;
  closegraph();
  return 3;
}

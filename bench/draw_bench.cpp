// Time to draw a full screen of text and cards, into the framebuffer alone and
// presented in the window (which needs a display server: bench/window_idle.sh
// runs these under Xvfb).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/host/environment.h"
#include "platform/program/graphics_mode.h"
#include "platform/video/graphics.h"

namespace {

bool openGraphics(bool window) {
  static const bool registered =
      registerbgidriver(cgaDriver) >= 0 && registerbgifont(triplexFont) >= 0 &&
      registerbgifont(smallFont) >= 0 && registerbgifont(gothicFont) >= 0;
  if (!registered) return false;
  if (graphicsOpen()) closegraph();
  if (window) {
    unsetenv("CARDOMAT_VIDEO");
  } else {
    setenv("CARDOMAT_VIDEO", "headless", 1);
  }
  readEnvironment();
  int driver = DETECT, mode = 1;
  initgraph(driver, mode, "");
  return graphresult() == grOk;
}

void drawCard(int x, int y, const std::string& rank) {
  setfillstyle(1, 15);
  bar(x, y, x + 27, y + 40);
  setcolor(2);
  rectangle(x, y, x + 27, y + 40);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(x + 3, y + 2, rank);
}

void drawCardBack(int x, int y) {
  setfillstyle(8, 1);
  bar(x, y, x + 27, y + 40);
  setcolor(2);
  rectangle(x, y, x + 27, y + 40);
}

// A table: the computer's eleven backs, the player's eleven cards, the stock,
// the pile, a title and a screenful of message and score lines.
void drawTableScreen() {
  static const char* const ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J"};
  clearviewport();
  settextstyle(TRIPLEX_FONT, 0, 2);
  setcolor(15);
  outtextxy(90, 0, "CARDOMAT CGA");
  for (int slot = 0; slot < 11; ++slot) drawCardBack(4 + slot * 29, 22);
  drawCardBack(100, 68);
  drawCard(160, 68, "K");
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(1);
  for (int row = 0; row < 4; ++row) {
    outtextxy(4, 110 + row * 8, "PICK A CARD FROM THE DECK OR DISCARD PILE");
  }
  settextstyle(DEFAULT_FONT, 0, 1);
  setcolor(15);
  outtextxy(220, 70, "YOU   123");
  outtextxy(220, 80, "CPU    45");
  for (int slot = 0; slot < 11; ++slot) drawCard(4 + slot * 29, 150, ranks[slot]);
}

void DrawTableScreen(benchmark::State& state) {
  if (!openGraphics(false)) {
    state.SkipWithError("graphics did not open");
    return;
  }
  for (auto _ : state) {
    drawTableScreen();
    benchmark::DoNotOptimize(framebuffer().data());
  }
}
BENCHMARK(DrawTableScreen)->Unit(benchmark::kMicrosecond);

// Draws and presents a changed screen with the pointer on it. The window
// presents at most once a refresh, so each round first lets one go by.
void DrawTableScreenAndPresent(benchmark::State& state) {
  if (!windowSystemAvailable() || !openGraphics(true)) {
    state.SkipWithError("no window here (run under a display server, e.g. xvfb-run)");
    return;
  }
  startMouseModule();
  selectPointerShape(1);
  showPointer();
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    state.ResumeTiming();
    drawTableScreen();
    activeDisplay()->poll(false);
  }
  closegraph();
}
BENCHMARK(DrawTableScreenAndPresent)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A poll that finds no event and nothing to present: the cost of every poll of a waiting screen.
void PollUnchangedWindow(benchmark::State& state) {
  if (!windowSystemAvailable() || !openGraphics(true)) {
    state.SkipWithError("no window here (run under a display server, e.g. xvfb-run)");
    return;
  }
  drawTableScreen();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  activeDisplay()->poll(false);
  for (auto _ : state) activeDisplay()->poll(false);
  closegraph();
}
BENCHMARK(PollUnchangedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

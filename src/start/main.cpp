// Program entry. Until the title screen exists it shows the graphics layer's test card.
#include <cstdlib>
#include <iostream>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/system.h"
#include "start/testcard.h"

namespace {

bool registerAll() {
  struct Item {
    const char* name;
    int result;
  };
  const Item items[] = {{"CGA", registerbgidriver(cgaDriver)},
                        {"Gothic", registerbgifont(gothicFont)},
                        {"Small", registerbgifont(smallFont)},
                        {"Triplex", registerbgifont(triplexFont)}};
  for (const Item& item : items) {
    if (item.result < 0) {
      std::cout << item.name << ": " << grapherrormsg(graphresult()) << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  setCommandLine(argc, argv);
  std::string scriptError;
  if (!startScriptFromEnvironment(scriptError)) {
    std::cerr << "crdmtcga: " << scriptError << '\n';
    return 64;
  }
  startMouseModule();
  if (!registerAll()) endProgram(1);
  int driver = DETECT, mode = 1;
  initgraph(driver, mode, "");
  if (driver < 0) {
    closegraph();
    std::cout << "\n Graphics initialization error: " << driver << "\n\n";
    endProgram(2);
  }
  resetMouse();
  setviewport(0, 0, getmaxx(), getmaxy(), true);
  setPointerXRange(1, 630);
  setPointerYRange(1, getmaxy() - 15);
  selectPointerShape(1);
  if (const char* prefix = std::getenv("CARDOMAT_TESTCARD")) {
    bool ok = writeTestCardSnapshots(prefix);
    closegraph();
    endProgram(ok ? 0 : 1);
  }
  runTestCard();
  closegraph();
  endProgram(0);
}

// The program with one graphics operation failing as on a machine without the hardware or
// the memory, named by CARDOMAT_GRAPHICS_FAULT=KIND=VALUE: "register=Triplex" (a driver or
// font by name), "detect=3" (detection reports driver 3), "init=-5" (initgraph fails with -5).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/video/graphics.h"
#include "start/program.h"

int main(int argc, char** argv) {
  const char* fault = std::getenv("CARDOMAT_GRAPHICS_FAULT");
  const std::string text = fault != nullptr ? fault : "";
  const std::size_t equals = text.find('=');
  if (equals != std::string::npos) {
    const std::string kind = text.substr(0, equals), value = text.substr(equals + 1);
    if (kind == "register") graphicsFaults.refusedName = value;
    if (kind == "detect") graphicsFaults.detectedDriver = std::atoi(value.c_str());
    if (kind == "init") graphicsFaults.initResult = std::atoi(value.c_str());
  }
  return programMain(argc, argv);
}

/*
 * Turns the CARDOMAT_ variables into one shared Environment that callers get by reference. Each
 * read starts again from the struct's defaults, so a variable removed since then loses its effect.
 */
#include "platform/host/environment.h"

#include <cstdlib>
#include <cstring>

namespace {

Environment values;
bool read = false;

// An empty variable counts as unset.
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

void readEnvironment() {
  values = Environment{};
  values.headlessVideo = setting("CARDOMAT_VIDEO") == "headless";
  const char* mouse = std::getenv("CARDOMAT_MOUSE");
  // Only exactly "0" removes the mouse; unset or empty leaves it.
  values.mouseInstalled = mouse == nullptr || std::strcmp(mouse, "0") != 0;
  values.input = setting("CARDOMAT_INPUT");
  if (const char* seed = std::getenv("CARDOMAT_SEED"))
    values.seed = std::strtoull(seed, nullptr, 10);
  values.date = setting("CARDOMAT_DATE");
  values.snapshot = setting("CARDOMAT_SNAPSHOT");
  values.record = setting("CARDOMAT_RECORD");
  values.replay = setting("CARDOMAT_REPLAY");
  // Tested for null, so an empty variable still counts as set.
  if (const char* testCard = std::getenv("CARDOMAT_TESTCARD")) values.testCard = testCard;
  read = true;
}

const Environment& environment() {
  if (!read) readEnvironment();
  return values;
}

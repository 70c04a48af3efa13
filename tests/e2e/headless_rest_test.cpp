// The real executable, headless without a script: its title waits for input that
// can never come, and rests meanwhile as a window does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/child_wait.h"
#include "support/temp_dir.h"

namespace {

// How often the process has gone to sleep of its own accord so far; -1 when it is gone.
long wakeUps(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// Each wake-up ends a rest, and a rest takes its time whatever the machine's load:
// a loaded machine can only make them fewer. Spinning or resting 5 ms (about 200 a
// second) shows as many more.
TEST(HeadlessRest, AWaitWithoutAScriptWakesAboutTwentyTimesASecondAtMost) {
  TempDir dir;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(99);
    setenv("CARDOMAT_VIDEO", "headless", 1);
    unsetenv("CARDOMAT_INPUT");
    execl(CARDOMAT_EXE, "crdmtcga", "NODISK", static_cast<char*>(nullptr));
    _exit(98);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // start-up and the first screen
  const long before = wakeUps(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long after = wakeUps(pid);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(pid, SIGTERM);
  int status = 0;
  waitWithin(pid, status);
  ASSERT_GE(before, 0) << "the game ended before it was measured";
  ASSERT_GE(after, before) << "the game ended while it was measured";
  EXPECT_LE(double(after - before) / seconds, 25.0)
      << after - before << " wake-ups in " << seconds << " s";
}

}  // namespace

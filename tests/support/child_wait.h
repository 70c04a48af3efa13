// Test support: a child process is waited for with a time limit, so that a program that
// spins fails its test instead of holding the test binary.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>

// Seconds any program or child a test starts may run.
inline constexpr int childTimeLimit = 90;

// waitpid(pid, &status, options) within `seconds`: past them the child is killed (status
// then says SIGKILL), a line says so, and false is returned. WUNTRACED also ends the wait
// at a stop.
inline bool waitWithin(pid_t pid, int& status, int seconds = childTimeLimit, int options = 0) {
  const timespec pause{0, 5'000'000};
  for (long waited = 0; waited < seconds * 200L; ++waited) {
    const pid_t ended = waitpid(pid, &status, WNOHANG | options);
    if (ended == pid) return true;
    if (ended < 0) return false;
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  std::fprintf(stderr, "child %d did not end within %d s: killed\n", int(pid), seconds);
  return false;
}

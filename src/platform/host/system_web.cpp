// What the system gives a process in the browser build, where emscripten's libc
// differs from a Linux process's start.
#include <emscripten.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>

// The system's sleep: the program rests and the page runs meanwhile (its events, its
// drawing), instead of spinning on the only thread. Every wait of the program
// (std::this_thread::sleep_for, usleep) comes here.
extern "C" int nanosleep(const timespec* request, timespec* remaining) {
  if (request == nullptr || request->tv_sec < 0 || request->tv_nsec < 0 ||
      request->tv_nsec >= 1000000000L) {
    errno = EINVAL;
    return -1;
  }
  const long long ms = request->tv_sec * 1000LL + (request->tv_nsec + 999999L) / 1000000L;
  emscripten_sleep(static_cast<unsigned>(ms > 0x7fffffffLL ? 0x7fffffffLL : ms));
  if (remaining != nullptr) *remaining = timespec{};
  return 0;
}

namespace {

// A process starts with the usual file mode mask 022; emscripten's libc starts with 0777,
// which would give every file the program creates no permissions at all, so that the
// next save finds the file unwritable. (Linked with nanosleep, which every build uses.)
[[gnu::constructor]] void startWithTheUsualMask() { umask(022); }

}  // namespace

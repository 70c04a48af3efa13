// The system's sleep in the browser build: the program rests and the page runs
// meanwhile (its events, its drawing), instead of spinning on the only thread.
// Every wait of the program (std::this_thread::sleep_for, usleep) comes here.
#include <emscripten.h>
#include <time.h>

#include <cerrno>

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

/*
 * Supplies time, date and random numbers from the system clocks, or from a virtual clock while a
 * script is active. The source is chosen anew on each call. In scripted runs randomize seeds from
 * virtual time, so equal virtual times give equal random sequences.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "platform/input.h"
#include "platform/script.h"

namespace {

std::mt19937_64 generator{1};
long long lastRealRead = 0;

constexpr long long msPerDay = 24LL * 60 * 60 * 1000;

long long realMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A clock-counted wait reads the time in a loop: keep the display alive and
// let such a loop rest instead of spinning.
void restBetweenReads() {
  long long now = realMilliseconds();
  pollInputNoWait();
  // Less than 2 ms since the last read ended means the caller is looping, so it rests for 1 ms.
  if (now - lastRealRead < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  lastRealRead = realMilliseconds();
}

}  // namespace

void gettime(int& hours, int& minutes, int& seconds, int& hundredths) {
  if (scriptActive()) {
    // Reading the time moves the virtual clock on, so a loop that waits for a later time comes to
    // its end.
    advanceVirtualClock(10);
    // Wraps at midnight; 3723450 ms reads as 1:02:03.45.
    long long ms = virtualMilliseconds() % msPerDay;
    hours = int(ms / 3600000);
    minutes = int(ms / 60000 % 60);
    seconds = int(ms / 1000 % 60);
    hundredths = int(ms / 10 % 100);
    return;
  }
  restBetweenReads();
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  localtime_r(&tv.tv_sec, &local);
  hours = local.tm_hour;
  minutes = local.tm_min;
  seconds = local.tm_sec;
  hundredths = int(tv.tv_usec / 10000);
}

void getdate(int& year, int& month, int& day, int& dayOfWeek) {
  if (scriptActive()) {
    virtualDate(year, month, day, dayOfWeek);
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
  dayOfWeek = local.tm_wday;
}

void randomize() {
  if (scriptActive()) {
    generator.seed(static_cast<unsigned long long>(virtualMilliseconds()));
    return;
  }
  using namespace std::chrono;
  generator.seed(static_cast<unsigned long long>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count()));
}

int random(int n) {
  if (n <= 0) return 0;
  // Rejection keeps every value equally likely.
  const unsigned long long range = static_cast<unsigned long long>(n);
  // The limit is a multiple of n, and draws at or above it are repeated. With a maximum of 255 and
  // n = 13 it would be 247, giving each result 19 draws.
  const unsigned long long limit = generator.max() - generator.max() % range;
  unsigned long long r;
  do {
    r = generator();
  } while (r >= limit);
  return static_cast<int>(r % range);
}

void seedRandom(unsigned long long seed) { generator.seed(seed); }

long long clockMilliseconds() {
  if (scriptActive()) return virtualMilliseconds();
  return realMilliseconds();
}

#include "platform/program/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "platform/program/poll.h"
#include "platform/source/source.h"
#include "platform/source/virtual_clock.h"

namespace {

std::mt19937_64 generator{1};
GeneratorState generatorKept{1, 0};  // the generator's last seed and its draws since
long long lastRealRead = 0;

long long realMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A clock-counted wait reads the time in a loop: keep the display alive and
// let such a loop rest instead of spinning.
void restBetweenReads() {
  long long now = realMilliseconds();
  pollInputNoWait();
  if (now - lastRealRead < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  lastRealRead = realMilliseconds();
}

// Hundredths of a second since midnight, as the clock gives them now.
long long liveTime() {
  if (virtualClockRunning()) return readVirtualTime();
  restBetweenReads();
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  localtime_r(&tv.tv_sec, &local);
  return (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 100 + tv.tv_usec / 10000;
}

void liveDate(int& year, int& month, int& day, int& dayOfWeek) {
  if (virtualClockRunning()) {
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

unsigned long long liveSeed() {
  if (virtualClockRunning()) return static_cast<unsigned long long>(virtualMilliseconds());
  using namespace std::chrono;
  return static_cast<unsigned long long>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

void liveDelay(int ms) {
  if (virtualClockRunning()) {
    advanceVirtualClock(ms);
    return;
  }
  using namespace std::chrono;
  auto end = steady_clock::now() + milliseconds(ms);
  for (;;) {
    pollInputNoWait();
    auto now = steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<steady_clock::duration>(end - now, milliseconds(10)));
  }
}

void liveTimeRead(LogEntry& entry) { entry.value = static_cast<uint64_t>(liveTime()); }

void liveDateRead(LogEntry& entry) {
  int year = 0, month = 0, day = 0, dayOfWeek = 0;
  liveDate(year, month, day, dayOfWeek);
  entry.value = static_cast<uint64_t>(year * 10000LL + month * 100 + day);
  entry.x = dayOfWeek;
}

void liveSeedRead(LogEntry& entry) { entry.value = liveSeed(); }

uint64_t drawn() {
  ++generatorKept.draws;
  return generator();
}

}  // namespace

void gettime(int& hours, int& minutes, int& seconds, int& hundredths) {
  const LogEntry read = readFromSource({LogEntryKind::time}, liveTimeRead, pollInputNoWait);
  const auto time = static_cast<long long>(read.value);
  hours = int(time / 360000);
  minutes = int(time / 6000 % 60);
  seconds = int(time / 100 % 60);
  hundredths = int(time % 100);
}

void getdate(int& year, int& month, int& day, int& dayOfWeek) {
  const LogEntry read = readFromSource({LogEntryKind::date}, liveDateRead);
  year = int(read.value / 10000);
  month = int(read.value / 100 % 100);
  day = int(read.value % 100);
  dayOfWeek = read.x;
}

void randomize() { seedRandom(readFromSource({LogEntryKind::seed}, liveSeedRead).value); }

int random(int n) {
  if (n <= 0) return 0;
  // Rejection keeps every value equally likely.
  const unsigned long long range = static_cast<unsigned long long>(n);
  const unsigned long long limit = generator.max() - generator.max() % range;
  unsigned long long r;
  do {
    r = drawn();
  } while (r >= limit);
  return static_cast<int>(r % range);
}

void seedRandom(unsigned long long seed) {
  generator.seed(seed);
  generatorKept = {seed, 0};
}

GeneratorState generatorState() { return generatorKept; }

bool restoreGenerator(const GeneratorState& state) {
  if (state.draws > maxRestoredDraws) return false;
  seedRandom(state.seed);
  generator.discard(state.draws);
  generatorKept.draws = state.draws;
  return true;
}

long long clockMilliseconds() {
  if (virtualClockRunning()) return virtualMilliseconds();
  return realMilliseconds();
}

void delay(int ms) {
  if (ms > 0) delayFromSource(ms, liveDelay, pollInputNoWait);
}

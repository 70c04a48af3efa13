#include "platform/program/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "platform/program/poll.h"
#include "platform/source/recording.h"

namespace {

std::mt19937_64 generator{1};
GeneratorState generatorKept{1, 0};  // the generator's last seed and its draws since
long long lastRealRead = 0;

constexpr long long msPerDay = 24LL * 60 * 60 * 1000;

// The virtual clock.
bool virtualRunning = false;
long long timeOfDayMs = 0;  // since midnight of the virtual date
long long elapsedMs = 0;    // since the clock started: what a wait's end is measured in
int dateYear = 1994, dateMonth = 3, dateDay = 7;  // the virtual calendar
long long waitEndMs = 0;
bool waitInStrides = false;
int unreadPolls = 0;  // polls of the running wait since it began or the time was last read

// While the program reads the time in a wait, every poll moves the clock on by this much:
// a loop that counts clock seconds sees each one.
constexpr long long waitStrideMs = 20;
// A program that has polled this often in a wait without reading the time waits for
// input only. A loop that counts seconds reads the time between every two polls; the
// most polls between a wait's start and such a loop's first read are those of a screen
// that finishes testing its choices first (the title's: five buttons and the keyboard).
constexpr int readingPolls = 8;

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

int dayNumber(int y, int m, int d) {
  // Days since 1 March of year 0 in the proleptic Gregorian calendar.
  if (m < 3) {
    --y;
    m += 12;
  }
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d - 1;
}

void civilFromDays(int days, int& y, int& m, int& d) {
  int era = days / 146097;
  int doe = days - era * 146097;
  int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Hundredths of a second since midnight, as the clock gives them now.
long long liveTime() {
  if (virtualRunning) {
    advanceVirtualClock(10);
    unreadPolls = 0;
    return timeOfDayMs / 10;
  }
  restBetweenReads();
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  localtime_r(&tv.tv_sec, &local);
  return (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 100 + tv.tv_usec / 10000;
}

void liveDate(int& year, int& month, int& day, int& dayOfWeek) {
  if (virtualRunning) {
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
  if (virtualRunning) return static_cast<unsigned long long>(timeOfDayMs);
  using namespace std::chrono;
  return static_cast<unsigned long long>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

void liveDelay(int ms) {
  if (virtualRunning) {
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

uint64_t drawn() {
  ++generatorKept.draws;
  return generator();
}

}  // namespace

void gettime(int& hours, int& minutes, int& seconds, int& hundredths) {
  LogEntry read{LogEntryKind::time};
  if (!replayRead(read)) {
    read.value = static_cast<uint64_t>(liveTime());
    recordRead(read);
  }
  const auto time = static_cast<long long>(read.value);
  hours = int(time / 360000);
  minutes = int(time / 6000 % 60);
  seconds = int(time / 100 % 60);
  hundredths = int(time % 100);
}

void getdate(int& year, int& month, int& day, int& dayOfWeek) {
  LogEntry read{LogEntryKind::date};
  if (!replayRead(read)) {
    liveDate(year, month, day, dayOfWeek);
    read.value = static_cast<uint64_t>(year * 10000LL + month * 100 + day);
    read.x = dayOfWeek;
    recordRead(read);
    return;
  }
  year = int(read.value / 10000);
  month = int(read.value / 100 % 100);
  day = int(read.value % 100);
  dayOfWeek = read.x;
}

void randomize() {
  LogEntry read{LogEntryKind::seed};
  if (!replayRead(read)) {
    read.value = liveSeed();
    recordRead(read);
  }
  seedRandom(read.value);
}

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
  if (virtualRunning) return timeOfDayMs;
  return realMilliseconds();
}

bool calendarHasDate(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  int cy = 0, cm = 0, cd = 0;
  civilFromDays(dayNumber(y, m, d), cy, cm, cd);
  return cy == y && cm == m && cd == d;
}

void setVirtualDate(int year, int month, int day) {
  dateYear = year;
  dateMonth = month;
  dateDay = day;
}

void virtualDate(int& year, int& month, int& day, int& dayOfWeek) {
  year = dateYear;
  month = dateMonth;
  day = dateDay;
  // Day 0 of dayNumber (1 March of year 0) was a Wednesday.
  dayOfWeek = (dayNumber(dateYear, dateMonth, dateDay) + 3) % 7;
}

void delay(int ms) {
  if (ms <= 0) return;
  if (replayingInput()) {
    // The delay polls as often as it did when it was recorded.
    while (!replayDelayEnds()) pollInputNoWait();
    return;
  }
  liveDelay(ms);
  recordRead({LogEntryKind::delayEnd});
}

void startVirtualClock(unsigned long long seed) {
  virtualRunning = true;
  // Within the day, so that the date holds until the clock passes midnight.
  timeOfDayMs = (8LL * 3600 * 1000 + static_cast<long long>(seed % 100000ULL) * 3217LL) % msPerDay;
  elapsedMs = 0;
  waitEndMs = 0;
}

void stopVirtualClock() {
  virtualRunning = false;
  endVirtualWait();
}

bool virtualClockRunning() { return virtualRunning; }

void resetVirtualClock() {
  stopVirtualClock();
  setVirtualDate(1994, 3, 7);
}

long long virtualMilliseconds() { return timeOfDayMs; }

void advanceVirtualClock(long long ms) {
  elapsedMs += ms;
  timeOfDayMs += ms;
  while (timeOfDayMs >= msPerDay) {
    timeOfDayMs -= msPerDay;
    civilFromDays(dayNumber(dateYear, dateMonth, dateDay) + 1, dateYear, dateMonth, dateDay);
  }
}

void startVirtualWait(long long ms, bool inStrides) {
  waitEndMs = elapsedMs + ms;
  waitInStrides = inStrides;
  unreadPolls = 0;
}

void endVirtualWait() { waitEndMs = elapsedMs; }

bool pollVirtualClock() {
  advanceVirtualClock(1);
  if (elapsedMs >= waitEndMs) return false;
  const long long left = waitEndMs - elapsedMs;
  const bool reading = waitInStrides || ++unreadPolls <= readingPolls;
  advanceVirtualClock(reading ? std::min(left, waitStrideMs) : left);
  return true;
}

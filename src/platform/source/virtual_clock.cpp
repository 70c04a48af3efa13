#include "platform/source/virtual_clock.h"

#include <algorithm>

namespace {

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

}  // namespace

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

long long readVirtualTime() {
  advanceVirtualClock(10);
  unreadPolls = 0;
  return timeOfDayMs / 10;
}

/*
 * Answers the program's polls and reads from the display's events, the system's or the virtual
 * clock, and the terminal. Each answer is a Handout finished by endPoll or endRead. On the real
 * clock, reading the time and waiting out a delay call back into pollPoint_, so polls happen
 * inside them. ScriptSource lies over another source and replaces its polls alone, and only while
 * a script is active.
 */
#include "platform/program/live_source.h"

#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/display/display.h"
#include "platform/program/terminal.h"
#include "platform/source/script.h"
#include "platform/source/virtual_clock.h"

namespace {

void liveDate(LogEntry& entry) {
  int year = 0, month = 0, day = 0, dayOfWeek = 0;
  if (virtualClockRunning()) {
    virtualDate(year, month, day, dayOfWeek);
  } else {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    dayOfWeek = local.tm_wday;
  }
  // The date packs into one decimal number, 9 March 2024 as 20240309; the weekday travels in x,
  // counted from 0 for Sunday when it comes from tm_wday.
  entry.value = static_cast<uint64_t>(year * 10000LL + month * 100 + day);
  entry.x = dayOfWeek;
}

unsigned long long liveSeed() {
  if (virtualClockRunning()) return static_cast<unsigned long long>(virtualMilliseconds());
  using namespace std::chrono;
  return static_cast<unsigned long long>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

long long realMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Handout LiveSource::poll(bool mayWait) {
  if (Display* display = activeDisplay()) display->poll(mayWait);
  Handout out;
  endPoll(out, false);
  return out;
}

// Hundredths of a second since midnight, as the clock gives them now.
long long LiveSource::timeOfDay() {
  if (virtualClockRunning()) return readVirtualTime();
  // A clock-counted wait reads the time in a loop: keep the display alive and
  // let such a loop rest instead of spinning.
  const long long now = realMilliseconds();
  pollPoint_();
  // The time in now was taken before the poll, and lastRealRead_ is set after the rest: a read
  // that starts less than 2 ms after the last one's rest sleeps 1 ms, however long its own poll
  // took.
  if (now - lastRealRead_ < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  lastRealRead_ = realMilliseconds();
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  localtime_r(&tv.tv_sec, &local);
  // 13:05:07.25 is 47107 seconds and gives 4710725.
  return (local.tm_hour * 3600LL + local.tm_min * 60 + local.tm_sec) * 100 + tv.tv_usec / 10000;
}

Handout LiveSource::read(LogEntry asked) {
  switch (asked.kind) {
    case LogEntryKind::time: asked.value = static_cast<uint64_t>(timeOfDay()); break;
    case LogEntryKind::date: liveDate(asked); break;
    case LogEntryKind::seed: asked.value = liveSeed(); break;
    case LogEntryKind::consoleChecks:
      // The answer lies in the kind: a waiting key changes it, otherwise the entry goes back as
      // asked.
      if (terminalKeyWaiting()) asked.kind = LogEntryKind::consoleKeyWaiting;
      break;
    case LogEntryKind::consoleKey: asked.value = static_cast<unsigned char>(terminalKey()); break;
    default: break;
  }
  Handout out;
  endRead(out, asked, false);
  return out;
}

void LiveSource::waitFor(int ms) {
  if (virtualClockRunning()) {
    advanceVirtualClock(ms);
    return;
  }
  using namespace std::chrono;
  auto end = steady_clock::now() + milliseconds(ms);
  for (;;) {
    // Polled before the time is checked, so even the shortest wait polls once; the sleeps are cut
    // to 10 ms to keep polls coming.
    pollPoint_();
    auto now = steady_clock::now();
    if (now >= end) return;
    std::this_thread::sleep_for(std::min<steady_clock::duration>(end - now, milliseconds(10)));
  }
}

Handout LiveSource::delay(int ms) {
  if (ms > 0) waitFor(ms);
  Handout out;
  endRead(out, {LogEntryKind::delayEnd}, false);
  return out;
}

Handout ScriptSource::poll(bool mayWait) {
  if (!scriptActive()) return below_.poll(mayWait);
  // The display only shows: a scripted run takes no input of the player's.
  if (Display* display = activeDisplay()) display->poll(false);
  // Only a waiting poll moves the script on, so polls made while reading the clock use up no
  // steps.
  if (mayWait) scriptPoll();
  Handout out;
  endPoll(out, false);
  return out;
}

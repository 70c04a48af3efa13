// Clock, calendar and random numbers: the system's, or the virtual clock of a scripted run.
#pragma once

#include <cstdint>

void gettime(int& hours, int& minutes, int& seconds, int& hundredths);
void getdate(int& year, int& month, int& day, int& dayOfWeek);

// Seeds the generator from the clock.
void randomize();
// Uniform in 0..n-1; 0 when n is 0 or less.
int random(int n);
// Seeds the generator with a fixed value (tests).
void seedRandom(unsigned long long seed);
// The generator's state: its last seed and the values drawn since.
struct GeneratorState {
  unsigned long long seed;
  unsigned long long draws;
};
GeneratorState generatorState();
// Puts the generator back to a state; false for one of more draws than a match makes.
inline constexpr unsigned long long maxRestoredDraws = 100000000ULL;
bool restoreGenerator(const GeneratorState& state);
// Visits a kept state: visit(value, start, low, high).
template <class Visit>
void visitGeneratorState(Visit&& visit, GeneratorState& state) {
  visit(state.draws, 0ULL, 0, int64_t(maxRestoredDraws));
  visit(state.seed, 1ULL, 0, -1);  // -1: every seed
}

// Milliseconds since some fixed start: real, or virtual in scripted runs.
long long clockMilliseconds();

// Waits ms milliseconds (at once on the virtual clock, which moves on instead).
void delay(int ms);

// The virtual clock of scripted runs. It moves on only as the program uses it: 10 ms a
// read of the time, 1 ms a poll, the length of a delay. So a run repeats exactly.

// Starts it at a time of the day of its own for every seed, on the virtual date.
void startVirtualClock(unsigned long long seed);
void stopVirtualClock();
bool virtualClockRunning();
// Milliseconds since midnight of the virtual date.
long long virtualMilliseconds();
// Moves the clock on; midnight turns the date.
void advanceVirtualClock(long long ms);

// A wait on the virtual clock, held as its end time: polls pass it. While the program
// reads the time (a loop that counts the clock's seconds), each poll moves the clock on
// by a stride, so that the loop sees every second pass; a program that only polls waits
// for nothing the clock shows, and its next poll passes the wait whole. A wait in strides
// always passes in strides, however the program polls.
void startVirtualWait(long long ms, bool inStrides = false);
void endVirtualWait();
// A poll of the scripted run: 1 ms, and the running wait's share. True while a wait
// ran at this poll.
bool pollVirtualClock();

// Stopped, on the date it starts from by default: 7 March 1994.
void resetVirtualClock();

// The virtual calendar: its date, and its day of the week.
void setVirtualDate(int year, int month, int day);
void virtualDate(int& year, int& month, int& day, int& dayOfWeek);
// A date of the years 1..9999 that the calendar has.
bool calendarHasDate(int year, int month, int day);

// Clock, calendar and random numbers. The time, the date, a seed and a delay are asked of
// the program's source (poll.h): the system's clock, the virtual clock of a scripted run
// (virtual_clock.h), or a replayed log.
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

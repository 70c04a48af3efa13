/*
 * Splits the time and date answers of the program's source into fields, and keeps a random
 * generator whose state can be saved as a seed and a draw count. Every draw must go through the
 * counting helper, or a restored generator would continue at a different place.
 */
#include "platform/program/clock.h"

#include <random>

#include "platform/program/live_source.h"
#include "platform/program/poll.h"
#include "platform/source/virtual_clock.h"

namespace {

std::mt19937_64 generator{1};
GeneratorState generatorKept{1, 0};  // the generator's last seed and its draws since

uint64_t drawn() {
  ++generatorKept.draws;
  return generator();
}

}  // namespace

// The answer counts hundredths of a second from midnight: 4530250 gives 12:35:02.50.
void gettime(int& hours, int& minutes, int& seconds, int& hundredths) {
  const LogEntry read = programSource().read({LogEntryKind::time}).answer;
  const auto time = static_cast<long long>(read.value);
  hours = int(time / 360000);
  minutes = int(time / 6000 % 60);
  seconds = int(time / 100 % 60);
  hundredths = int(time % 100);
}

void getdate(int& year, int& month, int& day, int& dayOfWeek) {
  const LogEntry read = programSource().read({LogEntryKind::date}).answer;
  year = int(read.value / 10000);
  month = int(read.value / 100 % 100);
  day = int(read.value % 100);
  dayOfWeek = read.x;
}

void randomize() { seedRandom(programSource().read({LogEntryKind::seed}).answer.value); }

int random(int n) {
  if (n <= 0) return 0;
  // Rejection keeps every value equally likely.
  const unsigned long long range = static_cast<unsigned long long>(n);
  // The limit is a multiple of n, so each remainder has equally many values below it. Rejected
  // draws are counted as well, since they advance the generator too.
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
  // Seeding set the count to 0 and discard bypasses the counter, so it is set here.
  generatorKept.draws = state.draws;
  return true;
}

long long clockMilliseconds() {
  if (virtualClockRunning()) return virtualMilliseconds();
  return realMilliseconds();
}

void delay(int ms) {
  if (ms > 0) programSource().delay(ms);
}

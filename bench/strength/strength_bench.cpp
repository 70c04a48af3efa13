// The strength bench: whole matches to 100 between two policies with the seats
// alternated on the same deal seeds, on up to four worker processes (the game keeps its
// state in program-wide values). Prints for each pairing the hands and matches won with
// 95 % intervals, the points a hand, the gin, knock and undercut rates, the figures of
// each seat, and the CPU per decision.
//
//   [CARDOMAT_BENCH_FIRST_SEED=N] cardomat_strength [HANDS [WORKERS [POLICY...]]]
//
// HANDS a pairing (100000), WORKERS 1..4 (4). One POLICY name: its pairings with every
// other; more names: their pairings with each other. CARDOMAT_BENCH_FIRST_SEED (1) is the
// first match seed, so tuning and the final figures can use seeds apart.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "strength/bench_hand.h"

namespace {

// The order fixes how pairings are printed: the policy listed earlier is A, the later one B.
const Policy allPolicies[] = {Policy::pro, Policy::normal, Policy::easy, Policy::simple,
                              Policy::random};

// The counts of one seat order: [0] policy A in the player's seat, [1] in the computer's.
struct SeatCounts {
  // Keep every member a long. sum and runPairing add two of these structs by stepping through them
  // as a row of longs that starts at matches, so a new count is included without further code but
  // another type would spoil the totals.
  long matches = 0, matchesWonA = 0, matchesTied = 0;
  long hands = 0, handsWonA = 0, handsWonB = 0, deadHands = 0;
  long pointsA = 0, pointsB = 0;
  long ginsA = 0, ginsB = 0, knocksA = 0, knocksB = 0, undercutA = 0, undercutB = 0;
};

// A worker sends this struct through its pipe as raw bytes, so it must hold plain numbers and no
// pointers or containers.
struct PairCounts {
  SeatCounts seat[2];
};

// Turns seat numbers into policies. With A in the computer's seat a is 2 and b is 1, so
// handsWon[2] goes to A and handsWon[1] to B.
void add(SeatCounts& to, const MatchTally& t, bool aPlays) {
  const int a = aPlays ? 1 : 2, b = 3 - a;
  ++to.matches;
  to.matchesWonA += t.winner == a;
  to.matchesTied += t.winner == 0;
  to.hands += t.hands;
  to.handsWonA += t.handsWon[a];
  to.handsWonB += t.handsWon[b];
  to.deadHands += t.handsWon[0];
  to.pointsA += aPlays ? t.playerScore : t.computerScore;
  to.pointsB += aPlays ? t.computerScore : t.playerScore;
  to.ginsA += t.gins[a];
  to.ginsB += t.gins[b];
  to.knocksA += t.knocks[a];
  to.knocksB += t.knocks[b];
  to.undercutA += t.undercuts[a];
  to.undercutB += t.undercuts[b];
}

SeatCounts sum(const PairCounts& c) {
  SeatCounts s = c.seat[0];
  const SeatCounts& o = c.seat[1];
  long* to = &s.matches;
  const long* from = &o.matches;
  for (std::size_t i = 0; i < sizeof(SeatCounts) / sizeof(long); ++i) to[i] += from[i];
  return s;
}

// The times stay apart from the counts because their number varies, so they are sent separately
// with a length.
struct WorkerResult {
  PairCounts counts;
  std::vector<float> timesA, timesB;
};

unsigned long long firstSeed = 1;

// Match seeds first + worker, first + worker + workers, ... until its share of the hands is
// played.
WorkerResult runWorker(Policy a, Policy b, long hands, int worker, int workers) {
  WorkerResult result;
  // Rounded up so that the shares together reach the hands asked for: 100000 hands on 3 workers
  // make 33334 each.
  const long share = (hands + workers - 1) / workers;
  long played = 0;
  // With first seed 1 and four workers, worker 1 plays seeds 2, 6, 10 and so on, so no two workers
  // share a seed.
  for (unsigned long long seed = firstSeed + unsigned(worker); played < share;
       seed += unsigned(workers)) {
    // Both seat orders are played before the share is checked again. Each order therefore has the
    // same number of matches, and a worker may go some hands past its share.
    for (int order = 0; order < 2; ++order) {
      const bool aPlays = order == 0;
      DecisionTimes times;
      times.kept = true;
      const MatchTally tally = playBenchMatch(aPlays ? Seats{a, b} : Seats{b, a}, seed, &times);
      add(result.counts.seat[order], tally, aPlays);
      played += tally.hands;
      auto& ofA = times.seconds[aPlays ? 0 : 1];
      auto& ofB = times.seconds[aPlays ? 1 : 0];
      result.timesA.insert(result.timesA.end(), ofA.begin(), ofA.end());
      result.timesB.insert(result.timesB.end(), ofB.begin(), ofB.end());
    }
  }
  return result;
}

// write may accept only part of the data, so the loop goes on from where it stopped. A failure
// ends the worker with status 2, which runPairing sees when it waits.
void writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) std::exit(2);
    p += n;
    size -= std::size_t(n);
  }
}

// A return of 0 is the end of the pipe: the worker stopped before sending everything, so the
// result can't be used.
bool readAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

// The count goes first so that receiveTimes knows how many floats follow; the two must keep the
// same order and types.
void sendTimes(int fd, const std::vector<float>& times) {
  const std::size_t count = times.size();
  writeAll(fd, &count, sizeof count);
  writeAll(fd, times.data(), count * sizeof(float));
}

// Appends to what is already there, so the lists of several workers join into one.
bool receiveTimes(int fd, std::vector<float>& times) {
  std::size_t count = 0;
  if (!readAll(fd, &count, sizeof count)) return false;
  const std::size_t start = times.size();
  times.resize(start + count);
  return readAll(fd, times.data() + start, count * sizeof(float));
}

bool runPairing(Policy a, Policy b, long hands, int workers, WorkerResult& total) {
  if (workers == 1) {
    total = runWorker(a, b, hands, 0, 1);  // in this process: also where fork is missing
    return true;
  }
  std::vector<int> pipes;
  std::vector<pid_t> children;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(fds[0]);
      const WorkerResult result = runWorker(a, b, hands, w, workers);
      writeAll(fds[1], &result.counts, sizeof result.counts);
      sendTimes(fds[1], result.timesA);
      sendTimes(fds[1], result.timesB);
      // _exit skips the stdio flush, so text the parent had buffered before the fork isn't printed
      // a second time by the child.
      _exit(0);
    }
    // The parent must drop its copy of the writing end, or reading from a dead worker would wait
    // for ever instead of meeting the end of the pipe.
    close(fds[1]);
    pipes.push_back(fds[0]);
    children.push_back(pid);
  }
  bool ok = true;
  for (int fd : pipes) {
    PairCounts counts;
    // Reads in the order the worker writes: counts, A's times, B's times. After one failure the
    // remaining pipes are only closed.
    ok = ok && readAll(fd, &counts, sizeof counts) && receiveTimes(fd, total.timesA) &&
         receiveTimes(fd, total.timesB);
    if (ok) {
      for (int order = 0; order < 2; ++order) {
        long* to = &total.counts.seat[order].matches;
        const long* from = &counts.seat[order].matches;
        for (std::size_t i = 0; i < sizeof(SeatCounts) / sizeof(long); ++i) to[i] += from[i];
      }
    }
    close(fd);
  }
  // Waiting comes after reading because a worker with more data than the pipe holds can't finish
  // until the parent has read it.
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

// A share and its 95 % interval (normal approximation), in per cent.
std::string share(double won, double of) {
  if (of <= 0) return "-";
  const double p = won / of;
  // For 5000 wins in 10000, p is 0.5 and half is 1.96 * 0.005 = 0.0098, printed as 50.0 % ± 1.0.
  const double half = 1.96 * std::sqrt(p * (1 - p) / of);
  char text[64];
  std::snprintf(text, sizeof text, "%5.1f %% ± %.1f", 100 * p, 100 * half);
  return text;
}

// A tied match counts as half a win: 10 wins and 3 ties make 11.5.
double matchWins(const SeatCounts& s) {
  return double(s.matchesWonA) + 0.5 * double(s.matchesTied);
}

// Sorts the caller's list in place to find the median and the worst. For an even count the median
// is the upper of the middle two, so the third of four.
void printTimes(const char* name, std::vector<float>& times) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  double total = 0;
  for (float t : times) total += t;
  std::printf("  CPU a %s decision: median %.1f us, mean %.1f us, worst %.2f ms (%zu decisions)\n",
              name, 1e6 * times[times.size() / 2], 1e6 * total / double(times.size()),
              1e3 * times.back(), times.size());
}

void printPairing(Policy a, Policy b, WorkerResult& r) {
  const SeatCounts all = sum(r.counts);
  const char* na = policyName(a);
  const char* nb = policyName(b);
  const double hands = double(all.hands);
  std::printf("%s against %s: %ld matches, %ld hands (%ld dead)\n", na, nb, all.matches, all.hands,
              all.deadHands);
  std::printf("  %s wins matches %s, hands %s; %s wins hands %s\n", na,
              share(matchWins(all), double(all.matches)).c_str(),
              share(double(all.handsWonA), hands).c_str(), nb,
              share(double(all.handsWonB), hands).c_str());
  // The net figure: A's points less B's, so it is negative when B scores more.
  std::printf("  points a hand: %s %+.2f\n", na, double(all.pointsA - all.pointsB) / hands);
  std::printf(
      "  a hand: gin %s %.3f, %s %.3f; knock %s %.3f, %s %.3f; undercut of a knock %s %.3f, %s "
      "%.3f\n",
      na, all.ginsA / hands, nb, all.ginsB / hands, na, all.knocksA / hands, nb,
      all.knocksB / hands, na, all.knocksA ? double(all.undercutA) / all.knocksA : 0.0, nb,
      all.knocksB ? double(all.undercutB) / all.knocksB : 0.0);
  for (int order = 0; order < 2; ++order) {
    const SeatCounts& s = r.counts.seat[order];
    std::printf("  %s in the %s's seat: matches %s, hands %s\n", na,
                order == 0 ? "player" : "computer", share(matchWins(s), double(s.matches)).c_str(),
                share(double(s.handsWonA), double(s.hands)).c_str());
  }
  printTimes(na, r.timesA);
  printTimes(nb, r.timesB);
  // Flushed before the next pairing forks, so its workers don't inherit this text in their
  // buffers.
  std::fflush(stdout);
}

// CARDOMAT_BENCH_FIRST_SEED, a positive number, when it is set.
bool readFirstSeed() {
  const char* text = std::getenv("CARDOMAT_BENCH_FIRST_SEED");
  if (text == nullptr) return true;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // Refuses a number out of range, text without digits, anything after the digits such as 12x, and
  // zero. strtoull would turn -1 into a huge value, hence the test for a minus sign.
  if (errno != 0 || end == text || *end != '\0' || value == 0 || text[0] == '-') return false;
  firstSeed = value;
  return true;
}

bool named(const std::vector<Policy>& wanted, Policy p) {
  return std::find(wanted.begin(), wanted.end(), p) != wanted.end();
}

}  // namespace

int main(int argc, char** argv) {
  const long hands = argc > 1 ? std::atol(argv[1]) : 100000;
  // Clamped rather than refused: 0 becomes 1 and 9 becomes 4.
  const int workers = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 4) : 4;
  std::vector<Policy> wanted;
  for (int i = 3; i < argc; ++i) {
    for (Policy p : allPolicies) {
      if (std::strcmp(argv[i], policyName(p)) == 0) wanted.push_back(p);
    }
  }
  // atol gives 0 for text that is no number, so that ends in the usage message too.
  if (hands <= 0 || !readFirstSeed()) {
    std::fprintf(stderr,
                 "usage: [CARDOMAT_BENCH_FIRST_SEED=N] cardomat_strength [HANDS [WORKERS "
                 "[POLICY...]]]\n");
    return 2;
  }
  std::printf(
      "strength: %ld hands a pairing, %d workers, seeds from %llu, matches to 100, default "
      "rules\n",
      hands, workers, firstSeed);
  for (std::size_t i = 0; i < std::size(allPolicies); ++i) {
    // Starting at i + 1 gives each pair once and no policy against itself: ten pairings for the
    // five policies.
    for (std::size_t j = i + 1; j < std::size(allPolicies); ++j) {
      const Policy a = allPolicies[i], b = allPolicies[j];
      if (!wanted.empty() && !named(wanted, a) && !named(wanted, b)) continue;
      // With one name the line above is enough and leaves four pairings. With more, both sides
      // must be named, so three different names leave three pairings.
      if (wanted.size() > 1 && !(named(wanted, a) && named(wanted, b))) continue;
      WorkerResult total;
      if (!runPairing(a, b, hands, workers, total)) {
        std::fprintf(stderr, "strength: a worker failed\n");
        return 1;
      }
      printPairing(a, b, total);
    }
  }
  return 0;
}

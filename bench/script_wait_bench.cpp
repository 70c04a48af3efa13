// Time a scripted wait step takes to pass while the program only polls, by its length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/program/reads.h"
#include "platform/source/script.h"

namespace {

void passScriptedWait(benchmark::State& state) {
  std::vector<ScriptStep> steps;
  std::string error;
  parseScript("wait " + std::to_string(state.range(0)) + "\nkey A\n", steps, error);
  long long polls = 0;
  for (auto _ : state) {
    startScript(steps);
    while (!keypressed()) ++polls;
    readkey();
    stopScript();
  }
  state.counters["polls"] = benchmark::Counter(double(polls), benchmark::Counter::kAvgIterations);
}

BENCHMARK(passScriptedWait)
    ->ArgName("seconds")
    ->Arg(1)
    ->Arg(60)
    ->Arg(3600)
    ->Arg(86400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Test support for runs of the real code under script steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/source/script.h"

inline std::vector<ScriptStep> scriptSteps(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  if (!parseScript(text, steps, error)) ADD_FAILURE() << error << " in:\n" << text;
  return steps;
}

// Runs the code under the steps: true when it returned, false when the script ran out
// while it still polled.
template <class Code>
bool runUnderScript(const std::vector<ScriptStep>& steps, Code code, unsigned long long seed = 1) {
  startScript(steps, seed);
  try {
    code();
  } catch (const ScriptEnded&) {
    return false;
  }
  stopScript();
  return true;
}

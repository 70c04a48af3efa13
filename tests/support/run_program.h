// Test support: runs the real executable with an environment and a script.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string output;
};

// Runs `env ENV... crdmtcga WORDS` in a shell, with standard input from /dev/null.
inline ProgramRun runProgram(const std::string& environment, const std::string& words = "") {
  std::string command = "cd \"${TMPDIR:-/tmp}\" && env " + environment + " " CARDOMAT_EXE " " +
                        words + " </dev/null 2>&1";
  ProgramRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk{};
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    run.output.append(chunk.data(), n);
  int status = pclose(pipe);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

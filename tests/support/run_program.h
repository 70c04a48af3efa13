// Test support: runs the real executable with an environment and a script.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/child_wait.h"
#include "support/temp_dir.h"

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string output;
};

// Runs a shell command, standard error joined to the output by the command itself.
inline ProgramRun runCommand(const std::string& command) {
  ProgramRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk{};
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    run.output.append(chunk.data(), n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// Runs `cd DIRECTORY && env ENV... EXECUTABLE WORDS < INPUT` in a shell, standard error
// joined to the output. A program still running after childTimeLimit seconds is ended
// (status 124, and a line in the output says so).
inline ProgramRun runProgramIn(const std::string& directory, const std::string& environment,
                               const std::string& words, const std::string& input = "/dev/null",
                               const std::string& executable = CARDOMAT_EXE) {
  ProgramRun run = runCommand("cd \"" + directory + "\" && timeout -k 5 " +
                              std::to_string(childTimeLimit) + " env " + environment + " \"" +
                              executable + "\" " + words + " <\"" + input + "\" 2>&1");
  if (run.status == 124) run.output += "\n(the program did not end in time: ended)\n";
  return run;
}

// Starts `cd DIRECTORY && env ENV... EXECUTABLE WORDS < /dev/null > OUTPUT 2>&1` without
// waiting for it; the process is the program itself (the shell and env exec it), so that
// a signal sent to the id reaches the program. Wait for it with waitWithin.
inline pid_t startProgramIn(const std::string& directory, const std::string& environment,
                            const std::string& words, const std::string& output = "/dev/null",
                            const std::string& executable = CARDOMAT_EXE) {
  const std::string command = "cd \"" + directory + "\" && exec env " + environment + " \"" +
                              executable + "\" " + words + " </dev/null >\"" + output + "\" 2>&1";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Runs `env ENV... crdmtcga WORDS` in a directory of its own, removed afterwards, with
// standard input from /dev/null: whatever the game saves there is gone with it.
inline ProgramRun runProgram(const std::string& environment, const std::string& words = "") {
  TempDir dir;
  return runProgramIn(dir.path(), environment, words);
}

// runProgram with the program whose graphics faults CARDOMAT_GRAPHICS_FAULT names
// (graphics_fault_program.cpp).
inline ProgramRun runFaultyProgram(const std::string& environment, const std::string& words) {
  TempDir dir;
  return runProgramIn(dir.path(), environment, words, "/dev/null", CARDOMAT_FAULTY_EXE);
}

/*
 * Provides process-level services: usable standard descriptors, the command-line words, the
 * executable's directory and an orderly end. The words sit in one vector that setCommandLine
 * replaces whole and paramstr reads. atProgramEnd collects handlers, and both endProgram and
 * runtimeError drain them before they exit.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

std::vector<std::string> words;
std::vector<void (*)()> endHandlers;

void runEndHandlers() {
  // Each handler runs once, newest first, even if one of them ends the program again.
  while (!endHandlers.empty()) {
    // Taken off before the call, so a handler that calls endProgram finds only the older ones
    // left.
    void (*fn)() = endHandlers.back();
    endHandlers.pop_back();
    fn();
  }
  std::cout.flush();
  std::fflush(stdout);
}

}  // namespace

void openClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one, since the lower ones are open.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
}

void setCommandLine(int argc, const char* const* argv) {
  words.clear();
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
}

void setCommandLine(const std::vector<std::string>& newWords) { words = newWords; }

int paramcount() { return static_cast<int>(words.size()); }

std::string paramstr(int i) {
  // Counts from 1: paramstr(1) is words[0], and 0 or a number past the end gives an empty string.
  if (i < 1 || i > paramcount()) return "";
  return words[std::size_t(i - 1)];
}

std::string executableDirectory() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "";
  // readlink writes no terminator, so n bounds the string.
  std::string path(buffer.data(), std::size_t(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

void atProgramEnd(void (*fn)()) {
  // A handler already waiting keeps its first place and is not added again.
  for (auto* known : endHandlers) {
    if (known == fn) return;
  }
  endHandlers.push_back(fn);
}

void endProgram(int status) {
  runEndHandlers();
  std::exit(status);
}

void runtimeError(int code) {
  runEndHandlers();
  std::cerr << "Runtime error " << code << std::endl;
  std::exit(code);
}

#include "platform/host/system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/host/io_errors.h"

namespace {

std::vector<std::string> words;
std::vector<void (*)()> endHandlers;
void (*endHold)() = nullptr;
int endStatus = 0;
bool ending = false;

void runEndHandlers() {
  // Each handler runs once, in its order, even if one of them ends the program again.
  while (!endHandlers.empty()) {
    void (*fn)() = endHandlers.front();
    endHandlers.erase(endHandlers.begin());
    fn();
  }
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
  if (i < 1 || i > paramcount()) return "";
  return words[std::size_t(i - 1)];
}

std::string executableDirectory() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return "";
  std::string path(buffer.data(), std::size_t(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

void atProgramEnd(void (*fn)()) {
  for (auto* known : endHandlers) {
    if (known == fn) return;
  }
  endHandlers.push_back(fn);
}

// True when standard output took everything written to it; otherwise says so on
// standard error, as the standard tools do.
bool standardOutputWritten() {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  std::cerr << "crdmtcga: write error on standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
  return false;
}

void endProgram(int status) {
  ending = true;
  endStatus = status;
  if (endHold != nullptr) endHold();
  runEndHandlers();
  // A run that would end well but lost its output ends as a disk write error does.
  if (!standardOutputWritten() && endStatus == 0) endStatus = ioDiskWriteError;
  std::exit(endStatus);
}

void endProgramAtOnce(int status, const char* message) {
  ending = true;
  endStatus = status;
  runEndHandlers();
  std::cout.flush();
  std::cerr << message << std::endl;
  std::fflush(nullptr);
  _exit(endStatus);
}

void runtimeError(int code) {
  ending = true;
  endStatus = code;
  runEndHandlers();
  std::cout.flush();
  std::fflush(stdout);
  std::cerr << "Runtime error " << code << std::endl;
  std::exit(endStatus);
}

void holdAtProgramEnd(void (*fn)()) { endHold = fn; }

bool programEnding() { return ending; }

int endingStatus() { return endStatus; }

void changeEndingStatus(int status) { endStatus = status; }

void writeWarning(const std::string& text) { std::cerr << "crdmtcga: " << text << std::endl; }

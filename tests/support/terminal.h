// Test support: a pseudo-terminal whose slave side stands for a program's terminal.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/child_wait.h"

// What can be read from fd until it stays quiet for 100 ms, waiting at most firstMs for
// the first byte.
inline std::string readAvailable(int fd, int firstMs = 100) {
  std::string all;
  char chunk[256];
  pollfd poller{fd, POLLIN, 0};
  while (::poll(&poller, 1, all.empty() ? firstMs : 100) > 0) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    all.append(chunk, std::size_t(n));
  }
  return all;
}

// What a child running body with `output` as its standard output wrote, read back from
// `reader` once it has ended.
template <typename Body>
std::string childOutput(int output, int reader, Body body) {
  std::fflush(stdout);  // what the test binary has printed so far is not the child's
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(output, STDOUT_FILENO);
    body();
    _exit(0);
  }
  int status = 0;
  waitWithin(pid, status);
  return readAvailable(reader);
}

// A pseudo-terminal: the master side types, the slave side is a child's standard input.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ready() const { return slave_ >= 0; }
  int slave() const { return slave_; }
  int master() const { return master_; }
  void type(const std::string& bytes) const {
    if (write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) ADD_FAILURE();
  }
  void hangUp() {
    close(master_);
    master_ = -1;
  }
  // What the slave side was given to show, waiting at most timeoutMs for the first byte.
  std::string shown(int timeoutMs = 2000) const { return readAvailable(master_, timeoutMs); }
  tcflag_t localFlags() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t.c_lflag;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

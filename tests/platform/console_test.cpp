/*
 * Checks how the console reads keys, restores the terminal and clears the screen after graphics,
 * using real descriptors. A pseudo-terminal or a pipe becomes the standard input or output of a
 * forked child, so raw mode, signals and program ends never touch the test process itself. For
 * input, Child enters raw mode and sends an R before the parent types, and what the child read
 * comes back through a second pipe. That order matters: bytes typed earlier would meet a terminal
 * still in line mode.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/graphics.h"
#include "platform/system.h"
#include "support/headless.h"

namespace {

// A pseudo-terminal: the master side types, the slave side is a child's standard input.
class Terminal {
 public:
  // A failed step leaves slave_ at -1, which the tests see through ready(). O_NOCTTY keeps the
  // terminal from becoming the controlling one, so its hang-up sends no SIGHUP to the child that
  // reads it.
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave side can be opened only after grantpt and unlockpt have succeeded.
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
    // The destructor must not close this number again, as another descriptor may have it by then.
    master_ = -1;
  }
  // The settings belong to the terminal and not to a descriptor, so the parent sees here what the
  // child has set.
  tcflag_t localFlags() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t.c_lflag;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// A child process whose standard input is `input`. It tells the parent when
// the console is in raw mode, then does its part; its report comes back through a pipe.
class Child {
 public:
  template <typename Body>
  Child(int input, Body body) {
    // The child's report and its first R go through this pipe; the constructor returns to the
    // parent once the R has come.
    int toParent[2];
    if (pipe(toParent) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input, STDIN_FILENO);
      // The child's error messages would otherwise mix with the output of the tests.
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      // Only the input and the pipe stay open: a terminal's master held here would never hang up.
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != toParent[1]) close(fd);
      }
      consoleKeyPressed();  // enters raw mode on a terminal
      if (write(toParent[1], "R", 1) != 1) _exit(90);
      std::string report = body();
      if (write(toParent[1], report.data(), report.size()) != ssize_t(report.size())) _exit(91);
      // _exit skips the exit handlers and the buffered output that the child has copied from the
      // test process.
      _exit(0);
    }
    // While the parent held this end open, report() would never see the end of the pipe and would
    // take every child for a hanging one.
    close(toParent[1]);
    fromChild_ = toParent[0];
    char ready = 0;
    if (read(fromChild_, &ready, 1) != 1 || ready != 'R') ADD_FAILURE() << "child not ready";
  }
  ~Child() {
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ > 0) finish();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // Everything the child reported, waiting at most a few seconds for it to end.
  std::string report() {
    std::string all;
    char chunk[64];
    for (;;) {
      pollfd fd{fromChild_, POLLIN, 0};
      // The five seconds count anew for each wait, not for the whole report.
      if (::poll(&fd, 1, 5000) <= 0) {
        ADD_FAILURE() << "the child hangs";
        // Without the kill, the wait in finish() could block for good.
        kill(pid_, SIGKILL);
        break;
      }
      ssize_t n = read(fromChild_, chunk, sizeof chunk);
      // A read of 0 bytes means that the child has closed its end, normally by ending.
      if (n <= 0) break;
      all.append(chunk, std::size_t(n));
    }
    return all;
  }
  // The child's wait status.
  int finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Marks the child as waited for, so that the destructor does not wait a second time.
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int fromChild_ = -1;
};

// The codes of `count` keys read in the child, as bytes.
auto readKeys(int count) {
  // The count is copied, since the function runs after readKeys has returned.
  return [count] {
    std::string keys;
    for (int i = 0; i < count; ++i) keys.push_back(consoleReadKey());
    return keys;
  };
}

// Builds the string code by code because a literal turned into a string would stop at the first 0,
// which starts every extended key.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

TEST(ConsoleTerminal, KeysReadAsDosCodes) {
  struct Case {
    const char* name;
    std::string typed;
    std::string keys;
  };
  // A key without a character is read as two codes, 0 and its scan code: the sequence for cursor
  // up gives 0 and 72. An unknown sequence is swallowed whole and gives 0 and 0, so the x typed
  // after it is still read as x.
  const Case cases[] = {
      {"letters", "aZ ", "aZ "},
      {"Enter", "\r", bytes({13})},
      {"Escape alone", "\x1b", bytes({27})},
      {"cursor keys", "\x1b[A\x1b[B\x1b[D\x1b[C", bytes({0, 72, 0, 80, 0, 75, 0, 77})},
      {"cursor keys in application mode", "\x1bOA\x1bOD", bytes({0, 72, 0, 75})},
      {"Home, End, PgUp, PgDn, Ins, Del", "\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       bytes({0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83})},
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", bytes({0, 59, 0, 60, 0, 61, 0, 62})},
      {"F5 to F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       bytes({0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68})},
      {"F1 on the Linux console", "\x1b[[A", bytes({0, 59})},
      {"a modified cursor key", "\x1b[1;5A", bytes({0, 72})},
      {"a key unknown here is one key", "\x1b[99~x", bytes({0, 0, 'x'})},
      {"Alt and a letter keep the letter", "\x1bx", bytes({27, 'x'})},
  };
  for (const Case& c : cases) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // The expected codes set the number of reads, 8 for the four cursor keys. If the console gave
    // fewer codes, the child would wait for more and report() would call it hanging.
    Child child(terminal.slave(), readKeys(int(c.keys.size())));
    terminal.type(c.typed);
    EXPECT_EQ(child.report(), c.keys) << c.name;
  }
}

TEST(ConsoleTerminal, RawModeIsRestoredHoweverTheProgramEnds) {
  struct Case {
    const char* name;
    void (*end)();
  };
  const Case cases[] = {{"end of the program", [] { endProgram(0); }},
                        {"run-time error", [] { runtimeError(100); }},
                        {"interrupt", [] { raise(SIGINT); }},
                        {"termination", [] { raise(SIGTERM); }},
                        {"hang-up", [] { raise(SIGHUP); }}};
  for (const Case& c : cases) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    tcflag_t before = terminal.localFlags();
    // The terminal must start in line mode, or the comparison at the end would prove nothing.
    ASSERT_NE(before & ICANON, 0u);
    void (*end)() = c.end;
    Child child(terminal.slave(), [end] {
      // Holds the child in raw mode until the parent has looked at the flags and typed a key.
      consoleReadKey();
      end();
      return std::string();
    });
    EXPECT_EQ(terminal.localFlags() & (ICANON | ECHO), 0u) << c.name << ": raw while it runs";
    terminal.type("k");
    // Returns when the child's end of the pipe closes; finish() then makes sure that the child is
    // gone before the flags are read.
    child.report();
    child.finish();
    EXPECT_EQ(terminal.localFlags() & (ICANON | ECHO), before & (ICANON | ECHO)) << c.name;
  }
}

TEST(ConsoleTerminal, AHungUpTerminalReadsAsEscape) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  Child child(terminal.slave(), [] {
    std::string report;
    report.push_back(consoleKeyPressed() ? 'Y' : 'N');
    report.push_back(consoleReadKey());
    // A second read shows that the end of input stays an Escape and is not reported just once.
    report.push_back(consoleReadKey());
    return report;
  });
  terminal.hangUp();
  EXPECT_EQ(child.report(), bytes({'Y', 27, 27}));
}

// What a child writes to standard output when it opens graphics and closes it again.
std::string outputAroundGraphics(int output, int master) {
  pid_t pid = fork();
  if (pid == 0) {
    dup2(output, STDOUT_FILENO);
    // Left unflushed on purpose of the order: this text must still come out ahead of what
    // closegraph() writes.
    std::cout << "before";
    openHeadlessGraphics();
    closegraph();
    // The flush is needed because _exit would discard what std::cout still holds.
    std::cout << "after" << std::flush;
    closegraph();  // closed already: nothing more
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::string all;
  char chunk[256];
  pollfd fd{master, POLLIN, 0};
  // The parent keeps the other side open, so no end of file arrives; 100 ms without data ends the
  // loop instead. The child has ended by then and all its output is waiting.
  while (::poll(&fd, 1, 100) > 0) {
    ssize_t n = read(master, chunk, sizeof chunk);
    if (n <= 0) break;
    all.append(chunk, std::size_t(n));
  }
  return all;
}

TEST(ConsoleTerminal, ClosingGraphicsLeavesAClearedScreenWithTheCursorAtTheTop) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  // ESC [2J clears the screen and ESC [H puts the cursor at the top left. They appear once
  // although closegraph() is called twice.
  EXPECT_EQ(outputAroundGraphics(terminal.slave(), terminal.master()), "before\x1b[2J\x1b[Hafter");
}

TEST(ConsolePlainInput, ClosingGraphicsWritesNothingWhereThereIsNoScreen) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  std::string written = outputAroundGraphics(output[1], output[0]);
  close(output[0]);
  close(output[1]);
  EXPECT_EQ(written, "beforeafter");
}

// Input from a pipe is not decoded: ESC [ A stays three keys instead of becoming 0 and 72, and the
// newline stays a newline.
TEST(ConsolePlainInput, BytesAsTheyComeAndTheEndReadsAsEscape) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(write(input[1], "a\x1b[A\n", 5), 5);
  // With the writing end closed, the reader meets the end of input right after the five bytes.
  close(input[1]);
  Child child(input[0], [] {
    std::string report;
    for (int i = 0; i < 5; ++i) report.push_back(consoleReadKey());
    // At the end a key counts as waiting, so a loop that polls for one also gets to the Escape.
    report.push_back(consoleKeyPressed() ? 'Y' : 'N');
    report.push_back(consoleReadKey());
    return report;
  });
  close(input[0]);
  EXPECT_EQ(child.report(), bytes({'a', 27, '[', 'A', '\n', 'Y', 27}));
}

TEST(ConsoleText, NumbersAreRightAlignedAndNeverCut) {
  struct Case {
    long value;
    int width;
    const char* text;
  };
  // The width is a minimum: 7 in 3 places gets two spaces, while 12345 in 3 places keeps all five
  // digits.
  const Case cases[] = {{7, 3, "  7"}, {-12, 5, "  -12"}, {12345, 3, "12345"}, {0, 0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(intToText(c.value, c.width), c.text);
}

}  // namespace

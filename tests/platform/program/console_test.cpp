/*
 * Tries the console's keys, raw mode and output in forked children, since raw mode, signals and
 * the end of the program would hit the test runner itself. A child's standard input is a terminal
 * made for the test or a pipe. Child reports back through a second pipe: first 'R' when the
 * console is set up, then what its body returns. The parent waits for that 'R' before it types or
 * looks at the terminal's flags, and then compares the report, the flags or the wait status.
 */
#include "platform/program/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/host/system.h"
#include "platform/program/graphics_mode.h"
#include "platform/video/graphics.h"
#include "start/start_values.h"
#include "support/child_wait.h"
#include "support/headless.h"
#include "support/terminal.h"

namespace {

// A child process whose standard input is `input`. It tells the parent when
// the console is in raw mode, then does its part; its report comes back through a pipe.
class Child {
 public:
  // The body runs in the child only, after the console is set up, and returns the report as a
  // string. If it ends the process itself, no report is sent and the parent sees just the end of
  // the pipe.
  template <typename Body>
  Child(int input, Body body) {
    int toParent[2];
    if (pipe(toParent) != 0) return;
    // fork copies text still waiting in stdout's buffer, and a body that ends through exit would
    // print it a second time.
    std::fflush(stdout);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input, STDIN_FILENO);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      // Only the input and the pipe stay open: a terminal's master held here would never hang up.
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != toParent[1]) close(fd);
      }
      consoleKeyPressed();  // enters raw mode on a terminal
      // Sent only after raw mode is on: keys typed earlier would meet a terminal still in line
      // mode, with echo.
      if (write(toParent[1], "R", 1) != 1) _exit(90);
      std::string report = body();
      if (write(toParent[1], report.data(), report.size()) != ssize_t(report.size())) _exit(91);
      _exit(0);
    }
    // While the parent held this end open, its reads would never come to the end of the pipe, even
    // after the child was gone.
    close(toParent[1]);
    fromChild_ = toParent[0];
    char ready = 0;
    if (read(fromChild_, &ready, 1) != 1 || ready != 'R') ADD_FAILURE() << "child not ready";
  }
  ~Child() {
    if (fromChild_ >= 0) close(fromChild_);
    // finish sets pid_ to -1, so a test that has already called it does not wait for the same
    // process twice.
    if (pid_ > 0) finish();
  }
  // A copy would close the same descriptor and wait for the same child again.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // Everything the child reported, waiting at most a few seconds for it to end.
  std::string report() {
    std::string all;
    char chunk[64];
    for (;;) {
      pollfd fd{fromChild_, POLLIN, 0};
      // The 5000 ms start anew for each chunk. A child silent for that long is killed, so that the
      // later finish does not have to wait for it.
      if (::poll(&fd, 1, 5000) <= 0) {
        ADD_FAILURE() << "the child hangs";
        kill(pid_, SIGKILL);
        break;
      }
      ssize_t n = read(fromChild_, chunk, sizeof chunk);
      // Zero bytes mean that the child's end of the pipe is closed, which is how a normal report
      // finishes.
      if (n <= 0) break;
      all.append(chunk, std::size_t(n));
    }
    return all;
  }
  // The child's wait status.
  int finish() {
    int status = 0;
    waitWithin(pid_, status);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int fromChild_ = -1;
};

// The codes of `count` keys read in the child, as bytes.
auto readKeys(int count) {
  return [count] {
    std::string keys;
    // A special key takes two of the counted reads, a 0 and then its code, so count is a number of
    // bytes and not of keys pressed.
    for (int i = 0; i < count; ++i) keys.push_back(consoleReadKey());
    return keys;
  };
}

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  // Added one by one, the zeros stay in the string; one made from a plain literal would stop at
  // the first of them.
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

TEST(ConsoleTerminal, KeysReadAsDosCodes) {
  struct Case {
    const char* name;
    std::string typed;
    std::string keys;
  };
  // A special key reads as 0 and a scan code, so cursor up is 0, 72 in each of its spellings. An
  // unknown sequence must be swallowed whole as 0, 0: in "\x1b[99~x" only the 'x' may come through
  // as a letter.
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
    // The number of reads follows from the expected codes, not the typed bytes: cursor up is typed
    // as three bytes but read as two.
    Child child(terminal.slave(), readKeys(int(c.keys.size())));
    terminal.type(c.typed);
    EXPECT_EQ(child.report(), c.keys) << c.name;
  }
}

TEST(ConsoleTerminal, RawModeIsRestoredHoweverTheProgramEnds) {
  struct Case {
    const char* name;
    void (*end)();
    int signal;  // the signal that ends the child, 0 for none
  };
  const Case cases[] = {{"end of the program", [] { endProgram(0); }, 0},
                        {"run-time error", [] { runtimeError(100); }, 0},
                        {"interrupt", [] { raise(SIGINT); }, SIGINT},
                        {"termination", [] { raise(SIGTERM); }, SIGTERM},
                        {"hang-up", [] { raise(SIGHUP); }, SIGHUP},
                        {"broken pipe", [] { raise(SIGPIPE); }, SIGPIPE},
                        {"alarm", [] { raise(SIGALRM); }, SIGALRM},
                        {"user signal", [] { raise(SIGUSR1); }, SIGUSR1},
                        {"real-time signal", [] { raise(SIGRTMIN + 3); }, SIGRTMIN + 3},
                        {"last real-time signal", [] { raise(SIGRTMAX); }, SIGRTMAX}};
  for (const Case& c : cases) {
    Terminal terminal;
    ASSERT_TRUE(terminal.ready());
    // Taken before the child starts, this is the state that must be back at the end; the check
    // below makes sure it was line mode.
    tcflag_t before = terminal.localFlags();
    ASSERT_NE(before & ICANON, 0u);
    void (*end)() = c.end;
    Child child(terminal.slave(), [end] {
      registerEndHandlers();
      // This read holds the child until the parent types "k", so the flags can be looked at while
      // it is surely still running.
      consoleReadKey();
      end();
      return std::string();
    });
    EXPECT_EQ(terminal.localFlags() & (ICANON | ECHO), 0u) << c.name << ": raw while it runs";
    terminal.type("k");
    // The report ends when the child closes its pipe by ending; finish then collects the status,
    // and only after that are the flags compared.
    child.report();
    const int status = child.finish();
    EXPECT_EQ(terminal.localFlags() & (ICANON | ECHO), before & (ICANON | ECHO)) << c.name;
    // Ended by the signal itself: the shell reports 128 + its number.
    if (c.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
    } else {
      // The exit code is left open, as a run-time error does not exit with 0.
      EXPECT_TRUE(WIFEXITED(status)) << c.name;
    }
  }
}

// Waits until the terminal's raw flags are as wanted, a few seconds at most.
bool rawBecomes(const Terminal& terminal, bool raw) {
  // 500 rounds of 10 ms make about 5 seconds. Raw means that line mode and echo are both off, so
  // one of them being on is enough when raw is false.
  for (int i = 0; i < 500; ++i) {
    if (((terminal.localFlags() & (ICANON | ECHO)) == 0) == raw) return true;
    usleep(10000);
  }
  return false;
}

TEST(ConsoleTerminal, CtrlZGivesTheTerminalBackAndGoingOnTakesRawModeAgain) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a process group of its own that a stop can stop
    dup2(terminal.slave(), STDIN_FILENO);
    // Registered before raw mode is entered, so once the parent sees raw mode the handlers are in
    // place for the stop signal.
    registerEndHandlers();
    consoleKeyPressed();
    const char key = consoleReadKey();
    endProgram(write(toParent[1], &key, 1) == 1 ? 0 : 1);
  }
  close(toParent[1]);
  ASSERT_TRUE(rawBecomes(terminal, true));
  kill(pid, SIGTSTP);
  int status = 0;
  // WUNTRACED makes the wait return for a stopped child too; without it only the child's end would
  // count.
  ASSERT_TRUE(waitWithin(pid, status, childTimeLimit, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_NE(terminal.localFlags() & ICANON, 0u) << "line mode while stopped";
  kill(pid, SIGCONT);
  EXPECT_TRUE(rawBecomes(terminal, true)) << "raw again when it goes on";
  // A terminal in its usual mode turns Enter's 13 into 10, so reading 13 below shows that raw
  // input is really back.
  terminal.type("\r");
  char key = 0;
  pollfd fd{toParent[0], POLLIN, 0};
  ASSERT_GT(::poll(&fd, 1, 5000), 0);
  ASSERT_EQ(read(toParent[0], &key, 1), 1);
  EXPECT_EQ(key, 13);
  close(toParent[0]);
  waitWithin(pid, status);
  EXPECT_TRUE(rawBecomes(terminal, false));
}

TEST(ConsoleTerminal, AHungUpTerminalReadsAsEscape) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  Child child(terminal.slave(), [] {
    std::string report;
    // A lost terminal counts as a key waiting, so a loop that polls before it reads gets its
    // Escape. The two reads show that the Escape repeats.
    report.push_back(consoleKeyPressed() ? 'Y' : 'N');
    report.push_back(consoleReadKey());
    report.push_back(consoleReadKey());
    return report;
  });
  terminal.hangUp();
  EXPECT_EQ(child.report(), bytes({'Y', 27, 27}));
}

// What a child writes to standard output when it opens graphics and closes it again.
std::string outputAroundGraphics(int output, int master) {
  return childOutput(output, master, [] {
    std::cout << "before";
    openHeadlessGraphics();
    closegraph();
    std::cout << "after" << std::flush;
    closegraph();  // closed already: nothing more
  });
}

TEST(ConsoleTerminal, ClosingGraphicsLeavesAClearedScreenWithTheCursorAtTheTop) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  // ESC[2J clears the screen and ESC[H moves the cursor to the top left. They appear once although
  // closegraph is called twice.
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

// A loop waiting for a key other than Escape must not spin at the end of input.
TEST(ConsolePlainInput, EscapesAtTheEndOfInputComeAtARestingPace) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  // With nothing written and the only write end closed, the child finds the end of input at its
  // first read.
  close(input[1]);
  Child child(input[0], [] {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
      if (!consoleKeyPressed() || consoleReadKey() != 27) return std::string("not Escape");
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // Five Escapes have to take at least 150 ms together, 30 ms each on average.
    return std::to_string(ms >= 150 ? 1 : 0);
  });
  close(input[0]);
  EXPECT_EQ(child.report(), "1");
}

TEST(ConsolePlainInput, BytesAsTheyComeAndTheEndReadsAsEscape) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  // From a pipe the bytes of a cursor key are not joined into one: they read as 27, '[' and 'A',
  // and the line feed stays as it is. The five bytes fit in the pipe, so this write does not wait
  // for a reader.
  ASSERT_EQ(write(input[1], "a\x1b[A\n", 5), 5);
  close(input[1]);
  Child child(input[0], [] {
    std::string report;
    for (int i = 0; i < 5; ++i) report.push_back(consoleReadKey());
    report.push_back(consoleKeyPressed() ? 'Y' : 'N');
    report.push_back(consoleReadKey());
    return report;
  });
  close(input[0]);
  EXPECT_EQ(child.report(), bytes({'a', 27, '[', 'A', '\n', 'Y', 27}));
}

}  // namespace

namespace {

// What a child's writeFileText of `text` puts on `output`, read back from `reader`.
std::string fileTextShown(int output, int reader, const std::string& text) {
  return childOutput(output, reader, [&text] {
    writeFileText(text);
    // The child's text may still sit in a buffer, and must be out before the child ends.
    flushConsole();
  });
}

// The literal is split after \x1b because the 'c' would count as another hex digit, and the zero
// byte is added apart because a literal would end the string there.
const std::string hostileName = std::string("A\x03\x1b") + "c\x8e\x7f" + std::string(1, '\0') + "z";

TEST(ConsoleFileText, ATerminalShowsEveryByteOutsidePrintableAsciiAsItsPcGlyph) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  // Byte 03 shows as a heart, 1B as a left arrow, 8E as a capital A with two dots, 7F as a house
  // and 0 as a space. The escape byte thus never reaches the terminal as a command.
  EXPECT_EQ(fileTextShown(terminal.slave(), terminal.master(), hostileName),
            "A\u2665\u2190c\u00c4\u2302 z");
}

TEST(ConsoleFileText, APipeGetsTheBytesAsStored) {
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  EXPECT_EQ(fileTextShown(output[1], output[0], hostileName), hostileName);
  close(output[0]);
  close(output[1]);
}

TEST(ConsoleFileText, EveryByteHasOneGlyph) {
  const struct {
    int byte;
    const char* glyph;
  } cases[] = {{1, "\u263a"},   {7, "\u2022"},   {9, "\u25cb"},   {10, "\u25d9"},  {13, "\u266a"},
               {31, "\u25bc"},  {32, " "},       {'~', "~"},      {128, "\u00c7"}, {176, "\u2591"},
               {219, "\u2588"}, {224, "\u03b1"}, {254, "\u25a0"}, {255, "\u00a0"}};
  for (const auto& c : cases)
    EXPECT_EQ(pcGlyph(static_cast<unsigned char>(c.byte)), c.glyph) << c.byte;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string glyph = pcGlyph(static_cast<unsigned char>(byte));
    EXPECT_FALSE(glyph.empty()) << byte;
    // A UTF-8 character outside ASCII starts with a byte of at least C2, so this proves that no
    // control byte comes through as itself. Byte 0 is the exception, shown as a space.
    if (byte < 32 || byte > 126) {
      EXPECT_GE(static_cast<unsigned char>(glyph[0]), byte == 0 ? 32 : 0xc2) << byte;
    }
  }
}

}  // namespace

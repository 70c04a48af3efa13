#include "platform/program/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

constexpr char escapeKey = 27;

constexpr int endRestMs = 50;  // between two Escapes read at the end of input

bool rawMode = false;
bool inputEnded = false;
termios savedTerminal{};
termios rawTerminal{};
std::deque<char> pending;  // bytes of a key already read (an extended key's scan code)

// Every signal whose default ends the program.
constexpr int endingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,   SIGTRAP,   SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV,  SIGUSR2,   SIGPIPE,
                                 SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
                                 SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};

// A signal that ends the program gives the terminal back first, then ends it
// as the signal does by default (status 128 + the signal's number).
void restoreAndEnd(int sig) {
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

// Ctrl-Z: the terminal as it was while the program is stopped, raw again when it goes on.
void suspend(int sig) {
  const int savedErrno = errno;
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(sig);  // stops here until continued
  handle(sig, suspend);
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal);
  errno = savedErrno;
}

// Continued however it was stopped: the terminal may have been given other modes meanwhile.
void resume(int /*sig*/) {
  const int savedErrno = errno;
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal);
  errno = savedErrno;
}

// A signal that is ignored (nohup) or handled elsewhere keeps its handling.
bool takenByDefault(int sig) {
  struct sigaction old {};
  return sigaction(sig, nullptr, &old) == 0 && (old.sa_flags & SA_SIGINFO) == 0 &&
         old.sa_handler == SIG_DFL;
}

void restoreOnEndingSignals() {
  for (int sig : endingSignals) {
    if (takenByDefault(sig)) handle(sig, restoreAndEnd);
  }
  // The real-time signals end the program by default too.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
    if (takenByDefault(sig)) handle(sig, restoreAndEnd);
  }
  if (takenByDefault(SIGTSTP)) handle(SIGTSTP, suspend);
  if (takenByDefault(SIGCONT)) handle(SIGCONT, resume);
}

void enterRawMode() {
  if (rawMode || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  rawTerminal = savedTerminal;
  rawTerminal.c_lflag &= tcflag_t(~(ICANON | ECHO));
  rawTerminal.c_iflag &= tcflag_t(~ICRNL);  // Enter reads as 13, as in DOS
  rawTerminal.c_cc[VMIN] = 1;
  rawTerminal.c_cc[VTIME] = 0;
  restoreOnEndingSignals();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal) == 0) rawMode = true;
}

bool inputReady(int timeoutMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return ::poll(&fd, 1, timeoutMs) > 0;
}

// One byte; end of input reads as Escape so that no wait hangs, and from the
// second time on after a rest, so that a loop waiting for another key does not spin.
char readTerminalByte() {
  char c = 0;
  ssize_t n = 0;
  do {
    n = ::read(STDIN_FILENO, &c, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) return c;
  if (inputEnded) ::poll(nullptr, 0, endRestMs);
  inputEnded = true;
  return escapeKey;
}

// The DOS scan code of a terminal's key sequence (the bytes after ESC), 0 for
// a key that has none here. Modifiers (";5" for Ctrl) are left aside.
int scanCodeFor(const std::string& sequence) {
  static const struct {
    char final;
    int scan;
  } letters[] = {{'A', 72}, {'B', 80}, {'C', 77}, {'D', 75}, {'H', 71},
                 {'F', 79}, {'P', 59}, {'Q', 60}, {'R', 61}, {'S', 62}};
  static const struct {
    int number;
    int scan;
  } numbered[] = {{1, 71},  {2, 82},  {3, 83},  {4, 79},  {5, 73},   {6, 81},  {7, 71},
                  {8, 79},  {11, 59}, {12, 60}, {13, 61}, {14, 62},  {15, 63}, {17, 64},
                  {18, 65}, {19, 66}, {20, 67}, {21, 68}, {23, 133}, {24, 134}};
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (sequence.size() == 3 && sequence.compare(0, 2, "[[") == 0) {
    return sequence[2] >= 'A' && sequence[2] <= 'E' ? 59 + (sequence[2] - 'A') : 0;
  }
  char final = sequence.back();
  if (final == '~') {
    int number = std::atoi(sequence.c_str() + 1);
    for (const auto& entry : numbered) {
      if (entry.number == number) return entry.scan;
    }
    return 0;
  }
  for (const auto& entry : letters) {
    if (entry.final == final) return entry.scan;
  }
  return 0;
}

// A control sequence ends with a byte from @ to ~ ("[[" is the Linux console's
// prefix for its function keys, not an end).
bool sequenceComplete(const std::string& sequence) {
  if (sequence.size() < 2 || sequence == "[[") return false;
  char last = sequence.back();
  return last >= '@' && last <= '~';
}

// A key from the terminal: a cursor or function key arrives as ESC and a
// sequence, and reads as 0 and its scan code.
char readTerminalKey() {
  char c = readTerminalByte();
  if (c != escapeKey || !rawMode || !inputReady(30)) return c;
  std::string sequence(1, readTerminalByte());
  if (sequence[0] != '[' && sequence[0] != 'O') {
    pending.push_back(sequence[0]);  // Escape, then the key typed after it
    return escapeKey;
  }
  while (!sequenceComplete(sequence) && sequence.size() < 16 && inputReady(30)) {
    sequence.push_back(readTerminalByte());
  }
  if (!sequenceComplete(sequence)) {
    // Escape and the keys typed after it, as they came.
    pending.insert(pending.end(), sequence.begin(), sequence.end());
    return escapeKey;
  }
  pending.push_back(static_cast<char>(scanCodeFor(sequence)));
  return 0;
}

}  // namespace

bool terminalKeyWaiting() {
  enterRawMode();
  return !pending.empty() || inputReady(rawMode ? 5 : 0);
}

char terminalKey() {
  enterRawMode();
  if (pending.empty()) return readTerminalKey();
  const char c = pending.front();
  pending.pop_front();
  return c;
}

void restoreTerminal() {
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  rawMode = false;
}

#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>

#include "platform/system.h"

namespace {

constexpr char escapeKey = 27;

bool rawMode = false;
termios savedTerminal{};
std::deque<char> pending;  // bytes of a key already read (an extended key's scan code)

void restoreTerminal() {
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  rawMode = false;
}

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal that ends the program gives the terminal back first.
void restoreAndEnd(int sig) {
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void restoreOnEndingSignals() {
  for (int sig : endingSignals) {
    struct sigaction old {};
    // A signal that is ignored (nohup) or handled elsewhere keeps its handling.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
      std::signal(sig, restoreAndEnd);
    }
  }
}

void enterRawMode() {
  if (rawMode || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  termios raw = savedTerminal;
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_iflag &= tcflag_t(~ICRNL);  // Enter reads as 13, as in DOS
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  restoreOnEndingSignals();
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    rawMode = true;
    atProgramEnd(restoreTerminal);
  }
}

bool inputReady(int timeoutMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return ::poll(&fd, 1, timeoutMs) > 0;
}

// One byte; end of input reads as Escape so that no wait hangs.
char readByte() {
  char c = 0;
  if (::read(STDIN_FILENO, &c, 1) != 1) return escapeKey;
  return c;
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
  char c = readByte();
  if (c != escapeKey || !rawMode || !inputReady(30)) return c;
  std::string sequence(1, readByte());
  if (sequence[0] != '[' && sequence[0] != 'O') {
    pending.push_back(sequence[0]);  // Escape, then the key typed after it
    return escapeKey;
  }
  while (!sequenceComplete(sequence) && sequence.size() < 16 && inputReady(30)) {
    sequence.push_back(readByte());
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

void clrscr() { std::cout << "\x1b[2J\x1b[H" << std::flush; }

void clearTerminalScreen() {
  if (isatty(STDOUT_FILENO)) clrscr();
}
void clreol() { std::cout << "\x1b[K" << std::flush; }

void gotoxy(int column, int row) {
  std::cout << "\x1b[" << row << ';' << column << 'H' << std::flush;
}

void writeText(const std::string& text) { std::cout << text; }

void writeLine(const std::string& text) { std::cout << text << '\n'; }

void flushConsole() { std::cout.flush(); }

std::string intToText(long value, int width) {
  std::string digits = std::to_string(value);
  if (int(digits.size()) < width) digits.insert(0, std::size_t(width) - digits.size(), ' ');
  return digits;
}

bool consoleKeyPressed() {
  flushConsole();
  enterRawMode();
  return !pending.empty() || inputReady(rawMode ? 5 : 0);
}

char consoleReadKey() {
  flushConsole();
  enterRawMode();
  if (!pending.empty()) {
    char c = pending.front();
    pending.pop_front();
    return c;
  }
  return readTerminalKey();
}

#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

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

void enterRawMode() {
  if (rawMode || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  termios raw = savedTerminal;
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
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

// A terminal's cursor and function keys as DOS scan codes, from the bytes after ESC [.
int scanCodeFor(const std::string& sequence) {
  static const struct {
    const char* text;
    int scan;
  } table[] = {{"A", 72},  {"B", 80},  {"C", 77},  {"D", 75},  {"H", 71},  {"F", 79},
               {"1~", 71}, {"4~", 79}, {"5~", 73}, {"6~", 81}, {"2~", 82}, {"3~", 83}};
  for (const auto& entry : table) {
    if (sequence == entry.text) return entry.scan;
  }
  return -1;
}

char readTerminalKey() {
  char c = readByte();
  if (c != escapeKey || !rawMode || !inputReady(30)) return c;
  if (readByte() != '[') return escapeKey;
  std::string sequence;
  while (sequence.size() < 4 && inputReady(30)) {
    char next = readByte();
    sequence.push_back(next);
    if ((next >= 'A' && next <= 'Z') || next == '~') break;
  }
  int scan = scanCodeFor(sequence);
  if (scan < 0) return escapeKey;
  pending.push_back(static_cast<char>(scan));
  return 0;
}

}  // namespace

void clrscr() { std::cout << "\x1b[2J\x1b[H" << std::flush; }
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

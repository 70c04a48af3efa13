#include "platform/program/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>

#include "platform/host/system.h"
#include "platform/program/text_window.h"
#include "platform/source/source.h"
#include "platform/video/text_screen.h"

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

// The glyphs of code page 437 for the bytes 0..31 (0 shows blank) and 128..255.
constexpr char16_t lowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t highGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr char16_t deleteGlyph = 0x2302;  // 127

std::string utf8(char16_t code) {
  std::string out;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return out;
}

// Where the console's output goes: a terminal on standard output; the text screen in the
// window; else standard output as plain text, without a control sequence.
enum class TextOutput { terminal, window, plain };

TextOutput textOutput() {
  if (isatty(STDOUT_FILENO)) return TextOutput::terminal;
  if (textScreenInWindow() && openTextWindow()) return TextOutput::window;
  return TextOutput::plain;
}

// Text of the program's own: a line end moves to the next row, every other byte is a glyph.
void showText(const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      textScreen.newLine();
    } else {
      textScreen.put(static_cast<uint8_t>(c));
    }
  }
  if (!text.empty()) noteTextShown();
}

// The terminal's side of consoleKeyPressed and consoleReadKey.
void liveKeyWaiting(LogEntry& entry) {
  enterRawMode();
  if (!pending.empty() || inputReady(rawMode ? 5 : 0)) entry.kind = LogEntryKind::consoleKeyWaiting;
}

void liveKey(LogEntry& entry) {
  enterRawMode();
  char c = 0;
  if (!pending.empty()) {
    c = pending.front();
    pending.pop_front();
  } else {
    c = readTerminalKey();
  }
  entry.value = static_cast<unsigned char>(c);
}

}  // namespace

void clrscr() {
  switch (textOutput()) {
    case TextOutput::terminal: std::cout << "\x1b[2J\x1b[H" << std::flush; break;
    case TextOutput::window: textScreen.clear(); break;
    case TextOutput::plain: break;
  }
}

void clreol() {
  switch (textOutput()) {
    case TextOutput::terminal: std::cout << "\x1b[K" << std::flush; break;
    case TextOutput::window: textScreen.clearToEndOfLine(); break;
    case TextOutput::plain: break;
  }
}

void gotoxy(int column, int row) {
  switch (textOutput()) {
    case TextOutput::terminal:
      std::cout << "\x1b[" << row << ';' << column << 'H' << std::flush;
      break;
    case TextOutput::window: textScreen.moveTo(column, row); break;
    case TextOutput::plain: break;
  }
}

void consoleWrite(const std::string& text) {
  if (textOutput() == TextOutput::window) {
    showText(text);
  } else {
    std::cout << text;
  }
}

void consoleWriteLine(const std::string& text) { consoleWrite(text + '\n'); }

std::string pcGlyph(unsigned char byte) {
  if (byte < 32) return utf8(lowGlyphs[byte]);
  if (byte == 127) return utf8(deleteGlyph);
  if (byte >= 128) return utf8(highGlyphs[byte - 128]);
  return std::string(1, static_cast<char>(byte));
}

void writeFileText(const std::string& text) {
  switch (textOutput()) {
    case TextOutput::terminal:
      for (char c : text) std::cout << pcGlyph(static_cast<unsigned char>(c));
      break;
    case TextOutput::window:
      for (char c : text) textScreen.put(static_cast<uint8_t>(c));
      if (!text.empty()) noteTextShown();
      break;
    case TextOutput::plain: std::cout << text; break;
  }
}

void flushConsole() { std::cout.flush(); }

bool consoleKeyPressed() {
  flushConsole();
  return readFromSource({LogEntryKind::consoleChecks, 1}, liveKeyWaiting).kind ==
         LogEntryKind::consoleKeyWaiting;
}

char consoleReadKey() {
  flushConsole();
  return static_cast<char>(readFromSource({LogEntryKind::consoleKey}, liveKey).value);
}

void restoreTerminal() {
  if (rawMode) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  rawMode = false;
}

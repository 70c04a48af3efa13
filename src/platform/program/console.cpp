/*
 * Sends the program's text and cursor commands to a terminal, to the text screen in the window, or
 * to plain standard output. The destination is chosen anew on each call. Terminals get escape
 * sequences and UTF-8 glyphs, the window gets raw bytes, and plain output gets the text unchanged
 * with no cursor control. Key checks and reads go through the program's source, after pending
 * output is flushed.
 */
#include "platform/program/console.h"

#include <unistd.h>

#include <iostream>

#include "platform/program/poll.h"
#include "platform/program/text_window.h"
#include "platform/video/text_screen.h"

namespace {

// The glyphs of code page 437 for the bytes 0..31 (0 shows blank) and 128..255.
constexpr char16_t lowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// Indexed by the byte less 128, so the order must stay that of the code page: byte 130 is entry 2,
// 0x00E9.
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

// Encodes one code in one, two or three bytes, enough for any value in the glyph tables: 0x00E9
// becomes C3 A9, and 0x2302 becomes E2 8C 82. Surrogate pairs are not combined.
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

// A terminal wins even when the text screen is meant for the window. Asking can open the window as
// a side effect; if it does not open, output falls back to plain.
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
  // Empty text puts nothing on the screen, so it is not noted as shown.
  if (!text.empty()) noteTextShown();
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

// The escape sequence takes the row first, the reverse of the parameters: column 10, row 5 sends
// "5;10H".
void gotoxy(int column, int row) {
  switch (textOutput()) {
    case TextOutput::terminal:
      std::cout << "\x1b[" << row << ';' << column << 'H' << std::flush;
      break;
    case TextOutput::window: textScreen.moveTo(column, row); break;
    case TextOutput::plain: break;
  }
}

// Text for standard output is not flushed here; it may stay buffered until a cursor command, a key
// check or flushConsole sends it on.
void consoleWrite(const std::string& text) {
  if (textOutput() == TextOutput::window) {
    showText(text);
  } else {
    std::cout << text;
  }
}

void consoleWriteLine(const std::string& text) { consoleWrite(text + '\n'); }

// Bytes 32 to 126 are the same in ASCII and pass through unchanged; the rest go through the
// tables. Byte 0 comes out as a space.
std::string pcGlyph(unsigned char byte) {
  if (byte < 32) return utf8(lowGlyphs[byte]);
  if (byte == 127) return utf8(deleteGlyph);
  if (byte >= 128) return utf8(highGlyphs[byte - 128]);
  return std::string(1, static_cast<char>(byte));
}

// Unlike consoleWrite, this gives a line feed no special meaning on a terminal or in the window:
// byte 10 is shown as its glyph, 0x25D9. Callers must therefore end lines by other means. Plain
// output keeps the bytes as they are.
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

// The kind of the answer, not its value, tells whether a key waits. Flushing first lets a prompt
// appear before the program looks for its reply.
bool consoleKeyPressed() {
  flushConsole();
  return programSource().read({LogEntryKind::consoleChecks, 1}).answer.kind ==
         LogEntryKind::consoleKeyWaiting;
}

char consoleReadKey() {
  flushConsole();
  return static_cast<char>(programSource().read({LogEntryKind::consoleKey}).answer.value);
}

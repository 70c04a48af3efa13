// The text console: the text screen of the command-line functions and of the end.
// Its output goes to the terminal on standard output (the positioning as ANSI sequences);
// with no terminal there to the text screen in the game's window (see text_window.h);
// and where neither is (a headless run), to standard output as plain text, without the
// clearing and positioning.
#pragma once

#include <string>

void clrscr();
void clreol();
void gotoxy(int column, int row);
void consoleWrite(const std::string& text);
void consoleWriteLine(const std::string& text = "");
// Text read from a file (a name of a record, a line of the documentation). On a
// terminal every byte that is not printable ASCII shows as its glyph of the PC
// character set (code page 437) in UTF-8, so no byte can act as a control
// sequence; in the window every byte is its glyph; into a pipe or a file the
// bytes go as stored.
void writeFileText(const std::string& text);
// The UTF-8 text of a byte's glyph in code page 437.
std::string pcGlyph(unsigned char byte);
void flushConsole();

// Key reading from the console once graphics is closed (or before it opens):
// the terminal in raw mode when standard input is one, plain bytes otherwise.
// A terminal's cursor and function keys read as 0 and the DOS scan code, Enter
// as 13. The terminal is given back at the end, on every signal that ends the
// program (which then ends as the signal does), and while the program is stopped
// (Ctrl-Z); it is raw again when the program goes on. End of input reads as
// Escape (27), so a waiting function never hangs; after the first one, each
// Escape comes after a short rest, so that a loop waiting for a key does not spin.
bool consoleKeyPressed();
char consoleReadKey();
// Gives the terminal back as it was before raw mode (at the end of the program).
void restoreTerminal();

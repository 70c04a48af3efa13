// The text console: standard output and input, for the command-line functions.
#pragma once

#include <string>

void clrscr();
// clrscr when standard output is a terminal: graphics closed, the text screen shows cleared.
void clearTerminalScreen();
void clreol();
void gotoxy(int column, int row);
void writeText(const std::string& text);
void writeLine(const std::string& text = "");
void flushConsole();

// Integer to text with a minimum width, right-aligned with spaces, never cut.
std::string intToText(long value, int width);

// Key reading from the console once graphics is closed (or before it opens):
// the terminal in raw mode when standard input is one, plain bytes otherwise.
// A terminal's cursor and function keys read as 0 and the DOS scan code, Enter
// as 13. The terminal is given back at the end, on a signal that ends the
// program too. End of input reads as Escape (27), so a waiting function never hangs.
bool consoleKeyPressed();
char consoleReadKey();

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

// A key of the console once graphics is closed (or before it opens), asked of the
// program's source (poll.h): the terminal's (terminal.h), or a replayed log's.
bool consoleKeyPressed();
char consoleReadKey();

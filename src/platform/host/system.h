// The command line, the executable's directory and run-time errors.
#pragma once

#include <string>
#include <vector>

// Opens /dev/null on each of standard input, output and error that is closed,
// so that no file the program opens later takes its place. Called first at start.
void openClosedStandardStreams();

void setCommandLine(int argc, const char* const* argv);
void setCommandLine(const std::vector<std::string>& words);
int paramcount();
std::string paramstr(int i);

// The directory of the running executable (this system's path, without a
// trailing slash); empty when it cannot be found.
std::string executableDirectory();

// Ends the program with "Runtime error N" on standard error and exit status N.
[[noreturn]] void runtimeError(int code);

// Ends the program with the given status after the platform has shut down. When
// standard output could not take what was written (a full disk), that is said on
// standard error, and a status of 0 becomes 101, the disk write error.
[[noreturn]] void endProgram(int status);
// Ends the program with the status after a line on standard error, running the
// end handlers but not the shutdown of what is already gone (the display).
[[noreturn]] void endProgramAtOnce(int status, const char* message);
// Runs at endProgram, endProgramAtOnce and runtimeError before exiting, once, in the order
// registered. The start registers every handler in one place (registerEndHandlers).
void atProgramEnd(void (*fn)());
// Runs at endProgram before the end handlers (the text window waits for its reader).
void holdAtProgramEnd(void (*fn)());
// True from the start of endProgram, endProgramAtOnce or runtimeError on.
bool programEnding();
// In an end handler: the status the program ends with, and a handler's change of it.
int endingStatus();
void changeEndingStatus(int status);

// A line on standard error, after the program's name.
void writeWarning(const std::string& text);

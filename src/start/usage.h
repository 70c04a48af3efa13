// The usage text of the first command-line word HELP, "?" or "/?".
#pragma once

// Writes the usage text and ends the program with exit code 0.
[[noreturn]] void printUsage();

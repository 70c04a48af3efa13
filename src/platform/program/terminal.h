// The terminal's keys, the live side of the console's key reads (console.h): the terminal
// in raw mode when standard input is one, plain bytes otherwise. A cursor or function key
// reads as 0 and the DOS scan code, Enter as 13. The terminal is given back at the end, on
// every signal that ends the program (which then ends as the signal does), and while the
// program is stopped (Ctrl-Z); it is raw again when the program goes on. End of input
// reads as Escape (27), so a waiting function never hangs; after the first one, each
// Escape comes after a short rest, so that a loop waiting for a key does not spin.
#pragma once

// A key is waiting (raw mode is entered first).
bool terminalKeyWaiting();
// The next key; waits for one.
char terminalKey();
// Gives the terminal back as it was before raw mode (at the end of the program).
void restoreTerminal();

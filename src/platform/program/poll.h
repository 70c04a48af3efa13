// Poll points of the input: where the script steps in, or the display gathers events.
#pragma once

// Called when the program finds the key buffer empty, reads the pointer, or
// waits for a key. Applies the next poll of a replayed log, or the next script step,
// or lets the display poll; and records what the poll took (recording.h).
void pollInput();
// A cheaper poll for the clock: presents changes and gathers events without waiting.
void pollInputNoWait();
// How many polls of either kind there have been.
unsigned long long inputPollCount();

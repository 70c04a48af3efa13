// The program's source of everything it reads from outside, and its poll points.
#pragma once

#include "platform/source/source.h"

// The source the program asks (source.h): the logs (recording.h) over the script over the
// live source (live_source.h), stacked at the first call.
InputSource& programSource();

// Called when the program finds the key buffer empty, reads the pointer, or waits for a
// key: the source hands the devices this poll's input.
void pollInput();
// A cheaper poll for the clock: presents changes and gathers events without waiting.
void pollInputNoWait();
// How many polls of either kind there have been.
unsigned long long inputPollCount();

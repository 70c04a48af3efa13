// The virtual clock of scripted runs and its calendar. It moves on only as the program
// uses it: 10 ms a read of the time, 1 ms a poll, the length of a delay. So a run repeats
// exactly.
#pragma once

// Starts it at a time of the day of its own for every seed, on the virtual date.
void startVirtualClock(unsigned long long seed);
void stopVirtualClock();
bool virtualClockRunning();
// Milliseconds since midnight of the virtual date.
long long virtualMilliseconds();
// Moves the clock on; midnight turns the date.
void advanceVirtualClock(long long ms);
// A read of the time: the clock moves on 10 ms, and a running wait sees the program read
// it. Hundredths of a second since midnight.
long long readVirtualTime();

// A wait on the virtual clock, held as its end time: polls pass it. While the program
// reads the time (a loop that counts the clock's seconds), each poll moves the clock on
// by a stride, so that the loop sees every second pass; a program that only polls waits
// for nothing the clock shows, and its next poll passes the wait whole. A wait in strides
// always passes in strides, however the program polls.
void startVirtualWait(long long ms, bool inStrides = false);
void endVirtualWait();
// A poll of the scripted run: 1 ms, and the running wait's share. True while a wait
// ran at this poll.
bool pollVirtualClock();

// Stopped, on the date it starts from by default: 7 March 1994.
void resetVirtualClock();

// The virtual calendar: its date, and its day of the week.
void setVirtualDate(int year, int month, int day);
void virtualDate(int& year, int& month, int& day, int& dayOfWeek);
// A date of the years 1..9999 that the calendar has.
bool calendarHasDate(int year, int month, int day);

// Clock, calendar and random numbers.
#pragma once

void gettime(int& hours, int& minutes, int& seconds, int& hundredths);
void getdate(int& year, int& month, int& day, int& dayOfWeek);

// Seeds the generator from the clock.
void randomize();
// Uniform in 0..n-1; 0 when n is 0 or less.
int random(int n);
// Seeds the generator with a fixed value (tests).
void seedRandom(unsigned long long seed);

// Milliseconds since some fixed start: real, or virtual in scripted runs.
long long clockMilliseconds();

// Waits ms milliseconds (at once in scripted runs, which advance the clock instead).
void delay(int ms);

// The virtual calendar of scripted runs: its date, the next day at midnight.
void setVirtualDate(int year, int month, int day);
void nextVirtualDay();
void virtualDate(int& year, int& month, int& day, int& dayOfWeek);
// A date of the years 1..9999 that the calendar has.
bool calendarHasDate(int year, int month, int day);

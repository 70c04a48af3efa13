// The match and hand loop: the deal, the end of a match and PLAY AGAIN.
#pragma once

// Deals and plays hands until a score reaches scoreLimit or the player quits.
void runMatch();
// True while runMatch runs.
inline bool matchUnderWay = false;

// The steps of runMatch.

// A first hand quit before anybody scored: the match leaves no trace.
bool quitBeforeAnyScore();
// Either score reached a limit above 0, one hand played with a limit of 0, or a quit.
bool matchIsOver();
// New deck, both hands, the table, the turned-up card and the knock limit.
void dealHand();
// The knock limit for the turned-up card under the settings in force.
int knockLimitFor(int upcardRank);

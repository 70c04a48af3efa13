// The player's turn: the pick phase, the discard phase and the hints.
#pragma once

// Design x of the card the last discard hint marked: 64(k-1) for hand slot k, 260
// for the drawn card.
inline int hintX = 0;

// Pick phases, with the discard phases and computer turns they lead to, while no
// score has reached the limit and returnToTitle is clear.
void playTurns();
// Once a card is drawn or taken: the discard, the gin test and the knock offer.
void discardPhase();

// The QUIT button and "PICK A CARD FROM THE DECK OR DISCARD PILE" with its two boxes.
void drawPickPrompt();
// The deadwood of playerHand's slots 1..10.
int playerDeadwood();

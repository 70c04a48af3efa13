// The player's turn: the pick phase, the discard phase and the hints.
#pragma once

// Pick phases, with the discard phases and computer turns they lead to, while no
// score has reached the limit and returnToTitle is clear.
void playTurns();
// Once a card is drawn or taken: the discard, the gin test and the knock offer. True
// when the player undid the pile take instead of discarding.
bool discardPhase();

// The QUIT button and "PICK A CARD FROM THE DECK OR DISCARD PILE" with its two boxes.
void drawPickPrompt();

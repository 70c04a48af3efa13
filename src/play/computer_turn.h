// The computer's turn: take or draw, discard, gin and the knock decision.
#pragma once

void computerTurn();

// Card pictures: the four suit pictures, face-up cards with their meld marks,
// face-down cards and the knock card.
#pragma once

#include <vector>

// Design position of the card drawCard draws next; callers set both before each call.
inline int cardX = 0;
inline int cardY = 0;

// The suit pictures, 13x11 pixels each, black on white, as getimage captured them.
struct SuitPictures {
  std::vector<unsigned char> diamond, heart, club, spade;
};
inline SuitPictures suitPictures;

// Draws the four suit pictures on a scratch area of the screen and captures them.
// Once, after graphics are open; leaves the scratch area black.
void buildSuitPictures();

// One face-up card at design (x, y). Red suits take the given colour; rank 0 shows
// "0", and a suit outside 3..6 shows no picture.
void drawCardFace(int x, int y, int rank, int suit, int colour, const SuitPictures& pictures);

// The card at (cardX, cardY) with the meld marks of that place: a run or set bar
// when it is the hand card of that slot in the player's or the computer's row,
// and the white bar of a laid-off card in that slot wherever it is drawn.
// The pointer must be hidden.
void drawCard(int rank, int suit);

// A face-down card at screen (x, y).
void drawCardBack(int x, int y);

// The knock card for the turned-up card: under Oklahoma the card itself (a spade
// framed twice), otherwise a white card reading "10", or "0" when knocking is off.
void drawKnockCard(int rank, int suit);

// "DECK", "PILE" and "KNOCK" under the middle row.
void drawTableLabels();

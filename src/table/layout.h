// Where things lie on the card table.
//
// Cards are placed on the design grid (screen/geometry.h); frames, texts and face-down
// cards are drawn in screen pixels.
#pragma once

#include "screen/geometry.h"

struct DesignPlace {
  int x, y;
};

// A card is 29x43 screen pixels, from (x, y) to (x+28, y+42).
inline constexpr int cardWidth = 29;
inline constexpr int cardHeight = 43;

// Hand slots 1..10 lie 64 design units apart; the rows are design y values.
inline constexpr int playerRowY = 220;   // screen rows 125..167
inline constexpr int computerRowY = 12;  // screen rows 7..49
inline int slotX(int slot) { return 64 * (slot - 1); }

// The middle row, design places.
inline constexpr DesignPlace drawnCardPlace = {260, 110};  // screen (130, 63)
inline constexpr DesignPlace knockCardPlace = {400, 110};  // screen (200, 63)
inline constexpr DesignPlace pilePlace = {480, 110};       // screen (240, 63)
inline constexpr DesignPlace stockPlace = {560, 110};      // screen (280, 63)

// Face-down cards, screen pixels: the computer's slot k at (32(k-1), 7), the stock.
inline constexpr int computerBackY = 7;
inline int computerBackX(int slot) { return 32 * (slot - 1); }
inline constexpr int stockBackX = 280;
inline constexpr int stockBackY = 63;

// Screen places of the rest of the table.
// Under the middle row, Small font size 4, highlightColour, drawn in this order.
inline constexpr ScreenText tableLabels[] = {
    {"DECK", 283, 108}, {"PILE", 245, 108}, {"KNOCK", 200, 108}};
inline constexpr ScreenText cardDrawnLabel = {"CARD DRAWN", 119, 108};

inline constexpr ScreenRect scorePanelOuter = {5, 67, 90, 104};
inline constexpr ScreenRect scorePanelInner = {6, 68, 89, 103};

inline constexpr int slotDigitsRow = 168;  // keyboard digits under the hand
inline constexpr int messageRow = 182;     // prompts; their boxes span rows 181..194
// A key choice takes the message line's box when the pointer lies below this design y.
inline constexpr int messageLineY = 300;  // row 171
inline constexpr ScreenRect quitButtonOuter = {275, 174, 318, 188};
inline constexpr ScreenRect quitButtonInner = {276, 175, 317, 187};

// Meld marks: two rows above the player's cards, two below the computer's.
inline constexpr int playerMarkTop = -8, playerMarkBottom = -6;      // rows 121..122
inline constexpr int computerMarkTop = 79, computerMarkBottom = 81;  // rows 52..53

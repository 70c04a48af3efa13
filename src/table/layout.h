// Where things lie on the card table, and the design grid the cards are placed on.
//
// Cards are placed on a 640x350 design grid; frames, texts and face-down cards
// are drawn in screen pixels. A pointer x is a design x; a pointer y is a screen row.
#pragma once

#include <cmath>

// Turns a design y into a screen row. Slightly below 0.57, so design y 150 gives row 85.
inline constexpr double yScale = 0.569999999999709;

// Colours, fixed for the whole run (0 is the background, 15 the card faces).
inline constexpr int highlightColour = 1;
inline constexpr int frameColour = 2;

inline int screenX(int designX) { return designX / 2; }
inline int screenY(int designY) { return static_cast<int>(std::round(designY * yScale)); }

struct DesignPlace {
  int x, y;
};
struct ScreenRect {
  int x1, y1, x2, y2;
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
struct TableText {
  const char* text;
  int x, y;
};
// Under the middle row, Small font size 4, highlightColour, drawn in this order.
inline constexpr TableText tableLabels[] = {
    {"DECK", 283, 108}, {"PILE", 245, 108}, {"KNOCK", 200, 108}};
inline constexpr TableText cardDrawnLabel = {"CARD DRAWN", 119, 108};

inline constexpr ScreenRect scorePanelOuter = {5, 67, 90, 104};
inline constexpr ScreenRect scorePanelInner = {6, 68, 89, 103};

inline constexpr int slotDigitsRow = 168;  // keyboard digits under the hand
inline constexpr int messageRow = 182;     // prompts; their boxes span rows 181..194
inline constexpr ScreenRect quitButtonOuter = {275, 174, 318, 188};
inline constexpr ScreenRect quitButtonInner = {276, 175, 317, 187};

// Meld marks: two rows above the player's cards, two below the computer's.
inline constexpr int playerMarkTop = -8, playerMarkBottom = -6;      // rows 121..122
inline constexpr int computerMarkTop = 79, computerMarkBottom = 81;  // rows 52..53

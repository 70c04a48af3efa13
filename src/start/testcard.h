// The test card of the graphics layer: fonts, primitives, a card back, the palettes.
#pragma once

#include <string>

inline constexpr int testCardPages = 8;

// Draws page 1..testCardPages of the test card on the whole screen.
void drawTestCardPage(int page);
// Fills the text screen with its test card: the 256 glyphs, the attributes, lines that
// join, and the cursor.
void drawTextTestCard();
// Writes every page in every palette as prefix-P-C<mode>.png, and the text screen's page
// as prefix-text.png; false when a file fails.
bool writeTestCardSnapshots(const std::string& prefix);
// Shows the pages in turn; a key or a click turns the page, Escape or the last page ends.
void runTestCard();

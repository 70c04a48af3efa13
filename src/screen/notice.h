// A notice to the player that a key or a button ends: framed over what the screen shows,
// or on the text screen while graphics is closed.
#pragma once

#include <string>
#include <vector>

#include "screen/geometry.h"

// The text in capitals, in lines of at most this many characters.
inline constexpr std::size_t noticeLineChars = 44;
std::vector<std::string> noticeLines(const std::string& text);
// Where the frame of a notice of so many lines lies; its lines start 8 pixels right of
// its left edge and 4 below its top, 10 apart, and the prompt is centred on its last.
ScreenRect noticeFrame(std::size_t lines);

// Shows the text until a key or a button, and puts back the screen under it; a headless
// run also writes it to standard output. Nothing while the program ends.
void showNotice(const std::string& text);

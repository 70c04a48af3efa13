// The PC character set (code page 437) as 8x8 glyphs, for the text screen.
#pragma once

// True when the glyph of code has ink at column col, row row (0..7): the bitmap
// font's glyph for 32..126, the project's own for the other codes (0 and 255 blank).
bool pcGlyphPixel(unsigned char code, int col, int row);

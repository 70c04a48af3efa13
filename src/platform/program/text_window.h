// The text screen in the game's window, where standard output is no terminal (a game
// started from the desktop's menu): the window kept or opened for it, and held at the end.
#pragma once

// Whether the text screen is drawn in the window: standard output is not a terminal, the
// video is not headless, and a window can be opened.
bool textScreenInWindow();
// The window for the text screen: the display already open, or a window opened now.
// False when none can be opened.
bool openTextWindow();
// Text has been written to the text screen in the window.
void noteTextShown();
// Text shown since the last poll of the input, in the window as it shows the text screen.
bool textUnseen();

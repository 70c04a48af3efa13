// The title screen and its main menu.
#pragma once

// Draws the title and serves the main menu, pass after pass, until QUIT; returns
// with quitRequested set after the support notice.
void runTitleScreen();

// The quit confirmation of the pick phase.
#pragma once

// Yes sets returnToTitle and quitRequested; no redraws the pick prompt only.
void confirmQuit();

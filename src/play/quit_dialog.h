// The quit confirmation of the pick phase.
#pragma once

// Yes sets returnToTitle and quitRequested and returns true; no removes the dialog
// and returns false.
bool confirmQuit();

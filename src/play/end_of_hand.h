// The end of a hand: both hands shown, the scores or the dead stock, and the wait.
#pragma once

// Shows both hands, waits for a key or a button, and sets returnToTitle. Also the
// end of a dead stock (the 51st card).
void endOfHand();

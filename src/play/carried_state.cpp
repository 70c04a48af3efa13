/*
 * Puts each visited value back to its start, ignoring its bounds.
 */
#include "play/carried_state.h"

void resetCarriedState() {
  visitCarriedState([](auto& value, auto start, auto, auto) { value = start; });
}

// What the keyboard buffer and the mouse driver were handed since a source last took it
// (source.h): the keys, moves and buttons of the display, the script or a replay, in order.
#pragma once

#include <vector>

struct HandedInput {
  enum Kind { key, extendedKey, move, buttons };
  Kind kind;
  int value;         // key: its code; extendedKey: the scan code; buttons: the button bits
  int x = 0, y = 0;  // move: driver units
};
inline std::vector<HandedInput> handedInput;

// Where the 4:3 picture lies in a window of any size.
#pragma once

struct PictureBox {
  int x, y, w, h;
};

// The largest 4:3 rectangle centred in a width x height area, never smaller than one
// pixel each way, so that every size of window maps the pointer.
PictureBox letterbox(int width, int height);

// Test support: a snapshot PNG read back as the palette indices of the screen.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/graphics.h"

struct SnapshotImage {
  std::vector<uint8_t> pixels;  // palette index per pixel, 255 where no colour of the palette
  bool read = false;

  int at(int x, int y) const { return pixels[std::size_t(y) * screenWidth + std::size_t(x)]; }
  int count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
    }
    return n;
  }
};

// Reads a 320x200 snapshot written in the colours of the palette of mode paletteMode.
inline SnapshotImage readSnapshot(const std::string& path, int paletteMode = 1) {
  SnapshotImage image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (png.width != screenWidth || png.height != screenHeight ||
      !png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return image;
  }
  image.pixels.assign(std::size_t(screenWidth) * screenHeight, 255);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    for (int index = 0; index < 4; ++index) {
      const Rgb c = paletteColour(paletteMode, index);
      if (rgb[3 * i] == c.r && rgb[3 * i + 1] == c.g && rgb[3 * i + 2] == c.b) {
        image.pixels[i] = uint8_t(index);
        break;
      }
    }
  }
  image.read = true;
  return image;
}

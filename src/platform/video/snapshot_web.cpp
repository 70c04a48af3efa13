// Snapshots in the browser build: the page keeps each picture as a PNG under its
// name (Module.snapshots, a data URL each), since a page writes no files of its own.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

// clang-format off
EM_JS(bool, keepSnapshot, (const char* name, const uint8_t* rgba, int width, int height), {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const pixels = new Uint8ClampedArray(HEAPU8.slice(rgba, rgba + width * height * 4));
  canvas.getContext('2d').putImageData(new ImageData(pixels, width), 0, 0);
  Module.snapshots = Module.snapshots || {};
  Module.snapshots[UTF8ToString(name)] = canvas.toDataURL('image/png');
  return true;
});
// clang-format on

// Hands the page a picture of palette or colour indices in the colours given.
template <typename Colour>
bool keepPicture(const std::string& name, const std::vector<uint8_t>& pixels, int width, int height,
                 Colour colour) {
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb c = colour(pixels[i]);
    rgba[i * 4] = c.r;
    rgba[i * 4 + 1] = c.g;
    rgba[i * 4 + 2] = c.b;
    rgba[i * 4 + 3] = 255;
  }
  return keepSnapshot(name.c_str(), rgba.data(), width, height);
}

}  // namespace

bool writeSnapshot(const std::string& path) { return writeSnapshot(path, currentMode()); }

bool writeSnapshot(const std::string& path, int paletteMode) {
  return keepPicture(path, framebuffer(), screenWidth, screenHeight,
                     [paletteMode](uint8_t index) { return paletteColour(paletteMode, index); });
}

bool writeTextSnapshot(const std::string& path) {
  std::vector<uint8_t> pixels;
  drawTextPicture(textScreen, pixels);
  return keepPicture(path, pixels, textPictureWidth, textPictureHeight,
                     [](uint8_t index) { return textColour(index); });
}

// The page reads no snapshot files.
bool readSnapshot(const std::string& /*path*/, int /*paletteMode*/, std::vector<uint8_t>& pixels) {
  pixels.clear();
  return false;
}

bool readTextSnapshot(const std::string& /*path*/, std::vector<uint8_t>& pixels) {
  pixels.clear();
  return false;
}

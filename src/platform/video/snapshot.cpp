/*
 * Saves the graphics and text screens as PNG files and reads such files back as colour indices,
 * using libpng. On the way out writePicture turns each index into RGB and writeRows encodes the
 * rows; on the way back readRows decodes to RGB and readPicture looks each colour up again. Both
 * directions take the palette as a function, so one pair of templates serves both screens. A
 * graphics picture reads back correctly only with the palette mode it was written in.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

bool writeRows(std::FILE* out, const std::vector<png_byte>& rgb, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this setjmp, which then returns non-zero; the
  // structures are freed here. The row data belongs to the caller, so the jump skips no
  // destructor.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Three bytes a pixel: at width 320, row 2 starts at byte 1920.
  for (int y = 0; y < height; ++y) png_write_row(png, &rgb[std::size_t(y) * width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Colour indices as a PNG in the colours that colourOf gives them.
template <typename ColourOf>
bool writePicture(const std::string& path, const std::vector<uint8_t>& pixels, int width,
                  int height, ColourOf colourOf) {
  // writeRows reads width * height pixels from this, so pixels must hold that many.
  std::vector<png_byte> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb c = colourOf(pixels[i]);
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = writeRows(out, rgb, width, height);
  // fclose comes first in the test so that the file is closed even after a failed write; its own
  // failure, such as a last flush that does not fit, also counts.
  return std::fclose(out) == 0 && ok;
}

}  // namespace

bool writeSnapshot(const std::string& path) { return writeSnapshot(path, currentMode()); }

bool writeSnapshot(const std::string& path, int paletteMode) {
  return writePicture(path, framebuffer(), screenWidth, screenHeight,
                      [paletteMode](uint8_t index) { return paletteColour(paletteMode, index); });
}

bool writeTextSnapshot(const std::string& path) {
  std::vector<uint8_t> pixels;
  drawTextPicture(textScreen, pixels);
  return writePicture(path, pixels, textPictureWidth, textPictureHeight, textColour);
}

namespace {

// The RGB rows of a PNG of width x height.
bool readRows(std::FILE* in, std::vector<png_byte>& rgb, int width, int height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  // Palette, grey, 16-bit and alpha images are all brought to 8-bit RGB, so one row layout is
  // enough below.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  // Asked after png_read_update_info, so the row size is that of the converted rows. A mismatch
  // reads no rows, which would overrun the buffer.
  const bool fits = png_get_image_width(png, info) == png_uint_32(width) &&
                    png_get_image_height(png, info) == png_uint_32(height) &&
                    png_get_rowbytes(png, info) == png_size_t(width) * 3;
  if (fits) {
    rgb.assign(std::size_t(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) png_read_row(png, &rgb[std::size_t(y) * width * 3], nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return fits;
}

// A PNG of width x height as the indices 0..colours-1 whose colour colourOf gives,
// the lowest index where two share a colour; 255 where none has the pixel's colour.
template <typename ColourOf>
bool readPicture(const std::string& path, int width, int height, int colours, ColourOf colourOf,
                 std::vector<uint8_t>& pixels) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  std::vector<png_byte> rgb;
  const bool ok = readRows(in, rgb, width, height);
  std::fclose(in);
  if (!ok) return false;
  // Reached only after a good read: on failure the caller's pixels stay as they were. 255 remains
  // where no colour matches.
  pixels.assign(std::size_t(width) * height, 255);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Counting down lets a lower index overwrite a higher one of the same colour.
    for (int index = colours - 1; index >= 0; --index) {
      const Rgb c = colourOf(index);
      if (c.r == rgb[i * 3] && c.g == rgb[i * 3 + 1] && c.b == rgb[i * 3 + 2])
        pixels[i] = uint8_t(index);
    }
  }
  return true;
}

}  // namespace

bool readSnapshot(const std::string& path, int paletteMode, std::vector<uint8_t>& pixels) {
  return readPicture(
      path, screenWidth, screenHeight, 4,
      [paletteMode](int i) { return paletteColour(paletteMode, i); }, pixels);
}

bool readTextSnapshot(const std::string& path, std::vector<uint8_t>& pixels) {
  // The text screen has 16 colours, where a graphics mode has 4.
  return readPicture(path, textPictureWidth, textPictureHeight, 16, textColour, pixels);
}

// What the statistics and high score files share: their bytes on disk and their text fields.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"
#include "settings/text_fields.h"

// Up to maxBytes bytes from the start of the file. The result is ioOk, or the
// code of an open that failed (fileMissing tells a file that does not exist from
// one that cannot be read), or ioDiskReadError when reading failed.
int readRecordBytes(const std::string& dosPath, std::size_t maxBytes, std::string& bytes);
// Replaces the file by the bytes, whole or not at all; false when it cannot be created.
bool writeRecordBytes(const std::string& dosPath, const std::string& bytes);

// The value right-aligned in width with leading spaces, limited to 0 and the
// largest value the field holds, so a record never changes its length.
std::string numberField(int value, int width);
// The number at positions first..last (1-based) read digit by digit as code
// minus 48; a space counts 0 except at the last position; a position past the
// end counts 0. The sum is a signed 16-bit value.
int fieldNumber(const std::string& text, int first, int last);
// A value as a signed 16-bit integer holds it.
int asInt16(int value);

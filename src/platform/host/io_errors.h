// The DOS I/O result codes of the file layer and of the program's end.
#pragma once

inline constexpr int ioOk = 0;
inline constexpr int ioFileNotFound = 2;
inline constexpr int ioPathNotFound = 3;
inline constexpr int ioTooManyFiles = 4;
inline constexpr int ioAccessDenied = 5;
inline constexpr int ioInvalidDrive = 15;
inline constexpr int ioDiskReadError = 100;
inline constexpr int ioDiskWriteError = 101;
inline constexpr int ioFileNotOpen = 103;
inline constexpr int ioNotOpenForInput = 104;
inline constexpr int ioNotOpenForOutput = 105;
inline constexpr int ioWriteProtected = 150;

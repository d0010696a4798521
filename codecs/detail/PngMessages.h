#pragma once
// libpng's error and warning callbacks, for the PNG reader and writer. The
// error pointer given to libpng is a std::string that keeps the first
// error, as "PNG: <message>"; control then jumps back to the setjmp of the
// call that failed. Warnings are dropped.

#include <png.h>

#include <string>

namespace kivo::detail {

inline void KeepPngErrorAndJump(png_structp png, png_const_charp message) {
  auto *failure = static_cast<std::string *>(png_get_error_ptr(png));
  if (failure->empty()) *failure = std::string("PNG: ") + message;
  png_longjmp(png, 1);
}

inline void IgnorePngWarning(png_structp, png_const_charp) {}

}  // namespace kivo::detail

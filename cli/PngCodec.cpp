#include <png.h>

#include <csetjmp>
#include <cstdint>

#include "kivo/cli/ImageCodecs.h"
#include "kivo/image/AtomicFile.h"
#include "kivo/image/ReaderLimits.h"

namespace {

// libpng reports errors by calling this, which must not return: the
// message is kept and control jumps back to the setjmp of the caller.
void KeepErrorAndJump(png_structp png, png_const_charp message) {
  auto *failure = static_cast<std::string *>(png_get_error_ptr(png));
  *failure = std::string("PNG: ") + message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void WriteToAtomicFile(png_structp png, png_bytep bytes, png_size_t count) {
  auto *file = static_cast<CAtomicFile *>(png_get_io_ptr(png));
  if (!file->Write(bytes, count)) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Turns every PNG kind into 8-bit grey or 8-bit RGB.
void RequestEightBitGreyOrRgb(png_structp png, png_infop info) {
  const png_byte colourType = png_get_color_type(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  // Transparency is dropped, as the toolkit's BMP reader drops a fourth byte.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_strip_alpha(png);
}

}  // namespace

bool FitsTheImageRecord(unsigned long long width, unsigned long long height, int bytesPerPixel) {
  using namespace ImageReaderLimits;
  return width > 0 && height > 0 && width <= static_cast<unsigned long long>(kMaxDimension) &&
         height <= static_cast<unsigned long long>(kMaxDimension) &&
         width * height * static_cast<unsigned long long>(bytesPerPixel) <=
             static_cast<unsigned long long>(kMaxBlockBytes);
}

bool ReadPng(std::FILE *file, CRasterImage &image, std::string &failure) {
  image.FreePixels();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, KeepErrorAndJump, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Nothing with a destructor is made below: a jump back here skips none.
  // The pixels go straight into the caller's record, released on failure.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    image.FreePixels();
    if (failure.empty()) failure = "PNG: out of memory";
    return false;
  }
  png_init_io(png, file);
  png_set_user_limits(png, ImageReaderLimits::kMaxDimension, ImageReaderLimits::kMaxDimension);
  png_read_info(png, info);
  RequestEightBitGreyOrRgb(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const bool grey = png_get_channels(png, info) == 1;
  if (!FitsTheImageRecord(width, height, grey ? 1 : 3)) png_error(png, "image too large");

  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.type = grey ? eGray8 : eRGB24Interleaved;
  image.bytesPerPixel = grey ? 1 : 3;
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(image.bytesPerPixel);
  image.pixels = new unsigned char[stride * height + 1];
  image.ownsPixels = true;
  // An interlaced file fills each row over several passes.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, image.pixels + y * stride, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool SavePngGrey(const CRasterImage &grey, const std::string &fileName, ExistingTarget existing, std::string &failure) {
  CAtomicFile file(fileName);
  if (!file.IsGood()) {
    failure = file.Failure();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, KeepErrorAndJump, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (!file.IsGood()) failure = file.Failure();
    if (failure.empty()) failure = "PNG: out of memory";
    return false;  // the temporary file goes with the atomic file
  }
  png_set_write_fn(png, &file, WriteToAtomicFile, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(grey.width), static_cast<png_uint_32>(grey.height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Binary images compress best unfiltered, and fastest.
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < grey.height; ++y) {
    png_write_row(png, grey.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey.width));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (file.Commit(existing == ExistingTarget::eReplace)) return true;
  failure = file.Failure();
  return false;
}

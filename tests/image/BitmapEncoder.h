#pragma once
// Writes BMP files for the reader tests, so that each case can vary one thing
// of the file: bit depth, row order, colour table length, header length, or
// the header fields themselves afterwards through Put16 and Put32.

#include <cstddef>
#include <cstdint>

#include "tests/image/ImageFileTestSupport.h"

// A picture as the reader should return it: rows top to bottom, red, green,
// blue per pixel (or one grey byte).
struct TestPicture {
  int width;
  int height;
  bool grey;
  Bytes pixels;
};

// width x height, every byte different from its neighbours.
TestPicture MakeTestPicture(int width, int height, bool grey);

struct BitmapLayout {
  int bitsPerPixel = 24;
  bool topDown = false;
  int colourTableEntries = -1;  // -1: 256 for 8 bits, none otherwise
  int infoHeaderBytes = 40;     // 108 and 124 give the longer headers
  int gapBytes = 0;             // unused bytes before the pixel rows
};

// Row padding is filled with 0xEE and the fourth byte of 32-bit pixels with
// 0x77, and the colour table maps every index to another grey, so that a
// reader that copies padding or applies the table is caught.
Bytes EncodeBitmap(const TestPicture &picture, const BitmapLayout &layout);

// Offset of the pixel rows in a file that EncodeBitmap made.
std::uint32_t PixelDataOffset(const BitmapLayout &layout);

void Put16(Bytes &file, std::size_t offset, std::uint16_t value);
void Put32(Bytes &file, std::size_t offset, std::uint32_t value);

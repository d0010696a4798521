/*
 * Builds a BMP file in memory from a generated picture. EncodeBitmap zeroes a buffer up to the
 * pixel offset, patches header fields into it, appends the rows in file order and fills in the two
 * sizes last. The offset and the table loop both rely on TableEntries, so they agree.
 */
#include "tests/image/BitmapEncoder.h"

TestPicture MakeTestPicture(int width, int height, bool grey) {
  TestPicture picture{width, height, grey, {}};
  const int channels = grey ? 1 : 3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // The cast wraps modulo 256 in larger pictures; pixel (2, 1) of a 3x2 colour picture gets
        // 27, 97, 167.
        picture.pixels.push_back(static_cast<unsigned char>(1 + 16 * y + 5 * x + 70 * c));
      }
    }
  }
  return picture;
}

void Put16(Bytes &file, std::size_t offset, std::uint16_t value) {
  // Least significant byte first, as BMP stores it; at() throws if the offset lies outside the
  // file.
  file.at(offset) = static_cast<unsigned char>(value);
  file.at(offset + 1) = static_cast<unsigned char>(value >> 8);
}

void Put32(Bytes &file, std::size_t offset, std::uint32_t value) {
  Put16(file, offset, static_cast<std::uint16_t>(value));
  Put16(file, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

namespace {

int TableEntries(const BitmapLayout &layout) {
  if (layout.colourTableEntries >= 0) return layout.colourTableEntries;
  return layout.bitsPerPixel == 8 ? 256 : 0;
}

void AppendFileRow(const TestPicture &picture, const BitmapLayout &layout, int y, Bytes &file) {
  // Padding counts from the row's own start, since the headers need not end on a multiple of 4: 9
  // colour bytes get 3 more.
  const std::size_t rowStart = file.size();
  for (int x = 0; x < picture.width; ++x) {
    if (layout.bitsPerPixel == 8) {
      file.push_back(picture.pixels[static_cast<std::size_t>(y * picture.width + x)]);
      continue;
    }
    const unsigned char *rgb = &picture.pixels[static_cast<std::size_t>(3 * (y * picture.width + x))];
    file.insert(file.end(), {rgb[2], rgb[1], rgb[0]});
    if (layout.bitsPerPixel == 32) file.push_back(0x77);
  }
  while ((file.size() - rowStart) % 4 != 0) file.push_back(0xEE);
}

}  // namespace

std::uint32_t PixelDataOffset(const BitmapLayout &layout) {
  // For 8 bits with the defaults: 14 + 40 + 4 * 256 = 1078.
  return static_cast<std::uint32_t>(14 + layout.infoHeaderBytes + 4 * TableEntries(layout) + layout.gapBytes);
}

Bytes EncodeBitmap(const TestPicture &picture, const BitmapLayout &layout) {
  Bytes file(PixelDataOffset(layout), 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 10, PixelDataOffset(layout));
  Put32(file, 14, static_cast<std::uint32_t>(layout.infoHeaderBytes));
  Put32(file, 18, static_cast<std::uint32_t>(picture.width));
  Put32(file, 22, static_cast<std::uint32_t>(layout.topDown ? -picture.height : picture.height));
  Put16(file, 26, 1);
  Put16(file, 28, static_cast<std::uint16_t>(layout.bitsPerPixel));
  Put32(file, 46, static_cast<std::uint32_t>(TableEntries(layout)));
  const std::size_t table = 14 + static_cast<std::size_t>(layout.infoHeaderBytes);
  for (int i = 0; i < TableEntries(layout); ++i) {
    const auto grey = static_cast<unsigned char>(255 - i);
    for (int c = 0; c < 3; ++c) file[table + 4 * i + c] = grey;
  }
  for (int row = 0; row < picture.height; ++row) {
    AppendFileRow(picture, layout, layout.topDown ? row : picture.height - 1 - row, file);
  }
  // The total is known only after the rows; 3x2 at 24 bits gives 54 + 2 * 12 = 78, of which 24 are
  // pixel data.
  Put32(file, 2, static_cast<std::uint32_t>(file.size()));
  Put32(file, 34, static_cast<std::uint32_t>(file.size() - PixelDataOffset(layout)));
  return file;
}

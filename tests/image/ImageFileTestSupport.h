#pragma once
// Helpers shared by the reader tests: a scratch folder per test, files written
// from byte strings, the fixtures in the test data folder, and a record
// layout that can be compared in one assertion.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/TemporaryFolder.h"

using Bytes = std::vector<unsigned char>;

// A scratch folder made for each test and removed after it.
class ImageFileTest : public kivotest::TemporaryFolderTest {
 protected:
  // Writes bytes to a file of that name in the scratch folder; returns its path.
  std::string WriteFile(const std::string &name, const Bytes &bytes) const;
  std::string WriteFile(const std::string &name, std::string_view bytes) const;
};

std::string DataPath(const char *name);
Bytes ReadWholeFile(const std::string &path);
// The last count bytes of a file: the picture of a binary PGM or PPM.
Bytes TrailingBytes(const std::string &path, std::size_t count);
using kivotest::PixelBytes;

// The four layout fields of a record.
struct Layout {
  int width;
  int height;
  int type;
  int bytesPerPixel;
  bool operator==(const Layout &) const = default;
};
Layout LayoutOf(const CRasterImage &image);
std::ostream &operator<<(std::ostream &out, const Layout &layout);

// A record with an owned buffer and a layout no reader produces, loaded into
// by the failure tests: after a failure it tells which fields were written.
constexpr Layout kOldLayout{9, 7, eRGB24Planar, 3};
inline void MakeOld(CRasterImage &image) {
  image.FreePixels();
  image.width = kOldLayout.width;
  image.height = kOldLayout.height;
  image.type = kOldLayout.type;
  image.bytesPerPixel = kOldLayout.bytesPerPixel;
  image.pixels = new unsigned char[9 * 7 * 3 + 1];
  image.ownsPixels = true;
}

using kivotest::CaseName;

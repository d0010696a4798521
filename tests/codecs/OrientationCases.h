#pragma once
// The cases of the orientation tables, shared by the test of every build
// and the comparison with ImageMagick.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "tests/image/ImageFileTestSupport.h"

// The files of the orientation tables: each orientation in an Exif block of
// either byte order and in TIFF pages of grey, colour and colour planes.
enum class Container { eJpegLittleEndian, eJpegBigEndian, eTiffGrey, eTiffColour, eTiffColourPlanes };
struct OrientationCase {
  std::string name;
  Container container;
  int orientation;
};
void PrintTo(const OrientationCase &c, std::ostream *out);
// Every container with every orientation 1..8.
std::vector<OrientationCase> AllOrientations();
// The picture a case's file stores (a JPEG fixture's decoded pixels, or a
// drawn picture in the TIFF file).
std::unique_ptr<CRasterImage> StoredPicture(const OrientationCase &c);
// The case's file: its bytes and a name with the format's ending.
struct OrientedFile {
  Bytes bytes;
  std::string name;
};
OrientedFile MakeOrientedFile(const OrientationCase &c);

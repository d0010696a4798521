/*
 * Supplies the orientation tests with their table of cases and, for each case, both the stored
 * picture and the file that carries it with its tag. JPEG cases put an Exif block into one grey
 * fixture, while TIFF cases are written from a drawn picture. The picture and the file are made by
 * separate calls that agree because both start from the same fixture or the same fixed size and
 * seed.
 */
#include "tests/codecs/OrientationCases.h"

#include "kivo/codecs/ImageCodecs.h"
#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/OrientedFiles.h"

void PrintTo(const OrientationCase &c, std::ostream *out) { *out << c.name; }

std::vector<OrientationCase> AllOrientations() {
  const std::pair<Container, const char *> containers[] = {{Container::eJpegLittleEndian, "JPEG II"},
                                                           {Container::eJpegBigEndian, "JPEG MM"},
                                                           {Container::eTiffGrey, "TIFF grey"},
                                                           {Container::eTiffColour, "TIFF colour"},
                                                           {Container::eTiffColourPlanes, "TIFF planes"}};
  std::vector<OrientationCase> cases;
  for (const auto &[container, name] : containers) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      cases.push_back({std::string(name) + " " + std::to_string(orientation), container, orientation});
    }
  }
  return cases;
}

namespace {

bool IsJpeg(const OrientationCase &c) {
  return c.container == Container::eJpegLittleEndian || c.container == Container::eJpegBigEndian;
}

}  // namespace

std::unique_ptr<CRasterImage> StoredPicture(const OrientationCase &c) {
  // Unequal sides make a missing transposition show in the size: 13 x 6 turns into 6 x 13.
  if (!IsJpeg(c)) return MakePicture(c.container == Container::eTiffGrey ? Picture::eGrey : Picture::eColour, 13, 6, 7);
  const Bytes jpeg = ReadWholeFile(DataPath("grey17x16_q100.jpg"));
  auto image = std::make_unique<CRasterImage>();
  // JPEG is lossy, so the reference is the fixture's own decoded pixels. Null tells the caller
  // that the fixture could not be read.
  if (!ReadImage(jpeg.data(), jpeg.size(), *image).empty()) return nullptr;
  return image;
}

OrientedFile MakeOrientedFile(const OrientationCase &c) {
  if (IsJpeg(c)) {
    const Bytes jpeg = ReadWholeFile(DataPath("grey17x16_q100.jpg"));
    return {WithExifOrientation(jpeg, c.orientation, c.container == Container::eJpegBigEndian), "oriented.jpg"};
  }
  const std::unique_ptr<CRasterImage> picture = StoredPicture(c);
  // The page entry borrows the raw pointer, so picture has to live until the file's bytes are
  // built.
  return {UncompressedTiff({{picture.get(), c.orientation, c.container == Container::eTiffColourPlanes}}),
          "oriented.tif"};
}

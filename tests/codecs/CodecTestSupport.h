#pragma once
// Helpers of the codecs tests: test images of every kind the writers take,
// the bytes they read back as.

#include <cstdint>
#include <memory>
#include <string>

#include "kivo/codecs/ImageCodecs.h"
#include "tests/image/ImageFileTestSupport.h"

// eStrokes: binary, white with black strokes of every length up to whole
// rows, for the long runs of scanned pages.
enum class Picture { eGrey, eBinary, eColour, ePlanar, eStrokes };

// width x height of that kind, drawn from seed; binary pictures hold 0 and
// 255 only.
std::unique_ptr<CRasterImage> MakePicture(Picture kind, int width, int height, std::uint32_t seed);

// The pixel bytes a written picture reads back as: grey as it is, colour
// interleaved; with asColour a grey picture as three equal channels.
Bytes ReadBackBytes(const CRasterImage &image, bool asColour);

// The largest difference between two runs of samples of equal length (the
// second as another program printed them).
int LargestDifference(const Bytes &mine, const std::string &peer);

// True where PNG, JPEG and TIFF are decoded by the Windows Imaging
// Component (the Windows builds) rather than libpng, libjpeg and libtiff.
bool DecodedByWic();

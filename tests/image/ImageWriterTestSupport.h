#pragma once
// Helpers of the writer tests: random images of every type, the pixel bytes
// a written file must read back as, the formats and their types, and a look
// at what a folder holds after a write.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "tests/image/ImageFileTestSupport.h"

// A writable format, with an image type it takes.
struct WriterCase {
  const char *ending;  // ".bmp", ".pgm" or ".ppm"
  ImageType type;
};

// Every (format, type) pair that the writers take.
std::vector<WriterCase> WritableCases();
const char *TypeName(ImageType type);

// width x height of type, every byte drawn from seed.
std::unique_ptr<CRasterImage> RandomImage(int width, int height, ImageType type, std::uint32_t seed);

// The pixel bytes that the image reads back as: grey as it is, colour
// interleaved red, green, blue.
Bytes ExpectedReadBack(const CRasterImage &image);

// The names in folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path &folder);

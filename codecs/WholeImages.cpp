// Whole images on top of the row streams.

#include <new>
#include <vector>

#include "kivo/codecs/ImageCodecs.h"
#include "kivo/image/detail/ImageWriters.h"
#include "kivo/image/detail/ReaderLimits.h"

using namespace kivo::detail;

namespace {

// Takes the source over, so the source and the layout reference into it live until the return. The
// result is empty on success and otherwise the reason; metadata is written only on success.
std::string ReadAll(std::unique_ptr<CRowSource> source, CRasterImage &image, ImageMetadata *metadata) {
  const RowLayout &layout = source->Layout();
  const int bytesPerPixel = BytesPerPixelOf(layout.type);
  const std::int64_t rowBytes = std::int64_t{layout.width} * bytesPerPixel;
  // The record's byte count must fit in 31 bits, the extra byte included.
  if (!ImageReaderLimits::IsAcceptedBlock(rowBytes * layout.height)) {
    return "image too large for the image record (" + std::to_string(layout.width) + "x" +
           std::to_string(layout.height) + ")";
  }
  // Rows lie with no padding between them: an RGB row 5 pixels wide takes 15 bytes, so row 2
  // starts at byte 30.
  const std::size_t stride = static_cast<std::size_t>(rowBytes);
  unsigned char *pixels = new (std::nothrow) unsigned char[stride * static_cast<std::size_t>(layout.height) + 1];
  if (pixels == nullptr) {
    return "out of memory for a " + std::to_string(layout.width) + "x" + std::to_string(layout.height) + " image";
  }
  image.width = layout.width;
  image.height = layout.height;
  image.type = layout.type;
  image.bytesPerPixel = bytesPerPixel;
  image.pixels = pixels;
  // The image owns the buffer before the first row is read, so FreePixels can release it when a
  // row fails.
  image.ownsPixels = true;
  for (int y = 0; y < layout.height; ++y) {
    if (!source->ReadRow(pixels + stride * static_cast<std::size_t>(y))) {
      image.FreePixels();
      return source->Failure();
    }
  }
  if (metadata != nullptr) *metadata = {layout.resolution, layout.pageCount, layout.orientation};
  return {};
}

}  // namespace

std::string ReadImage(const std::string &path, CRasterImage &image, const ReadOptions &options,
                      ImageMetadata *metadata) {
  // Done before opening, so a failed read does not leave the earlier picture in place, and before
  // ReadAll overwrites the pointer.
  image.FreePixels();
  std::string failure;
  std::unique_ptr<CRowSource> source = OpenRowSource(path, options, failure);
  return source == nullptr ? failure : ReadAll(std::move(source), image, metadata);
}

std::string ReadImage(const unsigned char *bytes, std::size_t size, CRasterImage &image, const ReadOptions &options,
                      ImageMetadata *metadata) {
  image.FreePixels();
  std::string failure;
  std::unique_ptr<CRowSource> source = OpenRowSource(bytes, size, options, failure);
  return source == nullptr ? failure : ReadAll(std::move(source), image, metadata);
}

// Stops at the first byte that is neither 0 nor 255, so a picture of just those two values is
// scanned in full. A size of zero counts as binary, a null buffer does not.
bool IsBinaryImage(const CRasterImage &image) {
  if (image.type != eGray8 || image.pixels == nullptr) return false;
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  for (std::size_t i = 0; i < count; ++i) {
    if (image.pixels[i] != 0 && image.pixels[i] != 255) return false;
  }
  return true;
}

std::string WriteImage(const CRasterImage &image, const std::string &path, const WriteOptions &options) {
  if (image.pixels == nullptr) return "the image has no pixels";
  // The zero test is needed as well: a type without a pixel size would otherwise match a
  // bytesPerPixel of 0.
  if (BytesPerPixelOf(image.type) == 0 || image.bytesPerPixel != BytesPerPixelOf(image.type)) {
    return "the image has no valid pixel layout";
  }
  const bool grey = image.type == eGray8;
  const SinkLayout layout{image.width, image.height, grey ? eGray8 : eRGB24Interleaved, IsBinaryImage(image)};
  std::string failure;
  std::unique_ptr<CRowSink> sink = OpenRowSink(path, layout, options, failure);
  if (sink == nullptr) return failure;
  const std::size_t stride = static_cast<std::size_t>(image.width) * (grey ? 1 : 3);
  // Only planar pictures need a row to rearrange into; others go to the sink straight from the
  // image.
  std::vector<unsigned char> row(image.type == eRGB24Planar ? stride : 0);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char *pixels = image.pixels + stride * static_cast<std::size_t>(y);
    if (image.type == eRGB24Planar) {
      InterleavedColourRow(image, y, row.data());
      pixels = row.data();
    }
    if (!sink->WriteRow(pixels)) return sink->Failure();
  }
  // Finish can still fail after every row was accepted, so its result decides what is returned.
  return sink->Finish() ? std::string() : sink->Failure();
}

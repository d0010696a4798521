#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/MorphologyScan.h"

using namespace kivo::detail;

namespace {

// Masks up to this radius take the morphology's own incremental scans, which
// touch at most (2r+1)^2 bytes per pixel and far fewer on real pages; wider
// masks take the separable counts, whose cost does not grow with the mask.
constexpr int kLargestScannedRadius = 2;

using Plane = std::vector<std::uint8_t>;  // 0 or 1 per pixel, row after row

// out(x, y) = 1 when any in(x - r .. x + r, y) inside the row is 1: a
// running count, one addition and one subtraction per pixel, in three
// stretches so that the middle one has no bounds to test.
void AnyInRows(const Plane &in, Plane &out, int width, int height, int r) {
  const int enter = std::min(width, r + 1);          // below it, the next window's left end is outside
  const int leave = std::max(enter, width - r - 1);  // from it, the next window's right end is outside
  for (int y = 0; y < height; ++y) {
    const std::uint8_t *row = in.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t *target = out.data() + static_cast<std::size_t>(y) * width;
    int count = 0;
    for (int x = 0; x < enter; ++x) count += row[x];
    int x = 0;
    for (; x < enter; ++x) {  // the window grows on the right
      target[x] = count > 0;
      if (x + r + 1 < width) count += row[x + r + 1];
      if (x - r >= 0) count -= row[x - r];
    }
    for (; x < leave; ++x) {
      target[x] = count > 0;
      count += row[x + r + 1] - row[x - r];
    }
    for (; x < width; ++x) {  // the window shrinks on the left
      target[x] = count > 0;
      count -= row[x - r];
    }
  }
}

// The same down the columns, a row at a time, with one count per column;
// each step is a whole row, which the compiler vectorises.
void AnyInColumns(const Plane &in, Plane &out, int width, int height, int r) {
  const std::size_t w = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> counts(w, 0);
  auto rowAt = [&](int y) { return in.data() + static_cast<std::size_t>(y) * w; };
  for (int y = 0; y <= r && y < height; ++y) {
    const std::uint8_t *row = rowAt(y);
    for (std::size_t x = 0; x < w; ++x) counts[x] += row[x];
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t *target = out.data() + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) target[x] = counts[x] != 0;
    if (y + r + 1 < height) {
      const std::uint8_t *row = rowAt(y + r + 1);
      for (std::size_t x = 0; x < w; ++x) counts[x] += row[x];
    }
    if (y - r >= 0) {
      const std::uint8_t *row = rowAt(y - r);
      for (std::size_t x = 0; x < w; ++x) counts[x] -= row[x];
    }
  }
}

// plane(x, y) = 1 when any plane pixel of the (2r+1)^2 block around it is 1;
// the block is cut off at the image's edges. scratch is plane's size.
void AnyInBlocks(Plane &plane, Plane &scratch, int width, int height, int r) {
  AnyInRows(plane, scratch, width, height, r);
  AnyInColumns(scratch, plane, width, height, r);
}

// The morphology's scan rectangle is the pixels whose block lies inside the
// image: the dilation takes its sources there and the erosion sets only
// pixels there. With that, the dilation is "some source in the block" and
// the erosion "no unset pixel in the block", both separable.
void CloseBySeparableCounts(const CRasterImage &input, CRasterImage &output, int r) {
  const int width = input.width, height = input.height;
  // Walks every pixel with whether its block lies inside the image.
  auto forEachPixel = [&](auto &&visit) {
    for (int y = 0; y < height; ++y) {
      const bool rowInside = y >= r && y < height - r;
      std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x, ++i) visit(i, rowInside && x >= r && x < width - r);
    }
  };
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  Plane plane(count), scratch(count);
  forEachPixel([&](std::size_t i, bool inside) { plane[i] = inside && input.pixels[i] != 0; });
  AnyInBlocks(plane, scratch, width, height, r);  // the dilation
  for (std::uint8_t &pixel : plane) pixel ^= 1;
  AnyInBlocks(plane, scratch, width, height, r);  // where the erosion fails
  forEachPixel([&](std::size_t i, bool inside) { output.pixels[i] = inside && plane[i] == 0 ? 255 : 0; });
}

}  // namespace

void ImageProcessor::Close(const CRasterImage &input, CRasterImage &output, int maskSize) {
  constexpr const char *kOperation = "ImageProcessor::Close";
  if (!MaskSizeAccepted(maskSize, kOperation)) return;
  if (!GreyImagesMatch(input, output, kOperation)) return;
  const int r = (maskSize - 1) / 2;  // an even size acts as the odd size below it
  const std::int64_t side = 2 * std::int64_t{r} + 1;
  if (input.width < side || input.height < side) {
    // No pixel's block lies inside the image: the erosion leaves all 0.
    const std::size_t count = static_cast<std::size_t>(input.width) * static_cast<std::size_t>(input.height);
    if (count > 0) std::memset(output.pixels, 0, count);
    return;
  }
  if (r > kLargestScannedRadius) return CloseBySeparableCounts(input, output, r);
  const ScanRectangle rect = MorphologyScanRectangle(nullptr, input.width, input.height, r);
  CRasterImage dilated(input, false);
  RunMorphology(MorphologyKind::eDilation, input, dilated, nullptr, r, rect);
  RunMorphology(MorphologyKind::eErosion, dilated, output, nullptr, r, rect);
}

// A reader that hands out the rows of another as its orientation tag says
// the picture is shown.

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "kivo/codecs/detail/Orientation.h"
#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

namespace {

// The stored pixel shown at (x, y) of the upright picture, for a stored
// picture of width x height.
struct StoredPixel {
  int x;
  int y;
};
StoredPixel StoredOf(int orientation, int x, int y, int width, int height) {
  switch (orientation) {
    case 2:  // mirrored
      return {width - 1 - x, y};
    case 3:  // turned half round
      return {width - 1 - x, height - 1 - y};
    case 4:  // flipped top to bottom
      return {x, height - 1 - y};
    case 5:  // transposed: stored rows are the columns, top to bottom
      return {y, x};
    case 6:  // to be turned a quarter clockwise
      return {y, height - 1 - x};
    case 7:  // transposed across the other diagonal
      return {width - 1 - y, height - 1 - x};
    case 8:  // to be turned a quarter anticlockwise
      return {width - 1 - y, x};
    default:
      return {x, y};
  }
}

class CUprightSource : public CRowSource {
 public:
  CUprightSource(std::unique_ptr<CRowSource> stored, int orientation, bool upright)
      : stored(std::move(stored)), orientation(upright ? orientation : 1) {
    layout = this->stored->Layout();
    layout.orientation = orientation;
    if (this->orientation >= 5) std::swap(layout.width, layout.height);
    pixelBytes = BytesPerPixelOf(layout.type);
  }

  bool ReadRow(unsigned char *row) override {
    if (!failure.empty()) return false;
    if (orientation <= 2) {
      if (!stored->ReadRow(row)) return Failed(stored->Failure());
      if (orientation == 2) Mirror(row);
      return true;
    }
    if (next >= layout.height) return Failed("no row after the last");
    if (picture == nullptr && !ReadStored()) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(layout.width) * pixelBytes;
    if (orientation < 5) {
      Gather(next, 0, layout.width, row);
    } else {
      if (next % kBand == 0) GatherBand();
      std::copy_n(band.data() + static_cast<std::size_t>(next % kBand) * rowBytes, rowBytes, row);
    }
    ++next;
    return true;
  }

 private:
  bool Failed(const std::string &reason) {
    failure = reason;
    return false;
  }

  void Mirror(unsigned char *row) const {
    for (int left = 0, right = layout.width - 1; left < right; ++left, --right) {
      std::swap_ranges(row + static_cast<std::size_t>(left) * pixelBytes,
                       row + static_cast<std::size_t>(left + 1) * pixelBytes,
                       row + static_cast<std::size_t>(right) * pixelBytes);
    }
  }

  // Pixels left..right-1 of upright row y into row (indexed from 0). Along
  // a row the stored pixel moves by a fixed step.
  void Gather(int y, int left, int right, unsigned char *row) const {
    const RowLayout &in = stored->Layout();
    const StoredPixel first = StoredOf(orientation, left, y, in.width, in.height);
    const StoredPixel second = StoredOf(orientation, left + 1, y, in.width, in.height);
    const std::ptrdiff_t step =
        (static_cast<std::ptrdiff_t>(second.y - first.y) * in.width + (second.x - first.x)) * pixelBytes;
    std::ptrdiff_t at = (static_cast<std::ptrdiff_t>(first.y) * in.width + first.x) * pixelBytes;
    const unsigned char *pixels = picture.get();
    unsigned char *out = row + static_cast<std::size_t>(left) * pixelBytes;
    if (pixelBytes == 1) {
      for (int x = left; x < right; ++x, at += step) *out++ = pixels[at];
      return;
    }
    for (int x = left; x < right; ++x, at += step, out += 3) std::copy_n(pixels + at, 3, out);
  }

  // A transposed row is a column of the stored picture, one stored row per
  // pixel; gathered in tiles, a band of rows reads each stored row in runs.
  void GatherBand() {
    const std::size_t rowBytes = static_cast<std::size_t>(layout.width) * pixelBytes;
    const int rows = std::min(kBand, layout.height - next);
    band.resize(rowBytes * kBand);
    for (int left = 0; left < layout.width; left += kBand) {
      const int right = std::min(left + kBand, layout.width);
      for (int y = 0; y < rows; ++y) Gather(next + y, left, right, band.data() + rowBytes * y);
    }
  }

  bool ReadStored() {
    const RowLayout &in = stored->Layout();
    const std::size_t rowBytes = static_cast<std::size_t>(in.width) * pixelBytes;
    picture.reset(new (std::nothrow) unsigned char[rowBytes * static_cast<std::size_t>(in.height)]);
    if (picture == nullptr) {
      return Failed("out of memory for a " + std::to_string(in.width) + "x" + std::to_string(in.height) + " image");
    }
    for (int y = 0; y < in.height; ++y) {
      if (!stored->ReadRow(picture.get() + rowBytes * static_cast<std::size_t>(y))) return Failed(stored->Failure());
    }
    return true;
  }

  std::unique_ptr<CRowSource> stored;
  int orientation;
  int pixelBytes = 1;
  int next = 0;
  std::unique_ptr<unsigned char[]> picture;
  static constexpr int kBand = 64;
  std::vector<unsigned char> band;  // kBand transposed rows
};

}  // namespace

std::unique_ptr<CRowSource> OrientRows(std::unique_ptr<CRowSource> source, int orientation, bool upright,
                                       const ReadOptions &options, std::string &failure) {
  if (orientation <= 1 || orientation > 8) return source;
  const RowLayout &in = source->Layout();
  const std::int64_t bytes = std::int64_t{in.width} * in.height * BytesPerPixelOf(in.type);
  if (upright && orientation >= 3 && options.memoryBudget > 0 && bytes > options.memoryBudget) {
    failure = "turning the " + std::to_string(in.width) + "x" + std::to_string(in.height) +
              " picture upright (orientation " + std::to_string(orientation) + ") needs it whole, " + Megabytes(bytes) +
              ", more than the memory budget of " + Megabytes(options.memoryBudget) + " (read as stored, it streams)";
    return nullptr;
  }
  return std::make_unique<CUprightSource>(std::move(source), orientation, upright);
}

}  // namespace kivo::detail

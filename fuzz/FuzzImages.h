#pragma once
// Pieces shared by the fuzz targets of the image operations and of the
// plug-in entries: image records over buffers of exactly their pixel bytes
// (so that the sanitizer catches a single byte read or written beyond them),
// records that share one buffer, and regions whose bounds reach the ends of
// the int range.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kivo/image/RasterImage.h"

namespace kivofuzz {

// A buffer of exactly size bytes; never null, even for size 0.
class ExactBuffer {
 public:
  explicit ExactBuffer(std::size_t size) : size_(size), bytes_(new std::uint8_t[size]) {}
  std::uint8_t *Data() const { return bytes_.get(); }
  std::size_t Size() const { return size_; }
  std::vector<std::uint8_t> Snapshot() const { return {bytes_.get(), bytes_.get() + size_}; }
  void Restore(const std::vector<std::uint8_t> &bytes) const { std::copy(bytes.begin(), bytes.end(), bytes_.get()); }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// A record of width x height of type over a buffer of its own, filled from the
// input: random bytes, a binary picture of some density, or one value.
struct FuzzImage {
  FuzzImage(int width, int height, ImageType type, FuzzedDataProvider &data);

  ExactBuffer buffer;
  CRasterImage record;
};

// One of the three types, now and then one outside them.
ImageType ConsumeType(FuzzedDataProvider &data);
// Small sizes, 0 included: the operations' loops, not their speed, are tested.
int ConsumeSide(FuzzedDataProvider &data);
// A width: mostly a side as above, now and then one of a few vectors of the
// plug-in's kernels and their row ends.
int ConsumeWidth(FuzzedDataProvider &data);

// A bound near the image's edges, or at an end of the int range.
int ConsumeBound(FuzzedDataProvider &data, int size);
RegionOfInterest ConsumeRegion(FuzzedDataProvider &data, int width, int height);

// How an output stands to its input.
enum class Placement { eSeparate, eSameRecord, eSharedBuffer };
Placement ConsumePlacement(FuzzedDataProvider &data);

// Now and then breaks a field of the record, so that it no longer describes
// its buffer: no pixels, a negative size, a size far beyond the buffer, a
// bytesPerPixel that is not its type's. True when it did.
bool Damage(CRasterImage &record, FuzzedDataProvider &data);

// A second record over the buffer of image.
void Borrow(CRasterImage &record, const CRasterImage &image);

// For a target that runs the toolkit's own code: empties every plug-in slot,
// so that no plug-in takes a call, and sends stdout to a scratch file, so that
// the operations' lines cost little and PrintedSinceLastCall can tell whether
// anything was printed.
void PrepareToolkitUnderTest();
bool PrintedSinceLastCall();

// A finding: the fuzzer reports the input that broke the condition.
inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace kivofuzz

#pragma once
// The removal of small ink components from a stream of binary rows, as
// ImageProcessor::Despeckle computes it on the whole image. A component of
// fewer than A pixels spans fewer than A rows, so once the rows down to
// e + A - 1 are labelled, every component on row e that is still smaller
// than A is complete and goes: row e is written A - 1 rows after it came.
// Held: those rows and their labels, and a union-find over the labels in
// use, compacted as it grows.

#include <cstdint>
#include <functional>
#include <vector>

namespace kivo::detail {

class CSmallInkRows {
 public:
  // emit takes each output row (width bytes of 0 or 255) in order; false
  // stops the rows. minimumArea >= 2.
  CSmallInkRows(int width, int height, int minimumArea, std::function<bool(const std::uint8_t *)> emit);

  // The bytes held for a picture of width x height: what a caller checks
  // against its memory before it streams.
  static std::uint64_t MemoryFor(int width, int height, int minimumArea);

  // The next input row (0 ink, anything else not).
  bool Take(const std::uint8_t *row);
  // After the last input row: the rows still held.
  bool Finish();

 private:
  void Label(int y, const std::uint8_t *row);
  std::uint32_t Root(std::uint32_t label);
  void Join(std::uint32_t a, std::uint32_t b);
  std::uint32_t NewLabel();
  void Compact();
  bool EmitRow(int y);
  std::uint32_t *Labels(int y);

  const int n, area, span;
  const std::function<bool(const std::uint8_t *)> emit;
  std::vector<std::uint32_t> labels;  // span rows; 0: not ink
  std::vector<std::uint32_t> parent, size;
  std::vector<std::uint8_t> out;
  int taken = 0, emitted = 0;
};

}  // namespace kivo::detail

#pragma once
// The input side of the streamed pipeline: a stream's rows one at a time,
// and the window of grey rows that a local threshold reads from them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/detail/GreyRows.h"
#include "kivo/processing/detail/PipelineRows.h"

namespace kivo::detail {

// Whether the pipeline takes the stream's rows; the operations' line if not.
inline bool IsStreamable(const ImageProcessor::BinarizeRowStream &stream, const char *operation) {
  if ((stream.type == eGray8 || stream.type == eRGB24Interleaved) && stream.width > 0 && stream.height > 0 &&
      stream.readRow)
    return true;
  std::printf("error: input image is not valid for %s\n", operation);
  return false;
}

// One input row at a time, read into a record of height 1 so that the
// image pipeline's row passes take it as they are.
class CStreamInput {
 public:
  explicit CStreamInput(const ImageProcessor::BinarizeRowStream &stream)
      : stream(stream),
        buffer(static_cast<std::size_t>(stream.width) * (stream.type == eGray8 ? 1 : 3)),
        row(stream.width, 1, static_cast<ImageType>(stream.type), true) {
    row.pixels = buffer.data();
  }
  ~CStreamInput() { row.pixels = nullptr; }
  CStreamInput(const CStreamInput &) = delete;
  CStreamInput &operator=(const CStreamInput &) = delete;

  int Width() const { return stream.width; }
  int Height() const { return stream.height; }
  // The next row, or null when the stream gives none.
  const CRasterImage *Next() { return stream.readRow(buffer.data()) ? &row : nullptr; }

 private:
  const ImageProcessor::BinarizeRowStream &stream;
  std::vector<std::uint8_t> buffer;
  CRasterImage row;
};

// The grey of the last 2 radius + 2 input rows, read when a row below them
// is asked for: what a local threshold's window of that radius reads (the
// rows y - radius - 1 .. y + radius around row y). After a failed read the
// rows are 0 and Failed() is true.
class CStreamGreyRows final : public CGreyRows {
 public:
  CStreamGreyRows(CStreamInput &input, bool approximateGray, int radius)
      : CGreyRows(input.Width(), input.Height()),
        input(input),
        approximateGray(approximateGray),
        slots(2 * radius + 2),
        ring(static_cast<std::size_t>(slots) * static_cast<std::size_t>(Width())) {}

  const std::uint8_t *Row(int y) override {
    for (; newest < y; ++newest) {
      std::uint8_t *slot = Slot(newest + 1);
      const CRasterImage *row = failed ? nullptr : input.Next();
      if (row == nullptr) {
        failed = true;
        std::memset(slot, 0, static_cast<std::size_t>(Width()));
        continue;
      }
      const std::uint8_t *grey = GreyRow(*row, 0, approximateGray, slot);
      if (grey != slot) std::memcpy(slot, grey, static_cast<std::size_t>(Width()));
    }
    return Slot(y);
  }
  bool Failed() const { return failed; }

 private:
  std::uint8_t *Slot(int y) {
    return ring.data() + static_cast<std::size_t>(y % slots) * static_cast<std::size_t>(Width());
  }

  CStreamInput &input;
  const bool approximateGray;
  const int slots;
  std::vector<std::uint8_t> ring;
  int newest = -1;
  bool failed = false;
};

}  // namespace kivo::detail

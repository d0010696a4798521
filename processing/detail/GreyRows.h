#pragma once
// The grey rows that a local threshold reads: an image's own, or the last
// rows of a stream, read as they are asked for. Rows are asked for in an
// order that lets a stream keep only a window of them.

#include <cstddef>
#include <cstdint>

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

class CGreyRows {
 public:
  CGreyRows(int width, int height) : width(width), height(height) {}
  virtual ~CGreyRows() = default;
  CGreyRows(const CGreyRows &) = delete;
  CGreyRows &operator=(const CGreyRows &) = delete;

  // Row y (0 <= y < Height()), Width() bytes.
  virtual const std::uint8_t *Row(int y) = 0;
  int Width() const { return width; }
  int Height() const { return height; }

 private:
  int width, height;
};

// The rows of a grey image in memory; Row may be called from any thread.
class CImageGreyRows final : public CGreyRows {
 public:
  explicit CImageGreyRows(const CRasterImage &grey) : CGreyRows(grey.width, grey.height), pixels(grey.pixels) {}
  const std::uint8_t *Row(int y) override {
    return pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width());
  }

 private:
  const std::uint8_t *pixels;
};

}  // namespace kivo::detail

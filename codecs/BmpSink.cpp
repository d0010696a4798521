// BMP files: 8 bits with a grey table for grey rows, 24 bits for colour.
// The rows are stored top-down (a negative height), so that they can be
// written in the order they come.

#include <cmath>
#include <cstdint>

#include "kivo/codecs/detail/Writers.h"
#include "kivo/image/detail/ImageWriters.h"

namespace kivo::detail {

namespace {

// 72 dots per inch where the resolution is not known.
std::uint32_t PerMetre(double dotsPerInch) {
  return static_cast<std::uint32_t>(std::lround((dotsPerInch > 0 ? dotsPerInch : 72.0) / 0.0254));
}

class CBmpSink : public CFileSink {
 public:
  CBmpSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options)
      : CFileSink(path, layout, options) {
    const bool grey = layout.type == eGray8;
    const std::uint32_t stride = (static_cast<std::uint32_t>(RowBytes()) + 3) / 4 * 4;
    row.assign(stride, 0);
    WriteBitmapHeaders({layout.width, layout.height, grey, true, stride, PerMetre(options.resolution.x),
                        PerMetre(options.resolution.y)},
                       file);
  }

 protected:
  bool Encode(const unsigned char *pixels) override {
    if (layout.type == eGray8) {
      std::copy(pixels, pixels + layout.width, row.begin());
    } else {
      for (int x = 0; x < layout.width; ++x) {
        row[3 * x] = pixels[3 * x + 2];
        row[3 * x + 1] = pixels[3 * x + 1];
        row[3 * x + 2] = pixels[3 * x];
      }
    }
    return file.Write(row.data(), row.size());
  }

 private:
  std::vector<unsigned char> row;
};

}  // namespace

std::unique_ptr<CFileSink> OpenBmpSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options) {
  return std::make_unique<CBmpSink>(path, layout, options);
}

}  // namespace kivo::detail

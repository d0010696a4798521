// PGM (P5), PPM (P6) and PBM (P4) files, maximum value 255. A grey image
// written as PPM gets three equal channels, row by row.

#include "kivo/codecs/detail/Writers.h"

namespace kivo::detail {

namespace {

// Writes the text header on construction, then turns each row straight into file bytes, with no
// compression and nothing kept between rows. The format and the image type together decide whether
// a row is packed to bits, widened from grey to three channels, or written as it stands.
class CPnmSink : public CFileSink {
 public:
  CPnmSink(const std::string &path, const SinkLayout &layout, CodecFormat format, const WriteOptions &options)
      : CFileSink(path, layout, options), format(format) {
    const char *magic = format == CodecFormat::ePbm ? "P4\n" : format == CodecFormat::ePpm ? "P6\n" : "P5\n";
    std::string header = magic + std::to_string(layout.width) + " " + std::to_string(layout.height) + "\n";
    // PBM has no maximum value field; a line here would be read as pixels.
    if (format != CodecFormat::ePbm) header += "255\n";
    file.Write(header.data(), header.size());
    const std::size_t width = static_cast<std::size_t>(layout.width);
    if (format == CodecFormat::ePbm) buffer.resize((width + 7) / 8);
    // In the remaining cases buffer stays empty, which tells Encode that the row already has the
    // file's layout.
    if (format == CodecFormat::ePpm && layout.type == eGray8) buffer.resize(3 * width);
  }

 protected:
  bool Encode(const unsigned char *row) override {
    if (format == CodecFormat::ePbm) {
      // In PBM a 1 bit is black, hence the inverting flag.
      PackBinaryRow(row, layout.width, true, buffer.data());
      return file.Write(buffer.data(), buffer.size());
    }
    if (buffer.empty()) return file.Write(row, static_cast<std::size_t>(RowBytes()));
    for (int x = 0; x < layout.width; ++x) buffer[3 * x] = buffer[3 * x + 1] = buffer[3 * x + 2] = row[x];
    return file.Write(buffer.data(), buffer.size());
  }

 private:
  CodecFormat format;
  std::vector<unsigned char> buffer;
};

}  // namespace

std::unique_ptr<CFileSink> OpenPnmSink(const std::string &path, const SinkLayout &layout, CodecFormat format,
                                       const WriteOptions &options) {
  return std::make_unique<CPnmSink>(path, layout, format, options);
}

}  // namespace kivo::detail

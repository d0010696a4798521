// The Windows builds have the layer's own BMP and PNM code only: Debian
// offers no Windows builds of libpng, libjpeg and libtiff. The readers and
// writers of those formats are never opened there.

#include "kivo/codecs/Readers.h"
#include "kivo/codecs/Writers.h"

bool CodecsAvailable(CodecFormat format) {
  return format != CodecFormat::eAuto && format != CodecFormat::ePng && format != CodecFormat::eJpeg &&
         format != CodecFormat::eTiff;
}

std::unique_ptr<CRowSource> OpenPngSource(ByteSourcePointer, const ReadOptions &, std::string &) { return nullptr; }
std::unique_ptr<CRowSource> OpenJpegSource(ByteSourcePointer, const ReadOptions &, std::string &) { return nullptr; }
std::unique_ptr<CRowSource> OpenTiffSource(ByteSourcePointer, const ReadOptions &, std::string &) { return nullptr; }
std::unique_ptr<CFileSink> OpenPngSink(const std::string &, const SinkLayout &, int, const WriteOptions &) {
  return nullptr;
}
std::unique_ptr<CFileSink> OpenTiffSink(const std::string &, const SinkLayout &, int, const WriteOptions &) {
  return nullptr;
}

// The Windows builds read PNG, JPEG and TIFF through the Windows Imaging
// Component (WicSource_win32.cpp) and write the layer's own formats only:
// Debian offers no Windows builds of libpng and libtiff. The PNG and TIFF
// writers are never opened there.

#include "kivo/codecs/Writers.h"

bool CanReadFormat(CodecFormat format) { return format != CodecFormat::eAuto; }
bool CanWriteFormat(CodecFormat format) {
  return format != CodecFormat::eAuto && format != CodecFormat::eJpeg && format != CodecFormat::ePng &&
         format != CodecFormat::eTiff;
}

std::unique_ptr<CFileSink> OpenPngSink(const std::string &, const SinkLayout &, int, const WriteOptions &) {
  return nullptr;
}
std::unique_ptr<CFileSink> OpenTiffSink(const std::string &, const SinkLayout &, int, const WriteOptions &) {
  return nullptr;
}

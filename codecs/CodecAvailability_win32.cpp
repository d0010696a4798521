// The Windows builds read PNG, JPEG and TIFF through the Windows Imaging
// Component (WicSource_win32.cpp), write PNG with the layer's own encoder
// (ZlibPngSink.cpp) and write no TIFF: Debian offers no Windows build of
// libtiff. The TIFF writer is never opened there.

#include "kivo/codecs/Writers.h"

bool CanReadFormat(CodecFormat format) { return format != CodecFormat::eAuto; }
bool CanWriteFormat(CodecFormat format) {
  return format != CodecFormat::eAuto && format != CodecFormat::eJpeg && format != CodecFormat::eTiff;
}
bool ReadsRowByRow(CodecFormat format) {
  return CanReadFormat(format) && format != CodecFormat::ePng && format != CodecFormat::eJpeg &&
         format != CodecFormat::eTiff;
}

std::unique_ptr<CFileSink> OpenTiffSink(const std::string &, const SinkLayout &, int, const WriteOptions &) {
  return nullptr;
}

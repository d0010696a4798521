// The Windows builds read PNG, JPEG and TIFF through the Windows Imaging
// Component (WicSource_win32.cpp) and write PNG and TIFF with the layer's
// own encoders (ZlibPngSink.cpp, OwnTiffSink.cpp): Debian offers no
// Windows builds of libpng, libjpeg and libtiff.

#include "kivo/codecs/detail/Writers.h"

using namespace kivo::detail;

bool CanReadFormat(CodecFormat format) { return format != CodecFormat::eAuto; }
bool CanWriteFormat(CodecFormat format) { return format != CodecFormat::eAuto && format != CodecFormat::eJpeg; }
bool ReadsRowByRow(CodecFormat format) {
  return CanReadFormat(format) && format != CodecFormat::ePng && format != CodecFormat::eJpeg &&
         format != CodecFormat::eTiff;
}

namespace kivo::detail {

std::unique_ptr<CFileSink> OpenTiffSink(const std::string &path, const SinkLayout &layout, int bits,
                                        const WriteOptions &options) {
  return OpenOwnTiffSink(path, layout, bits, options);
}

}  // namespace kivo::detail

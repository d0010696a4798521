// The toolkit's own results for the Python package's tests: one operation
// on an image file, the result written with SaveToFile.
//   kivo-python-reference OPERATION INPUT OUTPUT [ARGUMENTS...]
// OPERATION: grey WEIGHTED (0 or 1), threshold LEVEL, erode SIZE,
// dilate SIZE, open SIZE, close SIZE, despeckle AREA,
// binarize LEVEL|otsu OPEN_SIZE WEIGHTED [CLOSE_SIZE DESPECKLE_AREA], copy;
// otsu INPUT prints the level instead; read INPUT OUTPUT reads any format
// with the codecs and writes PGM or PPM; write INPUT OUTPUT [BITS] writes by
// OUTPUT's ending with the codecs. binarize makes the four calls one
// after the other, the clean-ups after them.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kivo/codecs/ImageCodecs.h"
#include "kivo/image/RasterImage.h"
#include "kivo/image/SaveToFile.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

int Number(const char *text) { return std::atoi(text); }

void Open(CRasterImage &image, int size) {
  CRasterImage eroded(image, false);
  ImageProcessor::Erode(image, eroded, size);
  ImageProcessor::Dilate(eroded, image, size);
}

bool Run(const std::string &operation, const CRasterImage &input, CRasterImage &grey, char **arguments) {
  if (operation == "grey") {
    ImageProcessor::ConvertImage(input, grey, Number(arguments[0]) == 0);
  } else if (operation == "threshold") {
    ImageProcessor::ThresholdBinarize(input, grey, static_cast<unsigned char>(Number(arguments[0])));
  } else if (operation == "erode") {
    ImageProcessor::Erode(input, grey, Number(arguments[0]));
  } else if (operation == "dilate") {
    ImageProcessor::Dilate(input, grey, Number(arguments[0]));
  } else if (operation == "open") {
    ImageProcessor::CopyImage(input, grey);
    Open(grey, Number(arguments[0]));
  } else if (operation == "binarize") {
    ImageProcessor::ConvertImage(input, grey, Number(arguments[2]) == 0);
    const std::string level = arguments[0];
    const int threshold = level == "otsu" ? ImageProcessor::OtsuThreshold(grey) : Number(level.c_str());
    ImageProcessor::ThresholdBinarize(grey, grey, static_cast<unsigned char>(threshold));
    if (Number(arguments[1]) >= 2) Open(grey, Number(arguments[1]));
    if (arguments[3] == nullptr || arguments[4] == nullptr) return true;
    if (Number(arguments[3]) >= 2) ImageProcessor::Close(grey, grey, Number(arguments[3]));
    if (Number(arguments[4]) >= 2) ImageProcessor::Despeckle(grey, grey, Number(arguments[4]));
  } else if (operation == "close") {
    ImageProcessor::Close(input, grey, Number(arguments[0]));
  } else if (operation == "despeckle") {
    ImageProcessor::Despeckle(input, grey, Number(arguments[0]));
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  const std::string operation = argv[1];
  CRasterImage input;
  if (operation == "read" && argc >= 4) {
    if (!ReadImage(argv[2], input).empty()) return 1;
    WriteOptions pnm;
    pnm.format = input.type == eGray8 ? CodecFormat::ePgm : CodecFormat::ePpm;
    return WriteImage(input, argv[3], pnm).empty() ? 0 : 1;
  }
  if (!input.LoadFromFile(argv[2])) return 1;
  if (operation == "otsu") {
    std::printf("%d\n", ImageProcessor::OtsuThreshold(input));
    return 0;
  }
  if (argc < 4) return 2;
  if (operation == "copy") return SaveToFile(input, argv[3]) ? 0 : 1;
  if (operation == "write") {
    WriteOptions options;
    if (argc >= 5) options.bits = Number(argv[4]);
    return WriteImage(input, argv[3], options).empty() ? 0 : 1;
  }
  CRasterImage grey(input.width, input.height, eGray8);
  if (!Run(operation, input, grey, argv + 4)) return 2;
  return SaveToFile(grey, argv[3]) ? 0 : 1;
}

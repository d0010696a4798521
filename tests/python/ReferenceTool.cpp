// The toolkit's own results for the Python package's tests: one operation
// on an image file, the result written with SaveToFile.
//   kivo-python-reference OPERATION INPUT OUTPUT [ARGUMENTS...]
// OPERATION: grey WEIGHTED (0 or 1), threshold LEVEL, erode SIZE,
// dilate SIZE, open SIZE, binarize LEVEL|otsu OPEN_SIZE WEIGHTED, copy;
// otsu INPUT prints the level instead.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kivo/image/RasterImage.h"
#include "kivo/image/SaveToFile.h"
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
  if (!input.LoadFromFile(argv[2])) return 1;
  if (operation == "otsu") {
    std::printf("%d\n", ImageProcessor::OtsuThreshold(input));
    return 0;
  }
  if (argc < 4) return 2;
  if (operation == "copy") return SaveToFile(input, argv[3]) ? 0 : 1;
  CRasterImage grey(input.width, input.height, eGray8);
  if (!Run(operation, input, grey, argv + 4)) return 2;
  return SaveToFile(grey, argv[3]) ? 0 : 1;
}

// binarize IN OUT: binarizes IN (BMP, PGM or PPM) with Sauvola's local threshold, then opens it.
#include <kivo/image/RasterImage.h>
#include <kivo/image/SaveToFile.h>
#include <kivo/processing/ImageProcessor.h>
#include <kivo/processing/LocalThresholds.h>

int main(int argc, char **argv) {
  CRasterImage photo;
  if (argc != 3 || !photo.LoadFromFile(argv[1])) return 1;
  CRasterImage grey(photo.width, photo.height, eGray8), binary(grey, false);
  ImageProcessor::ConvertImage(photo, grey, true);
  ImageProcessor::LocalThreshold(grey, binary, LocalThresholdParameters{});  // Sauvola, the command's defaults
  ImageProcessor::Erode(binary, grey, 3);
  ImageProcessor::Dilate(grey, binary, 3);
  return SaveToFile(binary, argv[2]) ? 0 : 1;
}

// binarize IN OUT: binarizes IN (BMP, PGM or PPM) as the demo does, with Otsu's threshold.
#include <kivo/image/RasterImage.h>
#include <kivo/image/SaveToFile.h>
#include <kivo/processing/ImageProcessor.h>

int main(int argc, char **argv) {
  CRasterImage photo;
  if (argc != 3 || !photo.LoadFromFile(argv[1])) return 1;
  CRasterImage grey(photo.width, photo.height, eGray8), eroded(grey, false);
  ImageProcessor::ConvertImage(photo, grey, true);
  ImageProcessor::ThresholdBinarize(grey, grey, ImageProcessor::OtsuThreshold(grey));
  ImageProcessor::Erode(grey, eroded, 3);
  ImageProcessor::Dilate(eroded, grey, 3);
  return SaveToFile(grey, argv[2]) ? 0 : 1;
}

// Writes what the demo should show, computed with the toolkit's own
// operations: the opened binary result of a scene for a threshold and mask
// size (a PGM), or the captured colour frame (a PPM). With a WIDTH and
// HEIGHT the result is scaled to that size as a picture fitted into a view
// is: each pixel takes the one under its centre. With local, the result of
// a local method (its defaults, with the window given) and the opening.
//   ExpectedFrame scene.bmp result THRESHOLD MASKSIZE out.pgm [WIDTH HEIGHT]
//   ExpectedFrame scene.bmp local METHOD WINDOW MASKSIZE out.pgm
//   ExpectedFrame scene.bmp frame out.ppm
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"

namespace {

bool WritePnm(const CRasterImage &image, const char *fileName) {
  std::FILE *file = std::fopen(fileName, "wb");
  if (file == nullptr) return false;
  const bool grey = image.type == eGray8;
  std::fprintf(file, "P%c\n%d %d\n255\n", grey ? '5' : '6', image.width, image.height);
  const size_t count = static_cast<size_t>(image.bytesPerPixel) * image.width * image.height;
  const bool ok = std::fwrite(image.pixels, 1, count, file) == count;
  return std::fclose(file) == 0 && ok;
}

// The grey image scaled to width by height, nearest neighbour.
void ScaleTo(const CRasterImage &image, int width, int height, CRasterImage &scaled) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const long long sourceX = (2LL * x + 1) * image.width / (2LL * width);
      const long long sourceY = (2LL * y + 1) * image.height / (2LL * height);
      scaled.pixels[y * width + x] = image.pixels[sourceY * image.width + sourceX];
    }
}

struct NamedMethod {
  const char *name;
  LocalMethod method;
};
constexpr NamedMethod localMethods[] = {
    {"mean", LocalMethod::eMean},       {"gaussian", LocalMethod::eGaussian}, {"niblack", LocalMethod::eNiblack},
    {"sauvola", LocalMethod::eSauvola}, {"wolf", LocalMethod::eWolf},         {"nick", LocalMethod::eNick},
    {"bradley", LocalMethod::eBradley}, {"bernsen", LocalMethod::eBernsen},   {"phansalkar", LocalMethod::ePhansalkar},
};

// The grey of frame thresholded by the named local method, then opened.
int WriteLocalResult(const CRasterImage &frame, const char *name, int window, int maskSize, const char *fileName) {
  const NamedMethod *named = nullptr;
  for (const NamedMethod &each : localMethods)
    if (std::strcmp(each.name, name) == 0) named = &each;
  if (named == nullptr) return 2;
  LocalThresholdParameters parameters = LocalThresholdDefaults(named->method);
  parameters.window = window;
  CRasterImage grey(frame.width, frame.height, eGray8), result(frame.width, frame.height, eGray8);
  ImageProcessor::ConvertImage(frame, grey, true);
  ImageProcessor::LocalThreshold(grey, result, parameters);
  ImageProcessor::Erode(result, grey, maskSize);
  ImageProcessor::Dilate(grey, result, maskSize);
  return WritePnm(result, fileName) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  CRasterImage frame;
  if (argc < 4 || !frame.LoadFromFile(argv[1])) {
    std::fprintf(
        stderr,
        "usage: ExpectedFrame scene.bmp (result THRESHOLD MASKSIZE out.pgm [WIDTH HEIGHT] | local METHOD WINDOW "
        "MASKSIZE out.pgm | frame out.ppm)\n");
    return 2;
  }
  if (std::strcmp(argv[2], "frame") == 0) return WritePnm(frame, argv[3]) ? 0 : 1;
  if (std::strcmp(argv[2], "local") == 0 && argc == 7)
    return WriteLocalResult(frame, argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
  if (std::strcmp(argv[2], "result") != 0 || (argc != 6 && argc != 8)) return 2;

  CRasterImage result(frame.width, frame.height, eGray8);
  CRasterImage eroded(frame.width, frame.height, eGray8);
  const int maskSize = std::atoi(argv[4]);
  ImageProcessor::ConvertImage(frame, result, true);
  ImageProcessor::ThresholdBinarize(result, result, static_cast<unsigned char>(std::atoi(argv[3])));
  ImageProcessor::Erode(result, eroded, maskSize);
  ImageProcessor::Dilate(eroded, result, maskSize);
  if (argc == 6) return WritePnm(result, argv[5]) ? 0 : 1;
  const int width = std::atoi(argv[6]), height = std::atoi(argv[7]);
  if (width <= 0 || height <= 0) return 2;
  CRasterImage scaled(width, height, eGray8);
  ScaleTo(result, width, height, scaled);
  return WritePnm(scaled, argv[5]) ? 0 : 1;
}

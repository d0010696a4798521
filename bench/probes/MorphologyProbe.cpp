// Runs the demo's four operations with the toolkit's own code (no plug-in is
// looked for beside this program) on one 640x480 frame and prints the best
// time of each over a number of repetitions. Under
//   valgrind --tool=callgrind --toggle-collect=OpErode kivo_morphology_probe 90 3 1
// the instruction count of one operation divided by 307200 is its count per
// pixel. Frames: "scene" (the demo's scene), "black", "white", or a percentage
// of white pixels in random noise (e.g. 90 or 92.6).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
CRasterImage *frame, *result, *eroded;
int maskSize = 3;

}  // namespace

// Each operation in a function of its own, named for callgrind's toggle.
extern "C" __attribute__((noinline)) void OpConvert() { ImageProcessor::ConvertImage(*frame, *result, true); }
extern "C" __attribute__((noinline)) void OpThreshold() { ImageProcessor::ThresholdBinarize(*result, *result, 39); }
extern "C" __attribute__((noinline)) void OpErode() { ImageProcessor::Erode(*result, *eroded, maskSize); }
extern "C" __attribute__((noinline)) void OpDilate() { ImageProcessor::Dilate(*eroded, *result, maskSize); }

int main(int argc, char **argv) {
  const std::string kind = argc > 1 ? argv[1] : "scene";
  maskSize = argc > 2 ? std::atoi(argv[2]) : 3;
  const int repetitions = argc > 3 ? std::atoi(argv[3]) : 20;
  CRasterImage scene;
  if (kind == "scene" && (!scene.LoadFromFile(KIVO_SCENE_FILE) || scene.width != kWidth || scene.height != kHeight ||
                          scene.type != eRGB24Interleaved)) {
    std::printf("cannot read the %dx%d colour scene %s\n", kWidth, kHeight, KIVO_SCENE_FILE);
    return 1;
  }
  CRasterImage frameImage(kWidth, kHeight, eRGB24Interleaved), resultImage(kWidth, kHeight, eGray8),
      erodedImage(kWidth, kHeight, eGray8);
  frame = &frameImage;
  result = &resultImage;
  eroded = &erodedImage;
  const std::size_t bytes = 3 * static_cast<std::size_t>(kWidth) * kHeight;
  if (kind == "scene") {
    std::memcpy(frame->pixels, scene.pixels, bytes);
  } else if (kind == "black" || kind == "white") {
    std::memset(frame->pixels, kind == "white" ? 255 : 0, bytes);
  } else {
    std::mt19937 rng(77);
    std::bernoulli_distribution white(std::atof(kind.c_str()) / 100.0);
    for (std::size_t i = 0; i < bytes; i += 3) std::memset(frame->pixels + i, white(rng) ? 255 : 0, 3);
  }

  void (*const operations[])() = {OpConvert, OpThreshold, OpErode, OpDilate};
  double best[4] = {1e30, 1e30, 1e30, 1e30};
  for (int i = 0; i < repetitions; ++i)
    for (int k = 0; k < 4; ++k) {
      const auto start = std::chrono::steady_clock::now();
      operations[k]();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      if (us < best[k]) best[k] = us;
    }
  std::printf("%s, mask %d: convert %.1f us, threshold %.1f us, erode %.1f us, dilate %.1f us, pipeline %.1f us\n",
              kind.c_str(), maskSize, best[0], best[1], best[2], best[3], best[0] + best[1] + best[2] + best[3]);
  return 0;
}

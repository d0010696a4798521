/*
 * Turns one scene file into the whole set of benchmark frames, crossing each kind with each size.
 * Each frame is either scaled from the scene or filled with noise, then passed through the
 * toolkit's grey conversion, threshold and erosion, so that a single operation can be measured on
 * realistic input. The returned frames own all their images.
 */
#include "bench/BenchFrames.h"

#include <cstring>
#include <random>

#include "kivo/processing/ImageProcessor.h"

namespace KivoBench {

namespace {

// Bilinear scaling of an interleaved image, in fixed point (1/256 pixel).
void ScaleInterleaved(const CRasterImage &source, CRasterImage &target) {
  for (int y = 0; y < target.height; ++y) {
    // Position in 1/256 source rows, with the last target row landing on the last source row. From
    // 480 to 1080 rows, y = 1 gives 256 * 479 / 1079 = 113, so row 0 with fraction 113; y = 1079
    // gives row 479 with fraction 0.
    const long long sy =
        static_cast<long long>(y) * 256 * (source.height - 1) / (target.height > 1 ? target.height - 1 : 1);
    const int y0 = static_cast<int>(sy >> 8), fy = static_cast<int>(sy & 255);
    // On the last row there is no next one, so the row is blended with itself.
    const int y1 = y0 + 1 < source.height ? y0 + 1 : y0;
    for (int x = 0; x < target.width; ++x) {
      const long long sx =
          static_cast<long long>(x) * 256 * (source.width - 1) / (target.width > 1 ? target.width - 1 : 1);
      const int x0 = static_cast<int>(sx >> 8), fx = static_cast<int>(sx & 255);
      const int x1 = x0 + 1 < source.width ? x0 + 1 : x0;
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int px, int py) { return source.pixels[3 * (py * source.width + px) + c]; };
        const int top = at(x0, y0) * (256 - fx) + at(x1, y0) * fx;
        const int bottom = at(x0, y1) * (256 - fx) + at(x1, y1) * fx;
        // The two weight pairs each sum to 256, so the sum is scaled by 65536; adding 32768, half
        // of that, rounds to nearest.
        target.pixels[3 * (y * target.width + x) + c] =
            static_cast<unsigned char>((top * (256 - fy) + bottom * fy + 32768) >> 16);
      }
    }
  }
}

// Every pixel black or white at random, white with the given share, all
// three channels alike.
void FillNoise(CRasterImage &frame, double whiteShare, std::mt19937 &rng) {
  std::bernoulli_distribution white(whiteShare);
  for (int i = 0; i < frame.width * frame.height; ++i) std::memset(frame.pixels + 3 * i, white(rng) ? 255 : 0, 3);
}

BenchFrame MakeBenchFrame(const std::string &kind, const FrameSize &size, std::unique_ptr<CRasterImage> frame) {
  BenchFrame b;
  b.kind = kind;
  b.size = size;
  b.frame = std::move(frame);
  auto grey = [&] { return std::make_unique<CRasterImage>(size.width, size.height, eGray8); };
  b.result = grey();
  b.eroded = grey();
  b.grey = grey();
  b.binary = grey();
  b.erodedBinary = grey();
  b.scratch = grey();
  b.greyCopy = grey();
  // The single operations' inputs: the pipeline's own intermediate images.
  ImageProcessor::ConvertImage(*b.frame, *b.grey, true);
  ImageProcessor::ThresholdBinarize(*b.grey, *b.binary, 39);
  ImageProcessor::Erode(*b.binary, *b.erodedBinary, 3);
  // The steps above do not write these four images, so they are given defined contents here.
  std::memset(b.result->pixels, 0, static_cast<std::size_t>(size.Pixels()));
  std::memset(b.eroded->pixels, 0, static_cast<std::size_t>(size.Pixels()));
  std::memset(b.scratch->pixels, 0, static_cast<std::size_t>(size.Pixels()));
  std::memset(b.greyCopy->pixels, 0, static_cast<std::size_t>(size.Pixels()));
  return b;
}

}  // namespace

std::vector<BenchFrame> MakeBenchFrames(const char *sceneFile) {
  std::vector<BenchFrame> frames;
  CRasterImage scene;
  // Scaling reads three bytes per pixel, so another pixel format is refused like an unreadable
  // file.
  if (!scene.LoadFromFile(sceneFile) || scene.type != eRGB24Interleaved) return frames;
  // The fixed seed repeats the noise from run to run. The frames share one generator, so changing
  // the order of kinds or sizes changes the noise.
  std::mt19937 rng(1234);
  for (const FrameKind &kind : kFrameKinds)
    for (const FrameSize &size : kFrameSizes) {
      auto frame = std::make_unique<CRasterImage>(size.width, size.height, eRGB24Interleaved);
      if (kind.whiteShare < 0)
        ScaleInterleaved(scene, *frame);
      else
        FillNoise(*frame, kind.whiteShare, rng);
      frames.push_back(MakeBenchFrame(kind.name, size, std::move(frame)));
    }
  return frames;
}

}  // namespace KivoBench

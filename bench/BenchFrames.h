#pragma once
// The frames the benchmarks work on: the demo's scene scaled to each size,
// and random black-and-white frames of the same sizes, each with the demo's
// working images and the intermediate images of the single operations.

#include <memory>
#include <string>
#include <vector>

#include "kivo/image/RasterImage.h"

namespace KivoBench {

struct FrameSize {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
  long long Pixels() const { return static_cast<long long>(width) * height; }
};

inline const FrameSize kFrameSizes[] = {{640, 480}, {1920, 1080}, {4096, 3072}};

struct BenchFrame {
  std::string kind;  // "scene" or "random"
  FrameSize size;
  std::unique_ptr<CRasterImage> frame;  // interleaved colour, as the demo captures it
  // The demo's two working images.
  std::unique_ptr<CRasterImage> result;
  std::unique_ptr<CRasterImage> eroded;
  // Inputs and outputs of the single operations, from one run of the pipeline.
  std::unique_ptr<CRasterImage> grey;
  std::unique_ptr<CRasterImage> binary;
  std::unique_ptr<CRasterImage> scratch;
  std::unique_ptr<CRasterImage> frameCopy;  // target of the memcpy reference
};

// The scene read from sceneFile and scaled (bilinear) to each size, then a
// random black-and-white frame of each size. Empty when the scene cannot be
// read.
std::vector<BenchFrame> MakeBenchFrames(const char *sceneFile);

}  // namespace KivoBench

#pragma once
// The frames the benchmarks work on: the demo's scene scaled to each size,
// black-and-white noise at the densities where the built-in scans are
// slowest, and all-black and all-white frames, each at every size with the
// demo's working images and the intermediate images of the single
// operations. Everything is allocated here, once, before any timing.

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

struct FrameKind {
  const char *name;
  double whiteShare;  // share of white pixels; -1 for the scene
};

inline constexpr FrameKind kFrameKinds[] = {
    {"scene", -1}, {"noise50", 0.5}, {"noise90", 0.9}, {"noise92.6", 0.926}, {"black", 0}, {"white", 1},
};

struct BenchFrame {
  std::string kind;  // a FrameKind's name
  FrameSize size;
  std::unique_ptr<CRasterImage> frame;  // interleaved colour, as the demo captures it
  // The demo's two working images.
  std::unique_ptr<CRasterImage> result;
  std::unique_ptr<CRasterImage> eroded;
  // Inputs and outputs of the single operations, from one run of the pipeline.
  std::unique_ptr<CRasterImage> grey;
  std::unique_ptr<CRasterImage> binary;
  std::unique_ptr<CRasterImage> erodedBinary;  // the input of the opening's dilation
  std::unique_ptr<CRasterImage> scratch;
  std::unique_ptr<CRasterImage> greyCopy;  // target of the memset and memcpy references
};

// Every kind at every size, the scene read from sceneFile and scaled
// (bilinear). Empty when the scene cannot be read.
std::vector<BenchFrame> MakeBenchFrames(const char *sceneFile);

}  // namespace KivoBench

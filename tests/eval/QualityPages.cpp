#include "tests/eval/QualityPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "tests/eval/SharedPage.h"

namespace {

struct Stain {
  int x, y, radiusX, radiusY;
};

struct Degradation {
  const char *name;
  int paperLeft, paperRight;  // paper brightness, falling linearly from left to right
  int inkPerMille;            // ink brightness as a share of the paper's
  std::vector<Stain> stains;  // each darkens the paper to half at its centre, fading to its rim
  int noise;                  // amplitude of each of four uniform terms summed into the noise
};

// A small generator of its own, so that the noise is the same with every
// standard library.
class NoiseSource {
 public:
  int Next(int amplitude) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const int u = static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(2 * amplitude + 1));
    return u - amplitude;
  }

 private:
  std::uint64_t state_ = 20;
};

// Per mille of the paper left at (x, y) by the stains: 500 at a centre.
int StainedPerMille(const std::vector<Stain> &stains, int x, int y) {
  int left = 1000;
  for (const Stain &s : stains) {
    const std::int64_t dx = x - s.x, dy = y - s.y;
    const std::int64_t distance =
        1000 * dx * dx / (std::int64_t{s.radiusX} * s.radiusX) + 1000 * dy * dy / (std::int64_t{s.radiusY} * s.radiusY);
    if (distance < 1000) left = static_cast<int>(left * (500 + distance / 2) / 1000);
  }
  return left;
}

std::unique_ptr<CRasterImage> Degraded(const CRasterImage &rendering, const Degradation &d) {
  auto page = std::make_unique<CRasterImage>(rendering.width, rendering.height, eGray8);
  NoiseSource noise;
  const int span = std::max(1, rendering.width - 1);
  for (int y = 0; y < rendering.height; ++y) {
    for (int x = 0; x < rendering.width; ++x) {
      const int i = y * rendering.width + x;
      int paper = d.paperLeft + (d.paperRight - d.paperLeft) * x / span;
      paper = paper * StainedPerMille(d.stains, x, y) / 1000;
      const int ink = paper * d.inkPerMille / 1000;
      const int coverage = 255 - rendering.pixels[i];  // 255: all ink
      int value = paper - (paper - ink) * coverage / 255;
      if (d.noise > 0) {
        for (int term = 0; term < 4; ++term) value += noise.Next(d.noise);
      }
      page->pixels[i] = static_cast<unsigned char>(std::clamp(value, 0, 255));
    }
  }
  return page;
}

InkMask InkBelowHalf(const CRasterImage &rendering) {
  InkMask truth;
  truth.width = rendering.width;
  truth.height = rendering.height;
  for (int i = 0; i < rendering.width * rendering.height; ++i) truth.ink.push_back(rendering.pixels[i] < 128);
  return truth;
}

const std::vector<Stain> kStains = {{90, 60, 70, 45}, {330, 150, 110, 60}, {430, 40, 50, 50}};

const Degradation kDegradations[] = {
    {"clean", 220, 220, 150, {}, 0},          {"lit from one side", 235, 45, 150, {}, 3},
    {"stained", 215, 215, 200, kStains, 3},   {"noised", 200, 200, 300, {}, 25},
    {"all three", 235, 80, 200, kStains, 20},
};

}  // namespace

std::vector<QualityPage> QualityPages() {
  std::vector<QualityPage> pages;
  const SharedPage *shared = LoadedSharedPage();
  auto manuscript = std::make_unique<CRasterImage>();
  CRasterImage rendering;
  if (shared == nullptr || !manuscript->LoadFromFile(SharedPagePath("2JohnC1V3.ppm").c_str()) ||
      !rendering.LoadFromFile(KIVO_TEST_DATA_DIR "/quality/text-page.pgm") || rendering.type != eGray8) {
    ADD_FAILURE() << "cannot read the quality pages";
    return pages;
  }
  pages.push_back({"manuscript", std::move(manuscript), shared->truth});
  const InkMask truth = InkBelowHalf(rendering);
  for (const Degradation &degradation : kDegradations) {
    pages.push_back({degradation.name, Degraded(rendering, degradation), truth});
  }
  return pages;
}

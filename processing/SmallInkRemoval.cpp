#include <cstdint>
#include <vector>

#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/detail/ImageChecks.h"

using namespace kivo::detail;

namespace {

constexpr std::uint8_t kInk = 0;
constexpr std::uint8_t kSet = 255;
constexpr std::uint8_t kInkSeen = 1;  // ink already put in a component, while the pass runs

// Gathers the 8-connected component of unseen ink around start into
// component (its previous content dropped), marking each pixel seen. The
// list itself is the queue of the flood fill.
void GatherComponent(std::uint8_t *pixels, int width, int height, std::size_t start,
                     std::vector<std::uint32_t> &component) {
  component.clear();
  component.push_back(static_cast<std::uint32_t>(start));
  pixels[start] = kInkSeen;
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::size_t next = 0; next < component.size(); ++next) {
    const std::size_t i = component[next];
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      if (ny < 0 || ny >= height) continue;
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (nx < 0 || nx >= width) continue;
        const std::size_t n = static_cast<std::size_t>(ny) * w + static_cast<std::size_t>(nx);
        if (pixels[n] != kInk) continue;
        pixels[n] = kInkSeen;
        component.push_back(static_cast<std::uint32_t>(n));
      }
    }
  }
}

}  // namespace

void ImageProcessor::Despeckle(const CRasterImage &input, CRasterImage &output, int minimumArea) {
  if (!GreyImagesMatch(input, output, "ImageProcessor::Despeckle")) return;
  const std::size_t count = static_cast<std::size_t>(input.width) * static_cast<std::size_t>(input.height);
  // Each byte is read before the same byte is written, as in the threshold.
  for (std::size_t i = 0; i < count; ++i) output.pixels[i] = input.pixels[i] != 0 ? kSet : kInk;
  if (minimumArea <= 1) return;
  // Every pixel joins one component once and is looked at from its eight
  // neighbours: linear in the pixel count, with one index per ink pixel of
  // the largest component at most.
  std::vector<std::uint32_t> component;
  for (std::size_t i = 0; i < count; ++i) {
    if (output.pixels[i] != kInk) continue;
    GatherComponent(output.pixels, input.width, input.height, i, component);
    if (component.size() < static_cast<std::size_t>(minimumArea)) {
      for (const std::uint32_t pixel : component) output.pixels[pixel] = kSet;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (output.pixels[i] == kInkSeen) output.pixels[i] = kInk;
  }
}

/*
 * Reads the ground truth, the binarization and both weight files into one object on the first
 * request, and hands out the same pointer from then on.
 */
#include "tests/eval/SharedPage.h"

#include <gtest/gtest.h>

#include <memory>

#include "kivo/eval/WeightFile.h"

std::string SharedPagePath(const char *name) { return std::string(KIVO_TEST_DATA_DIR) + "/binarization/" + name; }

namespace {

bool LoadInk(const char *name, InkMask &mask) {
  CRasterImage image;
  if (!image.LoadFromFile(SharedPagePath(name).c_str())) return false;
  mask = InkOf(image);
  return true;
}

std::unique_ptr<SharedPage> ReadSharedPage() {
  auto page = std::make_unique<SharedPage>();
  std::string failure;
  // The truth has to load first: its pixel count is what both weight files are checked against.
  if (!LoadInk("2JohnC1V3-GroundTruth.pgm", page->truth) || !LoadInk("2JohnC1V3-Sauvola.pgm", page->sauvola) ||
      !ReadWeightFile(SharedPagePath("2JohnC1V3-GroundTruth_PWeights.dat"), page->truth.PixelCount(),
                      page->weights.precision, failure) ||
      !ReadWeightFile(SharedPagePath("2JohnC1V3-GroundTruth_RWeights.dat"), page->truth.PixelCount(),
                      page->weights.recall, failure)) {
    ADD_FAILURE() << "cannot read the shared page " << failure;
    return nullptr;
  }
  return page;
}

}  // namespace

// The static is initialized once, so a failed read is kept as well: later callers get null without
// a new failure and must check for it.
const SharedPage *LoadedSharedPage() {
  static const std::unique_ptr<SharedPage> page = ReadSharedPage();
  return page.get();
}

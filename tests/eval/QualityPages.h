#pragma once
// The pages of the quality table: the shared manuscript page, and
// synthetic pages made from a rendered text (tests/data/quality/) with the
// clean rendering as their ground truth: plain, lit from one side, stained,
// noised, and all three at once. Integer arithmetic only, so every platform
// makes the same pixels.

#include <memory>
#include <string>
#include <vector>

#include "kivo/eval/InkMask.h"
#include "kivo/image/RasterImage.h"

struct QualityPage {
  std::string name;
  std::unique_ptr<CRasterImage> image;  // the page as a binarizer gets it: grey, or colour for the shared page
  InkMask truth;
};

// Empty with a test failure when a file cannot be read.
std::vector<QualityPage> QualityPages();

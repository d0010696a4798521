#pragma once
// The shared page of tests/data/binarization/: its ground truth, the
// binarization whose DIBCO figures are published beside it, and the
// ground truth's weight files, read once.

#include <string>

#include "kivo/eval/BinarizationMeasures.h"
#include "kivo/image/RasterImage.h"

struct SharedPage {
  InkMask truth;
  InkMask sauvola;
  PseudoWeights weights;
};

// The path of a file of the page's folder.
std::string SharedPagePath(const char *name);

// Null with a test failure when a file cannot be read.
const SharedPage *LoadedSharedPage();

#pragma once
// The ways the workbench chooses the binarization level, in the order of its
// method list. A method gets the grey picture and the level the user set,
// and returns the level to binarize with (0 to 256: a pixel is set when its
// grey is at least the level, so 256 sets none); a fixed method returns the
// user's level, an automatic one computes its own.

#include <span>

#include "kivo/image/RasterImage.h"

struct ThresholdMethod {
  const char *name;  // the text of the method list
  int (*chooseLevel)(const CRasterImage &grey, int userLevel);
  bool automatic;  // the level comes from the picture, not from the user
};

// Every method, the fixed level first.
std::span<const ThresholdMethod> ThresholdMethods();

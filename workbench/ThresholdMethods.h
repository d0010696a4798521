#pragma once
// The ways the workbench binarizes, in the order of its method list. A
// global method gets the grey picture and the level the user set, and
// returns the level to binarize with (0 to 256: a pixel is set when its
// grey is at least the level, so 256 sets none); a fixed method returns the
// user's level, an automatic one computes its own. A local method compares
// each pixel with a threshold of its neighbourhood instead
// (processing/LocalThresholds.h), with parameters of its own.

#include <span>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/LocalThresholds.h"

enum class MethodKind { eFixed, eAutomatic, eLocal };

struct ThresholdMethod {
  const char *name;  // the text of the method list
  MethodKind kind;
  int (*chooseLevel)(const CRasterImage &grey, int userLevel);  // global methods; null for local ones
  LocalMethod local;                                            // local methods
};

// Every method: the fixed level first, then the automatic levels, then the
// local methods.
std::span<const ThresholdMethod> ThresholdMethods();

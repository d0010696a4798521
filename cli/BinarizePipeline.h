#pragma once
// The demo's per-frame work on one picture, by the toolkit's operations.

#include <memory>

#include "kivo/cli/BinarizeOptions.h"
#include "kivo/image/RasterImage.h"

// Grey (quarter-weight, or weighted), threshold in place, then erosion into
// eroded and dilation back into result with the square mask: exactly the
// image that the demo shows for the same frame and settings. The closing and
// the despeckling follow in place when the settings ask for them. result and
// eroded are kept from file to file and made anew when the frame's size
// differs. Returns the threshold used (Otsu's level with settings.otsu, the
// automatic level, 256 when that sets no pixel), 0 for a local threshold,
// or -1, with nothing done after the grey, when the automatic method gives
// no level for the file.
struct DemoImages {
  std::unique_ptr<CRasterImage> result;
  std::unique_ptr<CRasterImage> eroded;
};
int BinarizeLikeTheDemo(const CRasterImage &frame, const BinarizeSettings &settings, DemoImages &images);

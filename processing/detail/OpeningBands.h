#pragma once
// The one-pass pipeline's opening over the image in bands on the toolkit's
// threads, each band through the stages for its mask: the bit rows' for
// masks whose reach is one pixel, the byte rows' for the others.

#include <algorithm>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/detail/BandThreads.h"
#include "kivo/processing/detail/BitRowStages.h"
#include "kivo/processing/detail/RowStages.h"

namespace kivo::detail {

// makeEnds() gives each band its Ends (RowStages.h); settings.maskSize >= 2.
template <class MakeEnds>
void RunOpeningBands(int width, int height, const ImageProcessor::BinarizePipelineSettings &settings,
                     const MakeEnds &makeEnds) {
  // Each band reads the 3r rows of context above it once more, so bands
  // are as tall as the threads allow.
  const long long pixels = static_cast<long long>(width) * height;
  const int threads = std::min(BandThreadsFor(pixels, settings.threads), height);
  const int bandHeight = (height + threads - 1) / threads;
  const int bands = (height + bandHeight - 1) / bandHeight;
  RunBands(bands, [&](int band) {
    const int first = band * bandHeight;
    const int last = std::min(height, first + bandHeight);
    auto ends = makeEnds();
    using Ends = decltype(ends);
    if ((settings.maskSize - 1) / 2 == 1 && width >= 3)
      CBitRowStages<Ends>(width, height, ends).Run(first, last);
    else
      CRowStages<Ends>(width, height, settings.maskSize, ends).Run(first, last);
  });
}

}  // namespace kivo::detail

#pragma once
// The one-pass pipeline with a local threshold in place of the level
// (BinarizePipelineSettings::local): RunBinarizePipeline's work once the
// images are found to fit.

#include "kivo/image/RasterImage.h"
#include "kivo/processing/BinarizePipeline.h"

namespace kivo::detail {

void RunLocalPipeline(const CRasterImage &input, CRasterImage &output,
                      const ImageProcessor::BinarizePipelineSettings &settings);

}  // namespace kivo::detail

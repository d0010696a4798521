#pragma once
/// \file
/// The image operations. Each checks its images first; on a mismatch it prints
/// one line to standard output and returns without writing its output.
/// Outputs are never allocated or resized: the caller passes one of the right
/// size and type. A null region means the whole image.

#include "kivo/image/RasterImage.h"

/// The image operations of the toolkit.
namespace ImageProcessor {

/// Copies the whole image, or a region: fullSizeOutput false cuts the region
/// out into an output of the region's size; true copies it to the same
/// positions of an output of the input's size.
void CopyImage(const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region = nullptr,
               bool fullSizeOutput = false);

/// Sets the whole image, or the region clamped to it, to 0.
void ClearImage(CRasterImage &image, const RegionOfInterest *region = nullptr);

/// Converts between grey, interleaved and planar colour. approximateGray picks
/// (R + 2G + B + 2) >> 2 instead of the weighted BT.601 grey.
void ConvertImage(const CRasterImage &input, CRasterImage &output, bool approximateGray,
                  const RegionOfInterest *region = nullptr);

/// 255 where input >= threshold, else 0; grey images only, in place allowed.
void ThresholdBinarize(const CRasterImage &input, CRasterImage &output, unsigned char threshold);

/// The threshold for ThresholdBinarize chosen by Otsu's method: the level with
/// the largest between-class variance of the grey histogram (the smallest one
/// among equals), computed in exact integers. 1 for an image without two
/// distinct grey values, or without pixels. A colour image prints a line and
/// gives 1.
unsigned char OtsuThreshold(const CRasterImage &grey);

///@{
/// Binary erosion and dilation with a square mask of maskSize (an even size
/// acts as the odd size below it); size 3 takes the 3x3 routines.
void Erode(const CRasterImage &input, CRasterImage &output, int maskSize, const RegionOfInterest *region = nullptr);
void Dilate(const CRasterImage &input, CRasterImage &output, int maskSize, const RegionOfInterest *region = nullptr);
///@}

}  // namespace ImageProcessor

///@{
/// The 3x3 morphology; its messages name it without the namespace.
void Erode3x3(const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region = nullptr);
void Dilate3x3(const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region = nullptr);
///@}

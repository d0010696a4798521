/*
 * Turns colour pixels into grey, or into 0 and 255 by a threshold, one pixel at a time. The Sse2
 * and Avx2 entries call these loops for the pixels left after their last full vector, so both must
 * round alike or a row's last pixels would differ from the rest.
 */
#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/GreyFormulas.h"

namespace KivoPlugin::Scalar {

namespace {

// A grey equal to the threshold gives 255: at threshold 128, 127 gives 0 and 128 gives 255.
// Threshold 0 turns every byte value to 255.
std::uint8_t AtLeast(int grey, std::uint8_t threshold) { return grey >= threshold ? 255 : 0; }

}  // namespace

void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  // Going upwards lets grey start at rgb: pixel i reads bytes 3 i to 3 i + 2 before byte i is
  // written, and later pixels read only beyond it.
  for (int i = 0; i < count; ++i) grey[i] = QuarterWeightGreyOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = WeightedGreyOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                           std::uint8_t *grey, int count) {
  // A count of 0, left when the vectors took every pixel, reads and writes nothing.
  for (int i = 0; i < count; ++i) grey[i] = QuarterWeightGreyOf(red[i], green[i], blue[i]);
}

void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                            std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = WeightedGreyOf(red[i], green[i], blue[i]);
}

void QuarterGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                         std::uint8_t threshold) {
  // The grey is compared at once and never stored, so output receives only 0 or 255.
  for (int i = 0; i < count; ++i)
    output[i] = AtLeast(QuarterWeightGreyOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), threshold);
}

void WeightedGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                          std::uint8_t threshold) {
  for (int i = 0; i < count; ++i)
    output[i] = AtLeast(WeightedGreyOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), threshold);
}

void QuarterGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                    std::uint8_t *output, int count, std::uint8_t threshold) {
  for (int i = 0; i < count; ++i) output[i] = AtLeast(QuarterWeightGreyOf(red[i], green[i], blue[i]), threshold);
}

void WeightedGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                     std::uint8_t *output, int count, std::uint8_t threshold) {
  // Output may be the red plane itself, as red[i] is read before output[i] is written and not
  // needed again.
  for (int i = 0; i < count; ++i) output[i] = AtLeast(WeightedGreyOf(red[i], green[i], blue[i]), threshold);
}

}  // namespace KivoPlugin::Scalar

#include "kivo/plugin/Kernels.h"
#include "kivo/processing/GreyFormulas.h"

namespace KivoPlugin::Scalar {

void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = QuarterWeightGreyOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = WeightedGreyOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                           std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = QuarterWeightGreyOf(red[i], green[i], blue[i]);
}

void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                            std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = WeightedGreyOf(red[i], green[i], blue[i]);
}

}  // namespace KivoPlugin::Scalar

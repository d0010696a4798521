#include "plugin/Kernels.h"

namespace KivoPlugin::Scalar {

namespace {

// The toolkit's two grey formulas, in integer arithmetic.
std::uint8_t QuarterGrey(int red, int green, int blue) {
  return static_cast<std::uint8_t>((red + 2 * green + blue + 2) >> 2);
}

std::uint8_t WeightedGrey(int red, int green, int blue) {
  return static_cast<std::uint8_t>((9797 * red + 19235 * green + 3736 * blue + 16384) >> 15);
}

}  // namespace

void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = QuarterGrey(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = WeightedGrey(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                           std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = QuarterGrey(red[i], green[i], blue[i]);
}

void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                            std::uint8_t *grey, int count) {
  for (int i = 0; i < count; ++i) grey[i] = WeightedGrey(red[i], green[i], blue[i]);
}

}  // namespace KivoPlugin::Scalar

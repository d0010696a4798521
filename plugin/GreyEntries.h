#pragma once
// The grey entries of a vector set whose loops hand the pixels after the
// last full vector back: each runs the set's FromInterleaved or FromPlanar,
// which return how many pixels they converted, and the scalar kernel on the
// rest (BitsFromInterleaved: a multiple of 64 pixels). Expanded in the
// namespace of a set (GreyConversion_sse2.cpp, GreyConversion_avx2.cpp),
// after its FromInterleaved, FromPlanar, BitsFromInterleaved, AsGrey and
// AtThreshold.

#define KIVO_PLUGIN_GREY_ENTRIES_WITH_SCALAR_TAIL                                                                    \
  void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {                          \
    const int i = FromInterleaved<QuarterGrey>(rgb, grey, count, AsGrey{});                                          \
    Scalar::QuarterGreyFromInterleaved(rgb + 3 * i, grey + i, count - i);                                            \
  }                                                                                                                  \
                                                                                                                     \
  void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {                         \
    const int i = FromInterleaved<WeightedGrey>(rgb, grey, count, AsGrey{});                                         \
    Scalar::WeightedGreyFromInterleaved(rgb + 3 * i, grey + i, count - i);                                           \
  }                                                                                                                  \
                                                                                                                     \
  void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,           \
                             std::uint8_t *grey, int count) {                                                        \
    const int i = FromPlanar<QuarterGrey>(red, green, blue, grey, count, AsGrey{});                                  \
    Scalar::QuarterGreyFromPlanar(red + i, green + i, blue + i, grey + i, count - i);                                \
  }                                                                                                                  \
                                                                                                                     \
  void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,          \
                              std::uint8_t *grey, int count) {                                                       \
    const int i = FromPlanar<WeightedGrey>(red, green, blue, grey, count, AsGrey{});                                 \
    Scalar::WeightedGreyFromPlanar(red + i, green + i, blue + i, grey + i, count - i);                               \
  }                                                                                                                  \
                                                                                                                     \
  void QuarterGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,                 \
                                           std::uint8_t threshold) {                                                 \
    const int i = FromInterleaved<QuarterGrey>(rgb, output, count, AtThreshold(threshold));                          \
    Scalar::QuarterGreyThresholdFromInterleaved(rgb + 3 * i, output + i, count - i, threshold);                      \
  }                                                                                                                  \
                                                                                                                     \
  void WeightedGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,                \
                                            std::uint8_t threshold) {                                                \
    const int i = FromInterleaved<WeightedGrey>(rgb, output, count, AtThreshold(threshold));                         \
    Scalar::WeightedGreyThresholdFromInterleaved(rgb + 3 * i, output + i, count - i, threshold);                     \
  }                                                                                                                  \
                                                                                                                     \
  void QuarterGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,  \
                                      std::uint8_t *output, int count, std::uint8_t threshold) {                     \
    const int i = FromPlanar<QuarterGrey>(red, green, blue, output, count, AtThreshold(threshold));                  \
    Scalar::QuarterGreyThresholdFromPlanar(red + i, green + i, blue + i, output + i, count - i, threshold);          \
  }                                                                                                                  \
                                                                                                                     \
  void WeightedGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue, \
                                       std::uint8_t *output, int count, std::uint8_t threshold) {                    \
    const int i = FromPlanar<WeightedGrey>(red, green, blue, output, count, AtThreshold(threshold));                 \
    Scalar::WeightedGreyThresholdFromPlanar(red + i, green + i, blue + i, output + i, count - i, threshold);         \
  }                                                                                                                  \
                                                                                                                     \
  void QuarterGreyThresholdBitsFromInterleaved(const std::uint8_t *rgb, std::uint64_t *bits, int count,              \
                                               std::uint8_t threshold) {                                             \
    const int i = BitsFromInterleaved<QuarterGrey>(rgb, bits, count, threshold);                                     \
    Scalar::QuarterGreyThresholdBitsFromInterleaved(rgb + 3 * i, bits + i / 64, count - i, threshold);               \
  }                                                                                                                  \
                                                                                                                     \
  void WeightedGreyThresholdBitsFromInterleaved(const std::uint8_t *rgb, std::uint64_t *bits, int count,             \
                                                std::uint8_t threshold) {                                            \
    const int i = BitsFromInterleaved<WeightedGrey>(rgb, bits, count, threshold);                                    \
    Scalar::WeightedGreyThresholdBitsFromInterleaved(rgb + 3 * i, bits + i / 64, count - i, threshold);              \
  }

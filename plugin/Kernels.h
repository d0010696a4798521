#pragma once
// The plug-in's pixel kernels, one set per instruction set. Every set computes
// exactly what the scalar set computes; the vector sets hand the end of each
// row, where a full vector no longer fits, to the scalar kernels.
//
// Buffers are plain byte arrays; a count is a number of pixels (>= 0).

#include <cstdint>

namespace KivoPlugin {

// Output byte i = 255 when input byte i >= threshold, else 0. The output may
// be the input itself.
using ThresholdKernel = void (*)(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold);

// Grey from interleaved red-green-blue triples. The output may start at the
// input's first byte (each pixel is read before the bytes in front of it are
// written).
using GreyFromInterleavedKernel = void (*)(const std::uint8_t *rgb, std::uint8_t *grey, int count);

// Grey from three planes. The output may start at the red plane's first byte.
using GreyFromPlanarKernel = void (*)(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                      std::uint8_t *grey, int count);

// Grey from colour and thresholded in one pass, no grey row written: output
// byte i = 255 when the grey of pixel i >= threshold, else 0. The output may
// start where the grey kernels' output may.
using GreyThresholdFromInterleavedKernel = void (*)(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                                    std::uint8_t threshold);
using GreyThresholdFromPlanarKernel = void (*)(const std::uint8_t *red, const std::uint8_t *green,
                                               const std::uint8_t *blue, std::uint8_t *output, int count,
                                               std::uint8_t threshold);

// One output row of the 3x3 morphology from the three input rows around it,
// width >= 3; the output row overlaps none of them.
//  erosion:  out[0] = out[width-1] = 0; out[x] = 255 when the nine bytes of
//            columns x-1..x+1 of the three rows are all nonzero, else 0.
//  dilation: out[x] = 255 when a byte of columns max(1,x-1)..min(width-2,x+1)
//            of the three rows is nonzero, else 0 (the first and last
//            column are never sources).
// scratch holds at least width + kMorphologyScratchExtra bytes that the
// kernel may overwrite.
using MorphologyRowKernel = void (*)(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below,
                                     std::uint8_t *out, int width, std::uint8_t *scratch);
inline constexpr int kMorphologyScratchExtra = 2;

// Binary rows as bits, pixel x in bit x % 64 of word x / 64, so that the
// 3x3 morphology works on 64 pixels at a time.
//  pack:   bit x set when byte x >= 128 (for 0/255 rows: when it is set);
//          the last word's bits from count on are 0.
//  unpack: byte x = 255 when bit x is set, else 0.
using PackBitsKernel = void (*)(const std::uint8_t *bytes, std::uint64_t *bits, int count);
using UnpackBitsKernel = void (*)(const std::uint64_t *bits, std::uint8_t *bytes, int count);
// Grey from interleaved colour, thresholded and packed in one pass: bit x
// set when the grey of pixel x >= threshold, in PackBitsKernel's layout.
using GreyThresholdBitsKernel = void (*)(const std::uint8_t *rgb, std::uint64_t *bits, int count,
                                         std::uint8_t threshold);
// The 3x3 morphology of one row of bits from the rows above and below it,
// words words each, none of them overlapping out; the bits before the first
// word and after the last count as 0.
//  erosion:  bit x of out set when the nine bits of columns x-1..x+1 of the
//            three rows are all set;
//  dilation: bit x of out set when one of them is.
using BitMorphologyKernel = void (*)(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below,
                                     std::uint64_t *out, int words);

struct KernelSet {
  ThresholdKernel threshold;
  GreyFromInterleavedKernel quarterGreyFromInterleaved;
  GreyFromInterleavedKernel weightedGreyFromInterleaved;
  GreyFromPlanarKernel quarterGreyFromPlanar;
  GreyFromPlanarKernel weightedGreyFromPlanar;
  MorphologyRowKernel erodeRow;
  MorphologyRowKernel dilateRow;
  GreyThresholdFromInterleavedKernel quarterGreyThresholdFromInterleaved;
  GreyThresholdFromInterleavedKernel weightedGreyThresholdFromInterleaved;
  GreyThresholdFromPlanarKernel quarterGreyThresholdFromPlanar;
  GreyThresholdFromPlanarKernel weightedGreyThresholdFromPlanar;
  PackBitsKernel packBits;
  UnpackBitsKernel unpackBits;
  BitMorphologyKernel erodeBits;
  BitMorphologyKernel dilateBits;
  GreyThresholdBitsKernel quarterGreyThresholdBitsFromInterleaved;
  GreyThresholdBitsKernel weightedGreyThresholdBitsFromInterleaved;
};

// A set's table, defined in the namespace of its kernels (Kernels_*.cpp).
#define KIVO_PLUGIN_KERNEL_SET                                         \
  const KernelSet kKernels = {Threshold,                               \
                              QuarterGreyFromInterleaved,              \
                              WeightedGreyFromInterleaved,             \
                              QuarterGreyFromPlanar,                   \
                              WeightedGreyFromPlanar,                  \
                              ErodeRow,                                \
                              DilateRow,                               \
                              QuarterGreyThresholdFromInterleaved,     \
                              WeightedGreyThresholdFromInterleaved,    \
                              QuarterGreyThresholdFromPlanar,          \
                              WeightedGreyThresholdFromPlanar,         \
                              PackBits,                                \
                              UnpackBits,                              \
                              ErodeBits,                               \
                              DilateBits,                              \
                              QuarterGreyThresholdBitsFromInterleaved, \
                              WeightedGreyThresholdBitsFromInterleaved}

namespace Scalar {
void Threshold(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold);
void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count);
void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count);
void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                           std::uint8_t *grey, int count);
void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                            std::uint8_t *grey, int count);
void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
              int width, std::uint8_t *scratch);
void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
               int width, std::uint8_t *scratch);
void QuarterGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                         std::uint8_t threshold);
void WeightedGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                          std::uint8_t threshold);
void QuarterGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                    std::uint8_t *output, int count, std::uint8_t threshold);
void WeightedGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                     std::uint8_t *output, int count, std::uint8_t threshold);
// The two passes of the vector morphology kernels, for the row ends that a
// full vector no longer covers: first each column of the three rows is
// combined, then each pixel with its left and right neighbour.
//  columns[x] = the smallest of above[x], row[x], below[x]      (erosion)
//  columns[x] = above[x] | row[x] | below[x]                     (dilation)
//  out[x] = 255 when columns[x-1], columns[x], columns[x+1] are all nonzero
//           (erosion) / one of them is nonzero (dilation), else 0
// each for x in [from, to).
void ColumnMinimum(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *columns,
                   int from, int to);
void ColumnUnion(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *columns,
                 int from, int to);
void AllThreeSet(const std::uint8_t *columns, std::uint8_t *out, int from, int to);
void AnyOfThreeSet(const std::uint8_t *columns, std::uint8_t *out, int from, int to);
void PackBits(const std::uint8_t *bytes, std::uint64_t *bits, int count);
void UnpackBits(const std::uint64_t *bits, std::uint8_t *bytes, int count);
void ErodeBits(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
               int words);
void DilateBits(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
                int words);
void QuarterGreyThresholdBitsFromInterleaved(const std::uint8_t *rgb, std::uint64_t *bits, int count,
                                             std::uint8_t threshold);
void WeightedGreyThresholdBitsFromInterleaved(const std::uint8_t *rgb, std::uint64_t *bits, int count,
                                              std::uint8_t threshold);
extern const KernelSet kKernels;
}  // namespace Scalar

#if defined(KIVO_PLUGIN_X86)
// The vector sets, each in files of its own built for its instruction set.
#define KIVO_PLUGIN_VECTOR_KERNELS                                                                                   \
  void Threshold(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold);                \
  void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count);                           \
  void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count);                          \
  void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,           \
                             std::uint8_t *grey, int count);                                                         \
  void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,          \
                              std::uint8_t *grey, int count);                                                        \
  void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,    \
                int width, std::uint8_t *scratch);                                                                   \
  void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,   \
                 int width, std::uint8_t *scratch);                                                                  \
  void QuarterGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,                 \
                                           std::uint8_t threshold);                                                  \
  void WeightedGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,                \
                                            std::uint8_t threshold);                                                 \
  void QuarterGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,  \
                                      std::uint8_t *output, int count, std::uint8_t threshold);                      \
  void WeightedGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue, \
                                       std::uint8_t *output, int count, std::uint8_t threshold);                     \
  extern const KernelSet kKernels;

namespace Sse2 {
KIVO_PLUGIN_VECTOR_KERNELS
}  // namespace Sse2

namespace Avx2 {
KIVO_PLUGIN_VECTOR_KERNELS
}  // namespace Avx2

// AVX-512 with byte and word instructions and the byte permutes (VBMI).
namespace Avx512 {
KIVO_PLUGIN_VECTOR_KERNELS
}  // namespace Avx512

#undef KIVO_PLUGIN_VECTOR_KERNELS

// The bit rows' kernels (BitRows_<set>.cpp, and GreyConversion_<set>.cpp for
// the grey ones): packing, unpacking and the grey in SSE2 and AVX2, the
// morphology in AVX2; the SSE2 set runs the scalar morphology
// and the AVX-512 set the AVX2 kernels.
#define KIVO_PLUGIN_BIT_KERNELS                                                                          \
  void PackBits(const std::uint8_t *bytes, std::uint64_t *bits, int count);                              \
  void UnpackBits(const std::uint64_t *bits, std::uint8_t *bytes, int count);                            \
  void QuarterGreyThresholdBitsFromInterleaved(const std::uint8_t *rgb, std::uint64_t *bits, int count,  \
                                               std::uint8_t threshold);                                  \
  void WeightedGreyThresholdBitsFromInterleaved(const std::uint8_t *rgb, std::uint64_t *bits, int count, \
                                                std::uint8_t threshold);

namespace Sse2 {
KIVO_PLUGIN_BIT_KERNELS
using Scalar::DilateBits;
using Scalar::ErodeBits;
}  // namespace Sse2

namespace Avx2 {
KIVO_PLUGIN_BIT_KERNELS
void ErodeBits(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
               int words);
void DilateBits(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
                int words);
}  // namespace Avx2

#undef KIVO_PLUGIN_BIT_KERNELS
#endif

}  // namespace KivoPlugin

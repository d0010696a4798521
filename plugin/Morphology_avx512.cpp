#include <immintrin.h>

#include <cstdint>

#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx512.h"

namespace KivoPlugin::Avx512 {

namespace {

using namespace kivo::avx512;

// Byte permutes over two vectors (index 0..63 the first, 64..127 the
// second) that shift in a neighbour: byte i of the result is byte i-1 of
// current, byte 0 the last of previous; or byte i+1 of current, byte 63 the
// first of next.
struct NeighbourTables {
  alignas(64) unsigned char fromLeft[kLanes];
  alignas(64) unsigned char fromRight[kLanes];
};

constexpr NeighbourTables MakeNeighbourTables() {
  NeighbourTables tables{};
  for (int i = 0; i < kLanes; ++i) {
    tables.fromLeft[i] = static_cast<unsigned char>(i == 0 ? 2 * kLanes - 1 : i - 1);
    tables.fromRight[i] = static_cast<unsigned char>(i == kLanes - 1 ? kLanes : i + 1);
  }
  return tables;
}

constexpr NeighbourTables kNeighbourTables = MakeNeighbourTables();

// The bytes of the vector from column x on (x may be negative) that lie in
// the row.
__mmask64 InsideRow(int x, int width) { return FirstBytes(width - x) & ~FirstBytes(-x); }

// The columns of that vector that are combined: those in the row, and for
// the dilation neither its first nor its last column, which are never
// sources.
template <bool kErosion>
__mmask64 SourceColumns(int x, int width) {
  __mmask64 columns = InsideRow(x, width);
  if constexpr (!kErosion) {
    if (x <= 0 && -x < kLanes) columns &= ~(__mmask64{1} << -x);
    const int last = width - 1 - x;
    if (last >= 0 && last < kLanes) columns &= ~(__mmask64{1} << last);
  }
  return columns;
}

// at + x for an x that may lie before the row: only masked loads and stores
// go there, and they touch no byte outside the row.
template <typename Byte>
Byte *Offset(Byte *at, int x) {
  return reinterpret_cast<Byte *>(reinterpret_cast<std::uintptr_t>(at) + static_cast<std::intptr_t>(x));
}

// Each column of the three rows combined, one byte per column; zero for
// the columns that are not sources. Masked-out bytes are never read.
// Always inline: left to itself the compiler keeps the dilation's copy out
// of line, a call for every 64 pixels, which costs more than the wider
// vectors gain.
template <bool kErosion>
[[gnu::always_inline]] inline __m512i Columns(const std::uint8_t *above, const std::uint8_t *row,
                                              const std::uint8_t *below, int x, int width) {
  // Plain loads for a vector inside the row that holds neither end column
  // (nearly all of them): they stream from memory faster than masked ones.
  if (x > 0 && x + kLanes < width)
    return Combine<kErosion>(Combine<kErosion>(_mm512_loadu_si512(above + x), _mm512_loadu_si512(row + x)),
                             _mm512_loadu_si512(below + x));
  const __mmask64 sources = SourceColumns<kErosion>(x, width);
  return Combine<kErosion>(Combine<kErosion>(_mm512_maskz_loadu_epi8(sources, Offset(above, x)),
                                             _mm512_maskz_loadu_epi8(sources, Offset(row, x))),
                           _mm512_maskz_loadu_epi8(sources, Offset(below, x)));
}

// One pass over the row, a vector at a time, each combined with its left
// and right neighbours from the vectors before and after it. The vectors
// start where the middle row's loads fall on 64-byte boundaries (a load
// across two cache lines costs two), so the first one may begin before the
// row. Outside the row the columns are zero, which makes the erosion's
// first and last pixel 0; the first and last vector store only the row's
// bytes.
template <bool kErosion>
void MorphologyRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
                   int width) {
  const __m512i fromLeft = _mm512_load_si512(kNeighbourTables.fromLeft);
  const __m512i fromRight = _mm512_load_si512(kNeighbourTables.fromRight);
  const int first = -static_cast<int>(reinterpret_cast<std::uintptr_t>(row) % kLanes);
  __m512i previous = _mm512_setzero_si512();
  __m512i current = Columns<kErosion>(above, row, below, first, width);
  for (int x = first; x < width; x += kLanes) {
    const __m512i next =
        x + kLanes < width ? Columns<kErosion>(above, row, below, x + kLanes, width) : _mm512_setzero_si512();
    const __m512i left = _mm512_permutex2var_epi8(current, fromLeft, previous);
    const __m512i right = _mm512_permutex2var_epi8(current, fromRight, next);
    const __m512i block = Combine<kErosion>(Combine<kErosion>(left, current), right);
    const __m512i set = _mm512_movm_epi8(_mm512_test_epi8_mask(block, block));
    if (x >= 0 && x + kLanes <= width)
      _mm512_storeu_si512(out + x, set);
    else
      _mm512_mask_storeu_epi8(Offset(out, x), InsideRow(x, width), set);
    previous = current;
    current = next;
  }
}

}  // namespace

void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
              int width, std::uint8_t *) {
  MorphologyRow<true>(above, row, below, out, width);
}

void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
               int width, std::uint8_t *) {
  MorphologyRow<false>(above, row, below, out, width);
}

}  // namespace KivoPlugin::Avx512

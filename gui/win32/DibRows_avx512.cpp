// The AVX-512 twin of the scalar row kernel, for processors with VBMI's
// byte permutes: one permute places any of 128 bytes anywhere in a 64-byte
// vector, so each 64 bytes of output take one or two loads, one permute and
// one store. A colour store reads the 66 bytes its triples lie in (from
// where its first triple starts) as two windows two bytes apart; colour
// repeats every 192 bytes (three stores), grey every 64 pixels. The caller
// chooses it only when the processor has AVX-512 VBMI. The pixels after the
// last whole period take the AVX2 kernel.

#include "kivo/gui/win32/DibPixels.h"

#if defined(__i386__) || defined(__x86_64__)

#include "kivo/processing/detail/Vectors_avx512.h"

namespace kivo::detail {

namespace {

using kivo::avx512::Load;
using kivo::avx512::Store;

struct Indices {
  unsigned char at[64];
};

// Store k of a colour period: output byte n = 64k + t is byte 2 - n % 3 of
// triple n / 3, counted from the window's start s0 (the start of the triple
// that the store begins in); bytes past the first window come from the
// second one, two bytes on (indices from 64).
constexpr Indices ColourIndices(int k) {
  Indices indices{};
  const int start = 64 * k - 64 * k % 3;
  for (int t = 0; t < 64; ++t) {
    const int n = 64 * k + t;
    const int s = 3 * (n / 3) + 2 - n % 3 - start;
    indices.at[t] = static_cast<unsigned char>(s < 64 ? s : 64 + s - 2);
  }
  return indices;
}

// Store k of a grey period: output byte 64k + t is grey byte (64k + t) / 3.
constexpr Indices GreyIndices(int k) {
  Indices indices{};
  for (int t = 0; t < 64; ++t) indices.at[t] = static_cast<unsigned char>((64 * k + t) / 3);
  return indices;
}

constexpr Indices kColour[3] = {ColourIndices(0), ColourIndices(1), ColourIndices(2)};
constexpr Indices kGrey[3] = {GreyIndices(0), GreyIndices(1), GreyIndices(2)};

// (The two-table permute with the same vector twice: GCC 12's one-table
// permute warns of an uninitialized operand inside its header.)
std::size_t GreyRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  const __m512i first = Load(kGrey[0].at), second = Load(kGrey[1].at), third = Load(kGrey[2].at);
  std::size_t x = 0;
  for (; x + 64 <= width; x += 64) {
    const __m512i grey = Load(source + x);
    unsigned char *out = target + 3 * x;
    Store(out, _mm512_permutex2var_epi8(grey, first, grey));
    Store(out + 64, _mm512_permutex2var_epi8(grey, second, grey));
    Store(out + 128, _mm512_permutex2var_epi8(grey, third, grey));
  }
  return x;
}

// The windows of store k start at 0, 63 and 126; the last one ends at the
// period's 192nd byte, so a period reads nothing past the row.
std::size_t ColourRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  const __m512i first = Load(kColour[0].at), second = Load(kColour[1].at), third = Load(kColour[2].at);
  const std::size_t bytes = 3 * width;
  std::size_t i = 0;
  for (; i + 192 <= bytes; i += 192) {
    const unsigned char *in = source + i;
    Store(target + i, _mm512_permutex2var_epi8(Load(in), first, Load(in + 2)));
    Store(target + i + 64, _mm512_permutex2var_epi8(Load(in + 63), second, Load(in + 65)));
    Store(target + i + 128, _mm512_permutex2var_epi8(Load(in + 126), third, Load(in + 128)));
  }
  return i / 3;
}

}  // namespace

void ConvertDibRowAvx512(const unsigned char *source, unsigned char *target, std::size_t width, bool grey) {
  const std::size_t done = grey ? GreyRow(source, target, width) : ColourRow(source, target, width);
  ConvertRestOfDibRow(source, target, width, grey, done, ConvertDibRowAvx2);
}

}  // namespace kivo::detail

#endif

#pragma once
// The readers behind OpenRowSource, one per format, and what they share.
// Each takes over the byte source, checks the header and the claimed size
// before it allocates anything, and returns null with failure set when it
// cannot read the file.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kivo/codecs/RowStreams.h"
#include "kivo/codecs/detail/ByteSource.h"

namespace kivo::detail {

using ByteSourcePointer = std::unique_ptr<CByteSource>;

std::unique_ptr<CRowSource> OpenBmpSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure);
std::unique_ptr<CRowSource> OpenPnmSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure);
std::unique_ptr<CRowSource> OpenPngSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure);
std::unique_ptr<CRowSource> OpenJpegSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure);
std::unique_ptr<CRowSource> OpenTiffSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure);

// Makes a reader of class Source (constructed from the bytes, with an Open
// that returns the reason of a refusal) and opens it.
template <class Source>
std::unique_ptr<CRowSource> OpenReader(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  auto source = std::make_unique<Source>(std::move(bytes));
  failure = source->Open(options);
  if (!failure.empty()) return nullptr;
  return source;
}

// Why a picture of that size is refused (a side of 0 or below, more pixels
// than the limit); empty when it is accepted.
std::string SizeRefusal(std::int64_t width, std::int64_t height, const ReadOptions &options);

// SizeRefusal without a memory budget. With one: a picture decoded whole
// (bytesPerPixel each) must pass SizeRefusal and fit in the budget; any
// other must have rows (bytesPerPixel each) that fit in it many times over.
std::string StreamRefusal(std::int64_t width, std::int64_t height, const ReadOptions &options, bool whole,
                          std::int64_t bytesPerPixel);
// A byte count in megabytes, rounded up ("3 MB"), for messages.
std::string Megabytes(std::int64_t bytes);
// The allocation limit given to libjpeg and libtiff: the budget, or 8 bytes
// a pixel of the pixel limit.
std::int64_t DecoderMemoryLimit(const ReadOptions &options);

// Dots per inch from dots per metre, to a hundredth.
double DotsPerInchOfPerMetre(double perMetre);
double DotsPerInchOfPerCentimetre(double perCentimetre);

// A colour table: red, green, blue per entry.
struct Palette {
  std::array<std::array<unsigned char, 3>, 256> colours{};
  int count = 0;
  // True when every entry is a grey (red, green and blue equal): such a
  // table gives a grey image.
  bool IsGrey() const;
  // Writes the entry of each index of a row; an index beyond the table is black.
  void Apply(const unsigned char *indices, int width, bool grey, unsigned char *row) const;
};

// Unpacks samples of 1, 2 or 4 bits, most significant first, into one byte
// each (the raw values, not scaled).
void UnpackSamples(const unsigned char *packed, int bits, int count, unsigned char *samples);
// Scales a sample of 0..maximum to 0..255, rounding to nearest.
inline unsigned char ScaleToByte(std::uint32_t value, std::uint32_t maximum) {
  if (value >= maximum) return 255;
  return static_cast<unsigned char>((value * 255u + maximum / 2) / maximum);
}

}  // namespace kivo::detail

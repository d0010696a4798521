#include "kivo/codecs/Writers.h"

CFileSink::CFileSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options)
    : file(path), layout(layout), options(options) {
  if (!file.IsGood()) failure = file.Failure();
}

bool CFileSink::Fail(const std::string &reason) {
  if (failure.empty()) failure = reason;
  return false;
}

bool CFileSink::WriteRow(const unsigned char *row) {
  if (!failure.empty()) return false;
  if (rowsTaken >= layout.height) return Fail("more rows than the image has");
  if (layout.binary) {
    for (int x = 0; x < layout.width; ++x) {
      if (row[x] != 0 && row[x] != 255) return Fail("not a binary image (a pixel is neither 0 nor 255)");
    }
  }
  ++rowsTaken;
  if (!Encode(row)) return Fail(file.IsGood() ? "cannot encode the image" : file.Failure());
  if (!file.IsGood()) return Fail(file.Failure());
  return true;
}

bool CFileSink::Finish() {
  if (!failure.empty()) return false;
  if (rowsTaken != layout.height) return Fail("fewer rows than the image has");
  if (!Close()) return Fail(file.IsGood() ? "cannot complete the file" : file.Failure());
  if (!file.Commit(options.existing == ExistingTarget::eReplace)) return Fail(file.Failure());
  return true;
}

void PackBinaryRow(const unsigned char *row, int width, bool setIsBlack, unsigned char *packed) {
  for (int byte = 0; byte < (width + 7) / 8; ++byte) {
    unsigned bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const int x = 8 * byte + bit;
      const bool set = x < width && ((row[x] == 0) == setIsBlack);
      bits = (bits << 1) | (set ? 1u : 0u);
    }
    packed[byte] = static_cast<unsigned char>(bits);
  }
}

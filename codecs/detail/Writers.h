#pragma once
// The writers behind OpenRowSink. Each is opened once OpenRowSink has
// checked that the format takes the rows (a type it writes, bits 1 only for
// binary grey rows), writes to an atomic file, and refuses a row of a
// binary stream that holds a byte other than 0 or 255.

#include <memory>
#include <string>
#include <vector>

#include "kivo/codecs/RowStreams.h"
#include "kivo/image/detail/AtomicFile.h"

namespace kivo::detail {

// What every writer shares: the atomic file, the count of rows taken and
// the check of binary rows.
class CFileSink : public CRowSink {
 public:
  CFileSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options);
  bool WriteRow(const unsigned char *row) override;
  bool Finish() override;

 protected:
  // Writes one checked row to the file.
  virtual bool Encode(const unsigned char *row) = 0;
  // Writes what follows the last row; the file is then committed.
  virtual bool Close() { return true; }
  bool Fail(const std::string &reason);
  int RowBytes() const { return layout.type == eGray8 ? layout.width : 3 * layout.width; }

  CAtomicFile file;
  SinkLayout layout;
  WriteOptions options;
  int rowsTaken = 0;
};

// Whether every byte of the row is 0 or 255.
bool IsBinaryRow(const unsigned char *row, int width);

// 1-bit rows, 8 pixels a byte, the first in the most significant bit. With
// setIsBlack a pixel 0 gives bit 1 (PBM, TIFF WhiteIsZero), else bit 0 (PNG).
void PackBinaryRow(const unsigned char *row, int width, bool setIsBlack, unsigned char *packed);

std::unique_ptr<CFileSink> OpenPnmSink(const std::string &path, const SinkLayout &layout, CodecFormat format,
                                       const WriteOptions &options);
std::unique_ptr<CFileSink> OpenBmpSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options);
std::unique_ptr<CFileSink> OpenPngSink(const std::string &path, const SinkLayout &layout, int bits,
                                       const WriteOptions &options);
std::unique_ptr<CFileSink> OpenTiffSink(const std::string &path, const SinkLayout &layout, int bits,
                                        const WriteOptions &options);
// The layer's own TIFF writer (G4, LZW, Deflate or uncompressed; no
// predictor), which OpenTiffSink is where libtiff is missing.
std::unique_ptr<CFileSink> OpenOwnTiffSink(const std::string &path, const SinkLayout &layout, int bits,
                                           const WriteOptions &options);

}  // namespace kivo::detail

#pragma once
/// \file
/// The codecs as row streams: a reader hands out the rows of a picture from
/// the top down, a writer takes them in the same order. Whole images
/// (ImageCodecs.h) are read and written through them; a pipeline that works
/// on bands of rows uses them directly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kivo/image/RasterImage.h"
#include "kivo/image/SaveToFile.h"

/// The file formats the codecs know; eAuto lets the signature or the name's
/// ending decide.
enum class CodecFormat { eAuto, eBmp, ePnm, ePgm, ePpm, ePbm, ePng, eJpeg, eTiff };

/// The name of a format ("BMP", "PNG", ...).
const char *NameOf(CodecFormat format);
/// The writable format of a file name's ending, any case: .bmp, .pgm, .ppm,
/// .pbm, .png, .tif, .tiff; eAuto when there is none.
CodecFormat WritableFormatOfName(const std::string &fileName);
/// Whether this build reads the format.
bool CanReadFormat(CodecFormat format);
/// Whether this build writes the format (JPEG is never written).
bool CanWriteFormat(CodecFormat format);
/// Whether this build's reader of the format hands out rows without decoding
/// the whole picture first (for files that allow it: see memoryBudget). The
/// Windows builds' imaging component decodes PNG, JPEG and TIFF whole.
bool ReadsRowByRow(CodecFormat format);

/// Scan resolution in dots per inch; 0 where the file says nothing.
struct ScanResolution {
  double x = 0;  ///< across
  double y = 0;  ///< down
};

/// What a file says besides its pixels.
struct ImageMetadata {
  ScanResolution resolution;  ///< the file's scan resolution
  int pageCount = 1;          ///< pages of a multi-page TIFF, 1 for other files
  /// The file's orientation tag (JPEG Exif, TIFF Orientation): 1 for none or
  /// rows shown as stored, 2..8 mirrored, turned or transposed (see
  /// ReadOptions::autoOrient).
  int orientation = 1;
};

/// How a file is read.
struct ReadOptions {
  /// Largest width * height a file may claim; checked before any allocation.
  std::int64_t maxPixels = std::int64_t{1} << 30;
  /// JPEG: refuse a file for any warning, also those that every peer ignores.
  bool strict = false;
  /// TIFF: the page to read, counted from 0.
  int page = 0;
  /// eAuto: the reader is chosen by the file's signature.
  CodecFormat format = CodecFormat::eAuto;
  /// Above 0, a streamed read: the bytes a reader may hold at once. The
  /// pixel limit then guards only pictures decoded whole before their first
  /// row (interlaced PNG, progressive or multi-scan JPEG, TIFF pages that
  /// libtiff converts whole), which must also fit in the budget, as must a
  /// TIFF strip; a picture read row by row may have any number of pixels.
  std::int64_t memoryBudget = 0;
  /// Hand out the picture as its orientation tag says it is shown (as image
  /// viewers do): orientation 2 mirrors each row; 3 to 8 flip, turn or
  /// transpose it, which needs the whole picture (within memoryBudget when
  /// there is one). False: the rows as stored.
  bool autoOrient = true;
};

/// The compression of a written TIFF; eDefault: G4 for 1-bit files, LZW
/// otherwise.
enum class TiffCompression { eDefault, eNone, eLzw, eDeflate, eG4 };

/// How a file is written.
struct WriteOptions {
  /// eAuto: the format of the file name's ending.
  CodecFormat format = CodecFormat::eAuto;
  /// Bits per sample: 0 for the format's default (1 for PBM, 1 for a binary
  /// image in TIFF, 8 otherwise), 1 for a packed binary file, 8.
  int bits = 0;
  /// TIFF: G4 for 1-bit files, LZW otherwise, by default.
  TiffCompression tiffCompression = TiffCompression::eDefault;
  ScanResolution resolution;                           ///< written where the format has room for it
  ExistingTarget existing = ExistingTarget::eReplace;  ///< what happens to a file already at the name
};

/// The picture a stream carries: eGray8 rows of width bytes or
/// eRGB24Interleaved rows of 3 * width bytes.
struct RowLayout {
  int width = 0;              ///< pixels per row
  int height = 0;             ///< rows
  ImageType type = eGray8;    ///< eGray8 or eRGB24Interleaved
  ScanResolution resolution;  ///< the file's scan resolution
  int pageCount = 1;          ///< pages of a multi-page TIFF, 1 for other files
  int orientation = 1;        ///< the file's orientation tag, as in ImageMetadata
};

/// A reader: the rows of one picture, top first.
class CRowSource {
 public:
  virtual ~CRowSource() = default;
  /// The picture's size, type and metadata, known once the header is read.
  const RowLayout &Layout() const { return layout; }
  /// Fills row with the next row of the picture; false with Failure() set
  /// when the file cannot give it.
  virtual bool ReadRow(unsigned char *row) = 0;
  /// Why the last call failed; empty while none has.
  const std::string &Failure() const { return failure; }

 protected:
  RowLayout layout;     ///< set by the reader from the file's header
  std::string failure;  ///< set by the reader when a row cannot be given
};

/// A writer: takes the rows of one picture, top first, and completes the
/// file atomically.
class CRowSink {
 public:
  virtual ~CRowSink() = default;
  /// Takes the next row, top first; false with Failure() set once anything
  /// has failed.
  virtual bool WriteRow(const unsigned char *row) = 0;
  /// Completes the file after the last row and moves it to its name.
  virtual bool Finish() = 0;
  /// Why the last call failed; empty while none has.
  const std::string &Failure() const { return failure; }

 protected:
  std::string failure;  ///< set by the writer when anything fails
};

/// Opens a reader on a file or on bytes in memory (which must outlive it).
/// Null with failure set when the file is missing, of an unknown format, or
/// its header is damaged or claims more than options.maxPixels.
std::unique_ptr<CRowSource> OpenRowSource(const std::string &path, const ReadOptions &options, std::string &failure);
/// The same on bytes in memory (a whole file), which must outlive the reader.
std::unique_ptr<CRowSource> OpenRowSource(const unsigned char *bytes, std::size_t size, const ReadOptions &options,
                                          std::string &failure);

/// What a writer is given: the layout of the rows, and whether every byte
/// will be 0 or 255 (which 1-bit formats need; such a sink refuses any other
/// byte).
struct SinkLayout {
  int width = 0;            ///< pixels per row
  int height = 0;           ///< rows
  ImageType type = eGray8;  ///< eGray8 or eRGB24Interleaved
  bool binary = false;      ///< every byte will be 0 or 255
};

/// Opens a writer for path. Null with failure set when the format is unknown
/// or does not take such rows (a colour image as PGM, a non-binary one in
/// 1 bit).
std::unique_ptr<CRowSink> OpenRowSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options,
                                      std::string &failure);

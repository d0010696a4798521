#pragma once
/// \file
/// Reading and writing image files of every common format into and out of the
/// toolkit's record. The reader is chosen by the file's signature, the writer
/// by the name's ending or an explicit format. Nothing is printed: every
/// failure comes back as a line of text, empty on success.
///
/// Read: BMP (colour tables applied), PBM/PGM/PPM (P1-P6, ASCII and binary,
/// maximum values up to 65535), PNG, JPEG, TIFF (CanReadFormat,
/// CanWriteFormat tell what a build has). Grey files give eGray8 images, every
/// other file eRGB24Interleaved; samples of more than 8 bits are scaled as
/// round(v * 255 / maximum).
/// Write: PGM, PPM, PBM, BMP, PNG (8-bit grey, 1-bit, colour) and TIFF.
/// A binary image (every byte 0 or 255) asked for in a 1-bit format is packed
/// with the toolkit's 0 as the format's black; any other image is refused.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kivo/codecs/RowStreams.h"
#include "kivo/image/RasterImage.h"

/// Reads the file at path into image, replacing what it held. metadata, when
/// given, receives the file's resolution, page count and orientation tag. Empty on success;
/// otherwise the reason, and image holds no buffer.
std::string ReadImage(const std::string &path, CRasterImage &image, const ReadOptions &options = {},
                      ImageMetadata *metadata = nullptr);
/// The same from bytes in memory (a whole file).
std::string ReadImage(const unsigned char *bytes, std::size_t size, CRasterImage &image,
                      const ReadOptions &options = {}, ImageMetadata *metadata = nullptr);

/// What a file's signature and directories say of it, read without
/// decoding a pixel.
struct ImageProbe {
  CodecFormat format = CodecFormat::eAuto;  ///< by the signature
  int pageCount = 1;                        ///< a TIFF's directories, 1 for other files
  int orientation = 1;                      ///< of the page asked for, as in ImageMetadata
};
/// Probes the file at path: its format, page count and the orientation of
/// page (from 0). Empty on success; otherwise the reason (a missing, empty
/// or unknown file). The page count is what the file's chain of directories
/// holds, so a damaged page is found only when it is read.
std::string ProbeImage(const std::string &path, ImageProbe &probe, int page = 0);

/// Writes image to path atomically (a temporary file moved over the target
/// when complete). Empty on success; otherwise the reason, and nothing is
/// left at path that was not there before.
std::string WriteImage(const CRasterImage &image, const std::string &path, const WriteOptions &options = {});

/// True when every pixel byte of a grey image is 0 or 255.
bool IsBinaryImage(const CRasterImage &image);

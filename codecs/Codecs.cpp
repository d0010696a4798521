// Choosing a reader by the file's signature and a writer by the name's
// ending or the format asked for, and the checks of what a writer takes.

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kivo/codecs/ImageCodecs.h"
#include "kivo/codecs/detail/Orientation.h"
#include "kivo/codecs/detail/Readers.h"
#include "kivo/codecs/detail/TiffDirectories.h"
#include "kivo/codecs/detail/Writers.h"

using namespace kivo::detail;

namespace {

// Looks at no more than the first 8 bytes and then rewinds, so that the chosen reader starts at
// the beginning. Each test checks how many bytes were read, so a very short file cannot match by
// its zero filling.
CodecFormat FormatOfSignature(CByteSource &bytes) {
  unsigned char s[8] = {};
  const std::size_t got = bytes.Read(s, sizeof s);
  bytes.Seek(0);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got == 8 && std::memcmp(s, kPng, 8) == 0) return CodecFormat::ePng;
  if (got >= 3 && s[0] == 0xFF && s[1] == 0xD8 && s[2] == 0xFF) return CodecFormat::eJpeg;
  // The byte order mark, II or MM, also decides which way round the version number is stored: 42
  // for classic TIFF, 43 for BigTIFF.
  if (got >= 4 && ((s[0] == 'I' && s[1] == 'I' && (s[2] == 42 || s[2] == 43) && s[3] == 0) ||
                   (s[0] == 'M' && s[1] == 'M' && s[2] == 0 && (s[3] == 42 || s[3] == 43)))) {
    return CodecFormat::eTiff;
  }
  if (got >= 2 && s[0] == 'B' && s[1] == 'M') return CodecFormat::eBmp;
  // Only P1 to P6 count as PNM; a file starting with P7 is reported as unknown.
  if (got >= 2 && s[0] == 'P' && s[1] >= '1' && s[1] <= '6') return CodecFormat::ePnm;
  return CodecFormat::eAuto;
}

// More pages than a TIFF's page numbers can count are not looked for.
constexpr int kMaxPages = 65535;

// The format to read the bytes as; eAuto with failure set when none.
CodecFormat FormatToRead(CByteSource &bytes, CodecFormat asked, std::string &failure) {
  // A negative size comes from a file whose length could not be determined, so it gets a message
  // of its own, apart from the empty file.
  if (bytes.Size() <= 0) {
    failure = bytes.Size() == 0 ? "empty file" : "file too large to be read by this build";
    return CodecFormat::eAuto;
  }
  CodecFormat format = asked;
  // The signature is consulted only when no format was asked for. A format given by the caller is
  // taken as it is, and a mismatch is left for that format's reader to find.
  if (format == CodecFormat::eAuto) format = FormatOfSignature(bytes);
  // PGM, PPM and PBM are told apart for writing; for reading, one PNM reader takes them all.
  if (format == CodecFormat::ePgm || format == CodecFormat::ePpm || format == CodecFormat::ePbm) {
    format = CodecFormat::ePnm;
  }
  if (format == CodecFormat::eAuto) {
    failure = "unknown image format (not BMP, PNM, PNG, JPEG or TIFF)";
  } else if (!CanReadFormat(format)) {
    failure = std::string(NameOf(format)) + " files are not read by this build";
    return CodecFormat::eAuto;
  }
  return format;
}

// Orientation 1 means the rows are stored upright, and it stands for formats other than JPEG and
// TIFF. The lookup may move the position, hence the return to 0 before a reader takes over.
int StoredOrientation(CByteSource &bytes, CodecFormat format, int page) {
  int orientation = 1;
  if (format == CodecFormat::eJpeg) orientation = JpegOrientation(bytes);
  if (format == CodecFormat::eTiff) orientation = TiffOrientation(bytes, page);
  bytes.Seek(0);
  return orientation;
}

std::unique_ptr<CRowSource> OpenFormat(ByteSourcePointer bytes, CodecFormat format, const ReadOptions &options,
                                       std::string &failure) {
  switch (format) {
    case CodecFormat::eBmp:
      return OpenBmpSource(std::move(bytes), options, failure);
    case CodecFormat::ePnm:
      return OpenPnmSource(std::move(bytes), options, failure);
    case CodecFormat::ePng:
      return OpenPngSource(std::move(bytes), options, failure);
    case CodecFormat::eJpeg:
      return OpenJpegSource(std::move(bytes), options, failure);
    case CodecFormat::eTiff:
      return OpenTiffSource(std::move(bytes), options, failure);
    // OpenSource does not get here: FormatToRead has already turned the three PNM variants into
    // ePnm and stopped at eAuto.
    default:
      return nullptr;
  }
}

std::unique_ptr<CRowSource> OpenSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  const CodecFormat format = FormatToRead(*bytes, options.format, failure);
  if (format == CodecFormat::eAuto) return nullptr;
  // Must come before OpenFormat, which takes the bytes away: after the move there is nothing left
  // here to look the orientation up in.
  const int orientation = StoredOrientation(*bytes, format, options.page);
  std::unique_ptr<CRowSource> source = OpenFormat(std::move(bytes), format, options, failure);
  if (source == nullptr) return nullptr;
  return OrientRows(std::move(source), orientation, options.autoOrient, options, failure);
}

// The bits a format writes for these rows, or the reason it cannot.
std::string ChooseBits(CodecFormat format, const SinkLayout &layout, int asked, int &bits) {
  // These formats can hold 1 bit per sample. The checks below run from the request alone to the
  // request together with the rows, and bits may already be set when a later one refuses.
  const bool oneBitFormat = format == CodecFormat::ePbm || format == CodecFormat::ePng || format == CodecFormat::eTiff;
  if (asked != 0 && asked != 1 && asked != 8) return "bits per sample must be 1 or 8";
  if (format == CodecFormat::ePbm && asked == 8) return "PBM files have 1 bit per pixel";
  if (asked == 1 && !oneBitFormat) return std::string(NameOf(format)) + " files are written with 8 bits per sample";
  bits = asked != 0 ? asked : 8;
  // Without a request, binary rows become 1-bit in a TIFF but stay 8-bit in a PNG, which has to be
  // asked for 1 bit. PBM has no other choice than 1.
  if (asked == 0 && (format == CodecFormat::ePbm || (format == CodecFormat::eTiff && layout.binary))) bits = 1;
  if (layout.type != eGray8 && (bits == 1 || format == CodecFormat::ePgm)) {
    return std::string("a colour image cannot be written as ") + (bits == 1 ? "a 1-bit file" : "PGM") +
           " (convert it to grey first)";
  }
  // Here layout.binary is only the caller's promise; CFileSink::WriteRow checks the pixels of each
  // row against it.
  if (bits == 1 && !layout.binary) {
    return "a 1-bit file takes only a binary image (every pixel 0 or 255): binarize it first";
  }
  return {};
}

}  // namespace

const char *NameOf(CodecFormat format) {
  switch (format) {
    case CodecFormat::eBmp:
      return "BMP";
    case CodecFormat::ePnm:
      return "PNM";
    case CodecFormat::ePgm:
      return "PGM";
    case CodecFormat::ePpm:
      return "PPM";
    case CodecFormat::ePbm:
      return "PBM";
    case CodecFormat::ePng:
      return "PNG";
    case CodecFormat::eJpeg:
      return "JPEG";
    case CodecFormat::eTiff:
      return "TIFF";
    case CodecFormat::eAuto:
      break;
  }
  return "automatic";
}

CodecFormat WritableFormatOfName(const std::string &fileName) {
  // Searching for separators as well as dots keeps a dot in a folder name from counting: in
  // "out.d/scan" the last hit is the slash, so there is no ending. "a.b.PNG" gives "png".
  const std::size_t dot = fileName.find_last_of("./\\");
  if (dot == std::string::npos || fileName[dot] != '.') return CodecFormat::eAuto;
  std::string ending = fileName.substr(dot + 1);
  // The parameter is an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ending == "bmp") return CodecFormat::eBmp;
  if (ending == "pgm") return CodecFormat::ePgm;
  if (ending == "ppm") return CodecFormat::ePpm;
  if (ending == "pbm") return CodecFormat::ePbm;
  if (ending == "png") return CodecFormat::ePng;
  if (ending == "tif" || ending == "tiff") return CodecFormat::eTiff;
  // Endings such as "jpg" also arrive here, so OpenRowSink calls them unknown; its JPEG message
  // appears only when that format is asked for outright.
  return CodecFormat::eAuto;
}

std::unique_ptr<CRowSource> OpenRowSource(const std::string &path, const ReadOptions &options, std::string &failure) {
  ByteSourcePointer bytes = CByteSource::OpenFile(path, failure);
  if (bytes == nullptr) return nullptr;
  return OpenSource(std::move(bytes), options, failure);
}

// Returns an empty string on success. The probe is reset first, so nothing from an earlier file
// survives a failure. The format always comes from the signature, and page matters only for the
// orientation of a TIFF.
std::string ProbeImage(const std::string &path, ImageProbe &probe, int page) {
  probe = ImageProbe();
  std::string failure;
  ByteSourcePointer bytes = CByteSource::OpenFile(path, failure);
  if (bytes == nullptr) return failure;
  probe.format = FormatToRead(*bytes, CodecFormat::eAuto, failure);
  if (probe.format == CodecFormat::eAuto) return failure;
  // At least one page is reported, even if the directory count comes back as 0.
  if (probe.format == CodecFormat::eTiff) probe.pageCount = std::max(1, CTiffDirectories(*bytes).Count(kMaxPages));
  probe.orientation = StoredOrientation(*bytes, probe.format, page);
  return {};
}

std::unique_ptr<CRowSource> OpenRowSource(const unsigned char *bytes, std::size_t size, const ReadOptions &options,
                                          std::string &failure) {
  // The memory is not copied on the way in, so the caller keeps it unchanged until the returned
  // source is gone.
  return OpenSource(CByteSource::OverMemory(bytes, size), options, failure);
}

// All requests are checked before a sink is made, because making one already opens the target
// path. A refusal up to that point leaves the path untouched.
std::unique_ptr<CRowSink> OpenRowSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options,
                                      std::string &failure) {
  const CodecFormat format = options.format != CodecFormat::eAuto ? options.format : WritableFormatOfName(path);
  // ePnm is a name for reading only: it does not say which of PGM, PPM or PBM to write, so it is
  // refused along with eAuto.
  if (format == CodecFormat::eAuto || format == CodecFormat::ePnm || format == CodecFormat::eJpeg) {
    failure = format == CodecFormat::eJpeg ? "JPEG files are not written"
                                           : "unknown file ending (expected .bmp, .pgm, .ppm, .pbm, .png or .tif)";
    return nullptr;
  }
  if (!CanWriteFormat(format)) {
    failure = std::string(NameOf(format)) + " files are not written by this build";
    return nullptr;
  }
  if (layout.width <= 0 || layout.height <= 0) {
    failure = "the image has a size of 0";
    return nullptr;
  }
  if (layout.type != eGray8 && layout.type != eRGB24Interleaved) {
    failure = "rows must be grey or interleaved colour";
    return nullptr;
  }
  int bits = 8;
  failure = ChooseBits(format, layout, options.bits, bits);
  // Tested after ChooseBits, since that may have picked 1 bit itself: a binary TIFF with no bits
  // asked for passes, while one asked for with 8 bits is refused.
  if (failure.empty() && format == CodecFormat::eTiff && options.tiffCompression == TiffCompression::eG4 && bits != 1) {
    failure = "CCITT G4 compresses 1-bit files only";
  }
  if (!failure.empty()) return nullptr;
  std::unique_ptr<CFileSink> sink;
  switch (format) {
    case CodecFormat::eBmp:
      sink = OpenBmpSink(path, layout, options);
      break;
    case CodecFormat::ePng:
      sink = OpenPngSink(path, layout, bits, options);
      break;
    case CodecFormat::eTiff:
      sink = OpenTiffSink(path, layout, bits, options);
      break;
    // Only PGM, PPM and PBM are left by now, and the PNM writer is told which one.
    default:
      sink = OpenPnmSink(path, layout, format, options);
      break;
  }
  // A sink that could not open its file is still returned as an object with its failure set, so
  // both the pointer and the message are examined.
  if (sink == nullptr || !sink->Failure().empty()) {
    failure = sink == nullptr ? "cannot write this format" : sink->Failure();
    return nullptr;
  }
  return sink;
}

/*
 * Binds the toolkit's file reader and writer to Python as the functions read and write. Both turn
 * their Python arguments into option values first, then release the interpreter lock for the codec
 * call and take it back before touching Python objects again. The codecs report failure as text,
 * empty for success, which becomes a Python exception here. A picture that was read leaves through
 * AdoptPixels without a copy; one to be written enters through BorrowInput, which copies it only
 * if it is not contiguous.
 */
#include "Codecs.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>

#include "ArrayImage.h"
#include "Files.h"
#include "kivo/codecs/ImageCodecs.h"

namespace kivo_python {

namespace {

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, which a char of a non-ASCII name
  // can be; hence the cast to unsigned char.
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A format named in Python (any case; "tif" for TIFF, "pnm" for any of
// P1-P6 when reading); None is eAuto.
CodecFormat FormatNamed(const py::handle &name, bool reading) {
  if (name.is_none()) return CodecFormat::eAuto;
  if (!py::isinstance<py::str>(name)) throw py::type_error("format must be a str or None");
  const std::string text = Lower(name.cast<std::string>());
  static const std::pair<const char *, CodecFormat> kNames[] = {
      {"bmp", CodecFormat::eBmp},  {"pgm", CodecFormat::ePgm},   {"ppm", CodecFormat::ePpm},
      {"pbm", CodecFormat::ePbm},  {"png", CodecFormat::ePng},   {"tiff", CodecFormat::eTiff},
      {"tif", CodecFormat::eTiff}, {"jpeg", CodecFormat::eJpeg}, {"jpg", CodecFormat::eJpeg},
      {"pnm", CodecFormat::ePnm}};
  for (const auto &[known, format] : kNames) {
    if (text == known) {
      // Any PNM file is read by one reader.
      if (reading && (format == CodecFormat::ePgm || format == CodecFormat::ePpm || format == CodecFormat::ePbm)) {
        // So 'PGM' gives ePnm for reading but stays ePgm for writing.
        return CodecFormat::ePnm;
      }
      return format;
    }
  }
  throw py::value_error("unknown format '" + text + "': bmp, pgm, ppm, pbm, pnm, png, jpeg or tiff");
}

// None and 'none' differ: None becomes eDefault, while the string 'none' asks for eNone.
TiffCompression CompressionNamed(const py::handle &name) {
  if (name.is_none()) return TiffCompression::eDefault;
  if (!py::isinstance<py::str>(name)) throw py::type_error("compression must be a str or None");
  const std::string text = Lower(name.cast<std::string>());
  if (text == "none") return TiffCompression::eNone;
  if (text == "lzw") return TiffCompression::eLzw;
  if (text == "deflate") return TiffCompression::eDeflate;
  if (text == "g4") return TiffCompression::eG4;
  throw py::value_error("unknown compression '" + text + "': none, lzw, deflate or g4");
}

// A single number serves both axes, so 300 and (300, 300) give the same result. Only a tuple or a
// list is unpacked as a pair.
ScanResolution ResolutionOf(const py::handle &resolution) {
  if (resolution.is_none()) return {};
  if (py::isinstance<py::tuple>(resolution) || py::isinstance<py::list>(resolution)) {
    const py::sequence pair = py::reinterpret_borrow<py::sequence>(resolution);
    if (pair.size() != 2) throw py::value_error("resolution must be a number or a pair (x, y) of dots per inch");
    return {pair[0].cast<double>(), pair[1].cast<double>()};
  }
  const double dpi = resolution.cast<double>();
  return {dpi, dpi};
}

py::object ReadFile(const py::handle &source, int page, bool strict, const py::handle &format, std::int64_t maxPixels,
                    bool withMetadata, bool autoOrient) {
  if (page < 0) throw py::value_error("page must not be negative, not " + std::to_string(page));
  if (maxPixels < 1) throw py::value_error("max_pixels must be at least 1");
  ReadOptions options{maxPixels, strict, page, FormatNamed(format, true)};
  options.autoOrient = autoOrient;
  CRasterImage image;
  ImageMetadata metadata;
  std::string failure, name = "the bytes";
  // The buffer test comes before the path, so a bytes object is taken as file contents:
  // b'scan.png' is decoded as eight bytes, not opened as a name.
  if (PyObject_CheckBuffer(source.ptr()) && !py::isinstance<py::str>(source)) {
    // The whole file in memory (bytes, bytearray, memoryview, an array).
    const py::buffer_info bytes = py::reinterpret_borrow<py::buffer>(source).request();
    // ReadImage gets only a pointer and a length, so a view with gaps must not pass:
    // memoryview(data)[::2] has stride 2, and a uint16 array has item size 2.
    if (bytes.ndim != 1 || bytes.itemsize != 1 || bytes.strides[0] != 1) {
      throw py::value_error("the bytes must be one contiguous run of bytes");
    }
    // Declared after bytes and so destroyed before it: the lock is held again when the buffer view
    // is released, which needs it.
    py::gil_scoped_release released;
    failure = ReadImage(static_cast<const unsigned char *>(bytes.ptr), static_cast<std::size_t>(bytes.size), image,
                        options, &metadata);
  } else {
    // The path is converted while the lock is still held, since source is a Python object; the
    // codec then sees only the C++ string.
    name = FileName(source);
    py::gil_scoped_release released;
    failure = ReadImage(name, image, options, &metadata);
  }
  if (!failure.empty()) {
    std::error_code error;
    // Looked up only after a failed read, to choose the exception; the error_code form keeps
    // exists from throwing one of its own.
    if (name != "the bytes" && !std::filesystem::exists(name, error)) {
      RaiseBuiltin("FileNotFoundError", "no such file: " + name);
    }
    RaiseBuiltin("OSError", "cannot read " + name + ": " + failure);
  }
  py::array pixels = AdoptPixels(image);
  if (!withMetadata) return pixels;
  py::dict info;
  info["resolution"] = py::make_tuple(metadata.resolution.x, metadata.resolution.y);
  info["page_count"] = metadata.pageCount;
  info["orientation"] = metadata.orientation;
  return py::make_tuple(pixels, info);
}

void WriteFile(const py::handle &image, const py::handle &path, const py::handle &format, int bits,
               const py::handle &compression, const py::handle &resolution, bool replace) {
  // input holds a reference to the array, or to its contiguous copy, until the function returns,
  // so the pixels stay allocated while the lock is released.
  const ArrayImage input = BorrowInput(image, "image", Channels::eGreyOrColour, true);
  if (bits != 0 && bits != 1 && bits != 8) throw py::value_error("bits must be 0, 1 or 8, not " + std::to_string(bits));
  WriteOptions options;
  options.format = FormatNamed(format, false);
  // FormatNamed lets 'pnm' through for writing too, but it stands for a family and not for one
  // kind of file, so it stops here.
  if (options.format == CodecFormat::ePnm) throw py::value_error("format 'pnm' is read only: pgm, ppm or pbm");
  options.bits = bits;
  options.tiffCompression = CompressionNamed(compression);
  options.resolution = ResolutionOf(resolution);
  options.existing = replace ? ExistingTarget::eReplace : ExistingTarget::eKeep;
  const std::string name = FileName(path);
  std::string failure;
  {
    // The inner block ends the release before RaiseBuiltin below, which must find the lock held.
    py::gil_scoped_release released;
    failure = WriteImage(*input.record, name, options);
  }
  if (failure.empty()) return;
  // The exact text 'file exists' tells the two exceptions apart, so it must stay in step with the
  // message WriteImage returns; any other wording becomes OSError.
  RaiseBuiltin(failure == "file exists" ? "FileExistsError" : "OSError", "cannot write " + name + ": " + failure);
}

}  // namespace

void AddCodecs(py::module_ &module) {
  using namespace pybind11::literals;
  // pybind11 matches these names to ReadFile's parameters by position, so their order must follow
  // its signature: swapping 'metadata' and 'auto_orient', both bool, would still compile. The help
  // text repeats the defaults, with 1 << 30 as 1073741824, and has to change with them.
  module.def(
      "read", &ReadFile, "source"_a, py::kw_only(), "page"_a = 0, "strict"_a = false, "format"_a = py::none(),
      "max_pixels"_a = std::int64_t{1} << 30, "metadata"_a = false, "auto_orient"_a = true,
      R"(read(source, *, page=0, strict=False, format=None, max_pixels=1073741824, metadata=False, auto_orient=True)
--

Reads an image file of any format the toolkit's codecs know: BMP, PBM/PGM/PPM
(P1-P6), PNG, JPEG and TIFF, chosen by the file's signature, never its name.

source is a path (str or os.PathLike) or the whole file in memory (bytes,
bytearray, memoryview). A grey file gives an (H, W) uint8 array, any other an
(H, W, 3) RGB one; samples of more than 8 bits are scaled to 0..255. The
array owns its pixels. page: the TIFF page, from 0. strict: refuse a JPEG on
any warning. format: force a reader ('bmp', 'pnm', 'png', 'jpeg', 'tiff').
max_pixels: the largest width * height a file may claim. auto_orient: turn
the picture upright by its orientation tag (JPEG Exif, TIFF), as viewers
show it; False keeps the rows as stored. With metadata=True, returns
(array, {'resolution': (x_dpi, y_dpi), 'page_count': n, 'orientation': t});
a resolution of 0 means the file gives none, t is the file's tag (1: none). FileNotFoundError for a missing
file, OSError with the reason for a file that cannot be read.)");
  // The same rule of position holds for WriteFile. With replace left at true the target is
  // eReplace, so keeping an existing file has to be asked for.
  module.def("write", &WriteFile, "image"_a, "path"_a, py::kw_only(), "format"_a = py::none(), "bits"_a = 0,
             "compression"_a = py::none(), "resolution"_a = py::none(), "replace"_a = true,
             R"(write(image, path, *, format=None, bits=0, compression=None, resolution=None, replace=True)
--

Writes an (H, W) or (H, W, 3) uint8 image as PGM, PPM, PBM, BMP, PNG or TIFF,
by the name's ending (.pgm .ppm .pbm .bmp .png .tif .tiff) or format.

bits: 0 for the format's default (1 for PBM, and for a binary image in TIFF;
8 otherwise), 1 for a packed 1-bit file (a binary image only: every pixel 0
or 255, 0 is black), 8. compression (TIFF): 'none', 'lzw', 'deflate' or 'g4'
(default G4 for 1 bit, LZW otherwise). resolution: dots per inch, a number or
(x, y). The file appears only when complete; replace=False keeps an existing
file and raises FileExistsError. OSError with the reason otherwise.)");
}

}  // namespace kivo_python

/*
 * Lays image records over the memory of NumPy arrays, and arrays over that of records, so that
 * pixels cross between Python and C++ without a copy where the layout permits. An array passes
 * type, shape and layout checks, which raise Python exceptions, before a record is put over its
 * buffer. BorrowInput and BorrowOutput make such pairs; SeparateFromOutput then needs both, before
 * the operation writes. AdoptPixels goes the other way and hands a record's own buffer to a new
 * array.
 */
#include "ArrayImage.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kivo_python {

namespace {

// The record's byte count, its one extra byte included, fits in 31 bits.
constexpr std::int64_t kLargestPixelBytes = std::int64_t{INT32_MAX} - 1;

std::string ShapeText(const py::ssize_t *shape, py::ssize_t dimensions) {
  std::string text = "(";
  for (py::ssize_t axis = 0; axis < dimensions; ++axis) {
    if (axis > 0) text += ", ";
    text += std::to_string(shape[axis]);
  }
  return text + (dimensions == 1 ? ",)" : ")");
}

std::string ShapeText(const py::array &array) { return ShapeText(array.shape(), array.ndim()); }

// Refuses instead of converting, so a list or a float array raises TypeError and is not silently
// turned into bytes.
py::array CheckedArray(const py::handle &object, const char *name) {
  if (!py::isinstance<py::array>(object)) {
    throw py::type_error(std::string(name) + " must be a numpy.ndarray of uint8, not " +
                         std::string(py::str(py::type::handle_of(object).attr("__name__"))));
  }
  py::array array = py::reinterpret_borrow<py::array>(object);
  if (!array.dtype().equal(py::dtype::of<std::uint8_t>())) {
    throw py::type_error(std::string(name) + " must have dtype uint8, not " + std::string(py::str(array.dtype())));
  }
  return array;
}

// The number of axes decides: (10, 3) is a grey picture of 10 rows, (10, 3, 3) a colour one, and
// (10, 3, 4) matches neither.
ImageType TypeOfShape(const py::array &array, const char *name, Channels channels) {
  const bool grey = array.ndim() == 2;
  const bool colour = array.ndim() == 3 && array.shape(2) == 3;
  if (grey && channels != Channels::eColour) return eGray8;
  if (colour && channels != Channels::eGrey) return eRGB24Interleaved;
  const char *wanted = channels == Channels::eGrey     ? "(H, W) (grey)"
                       : channels == Channels::eColour ? "(H, W, 3) (colour)"
                                                       : "(H, W) (grey) or (H, W, 3) (colour)";
  throw py::value_error(std::string(name) + " must have shape " + wanted + ", not " + ShapeText(array));
}

// Must follow TypeOfShape, which guarantees the two axes read here, and precede RecordOver, which
// narrows both to int. nbytes counts elements, not the span of a strided view, so the bound also
// holds for a contiguous copy: 30000 x 30000 in grey is 900,000,000 bytes and passes, in colour
// 2,700,000,000 and fails.
void CheckSize(const py::array &array, const char *name) {
  if (array.shape(0) == 0 || array.shape(1) == 0) {
    throw py::value_error(std::string(name) + " has no pixels: shape " + ShapeText(array));
  }
  if (array.shape(0) > INT32_MAX || array.shape(1) > INT32_MAX || array.nbytes() > kLargestPixelBytes) {
    throw py::value_error(std::string(name) + " is too large for an image: shape " + ShapeText(array));
  }
}

bool IsCContiguous(const py::array &array) { return (array.flags() & py::array::c_style) != 0; }

std::unique_ptr<CRasterImage> RecordOver(const py::array &array, ImageType type) {
  auto record =
      std::make_unique<CRasterImage>(static_cast<int>(array.shape(1)), static_cast<int>(array.shape(0)), type, true);
  // The operations only read an input: its constness ends at the record.
  record->pixels = static_cast<unsigned char *>(const_cast<void *>(array.data()));
  return record;
}

const unsigned char *BytesOf(const ArrayImage &image) { return image.record->pixels; }

}  // namespace

ArrayImage BorrowInput(const py::handle &object, const char *name, Channels channels, bool copy) {
  py::array array = CheckedArray(object, name);
  const ImageType type = TypeOfShape(array, name, channels);
  CheckSize(array, name);
  if (!IsCContiguous(array)) {
    if (!copy) {
      throw py::value_error(std::string(name) + " is not C-contiguous and copy=False forbids copying it");
    }
    // The local handle now names the copy, so the pair below keeps the copy's buffer alive, not
    // the caller's.
    array = py::array::ensure(array, py::array::c_style | py::array::forcecast);
  }
  ArrayImage image{array, RecordOver(array, type)};
  return image;
}

ArrayImage BorrowOutput(const py::handle &out, int width, int height, ImageType type) {
  std::vector<py::ssize_t> shape{height, width};
  if (type != eGray8) shape.push_back(3);
  py::array array;
  if (out.is_none()) {
    array = py::array(py::dtype::of<std::uint8_t>(), shape);
  } else {
    array = CheckedArray(out, "out");
    const auto dimensions = static_cast<py::ssize_t>(shape.size());
    // The axis count is compared first because std::equal reads as many entries of the array's
    // shape as the wanted shape has.
    if (array.ndim() != dimensions || !std::equal(shape.begin(), shape.end(), array.shape())) {
      throw py::value_error("out must have shape " + ShapeText(shape.data(), dimensions) + ", not " + ShapeText(array));
    }
    if (!array.writeable()) throw py::value_error("out is read-only");
    // Unlike an input, out is not copied to fix its layout: results written to a copy would not
    // reach the caller's array.
    if (!IsCContiguous(array)) throw py::value_error("out must be C-contiguous");
  }
  return ArrayImage{array, RecordOver(array, type)};
}

void SeparateFromOutput(ArrayImage &input, const ArrayImage &output, bool inPlaceAllowed) {
  const unsigned char *in = BytesOf(input);
  const unsigned char *outBytes = BytesOf(output);
  const py::ssize_t inSize = input.array.nbytes();
  const py::ssize_t outSize = output.array.nbytes();
  // Half-open ranges, exact because both arrays are contiguous: input bytes 0 to 99 and output
  // bytes 100 to 199 do not overlap, while an output from byte 50 does.
  const bool overlap = in < outBytes + outSize && outBytes < in + inSize;
  if (!overlap || (inPlaceAllowed && in == outBytes && inSize == outSize)) return;
  py::array copy(input.array.dtype(),
                 std::vector<py::ssize_t>(input.array.shape(), input.array.shape() + input.array.ndim()));
  std::copy(in, in + inSize, static_cast<unsigned char *>(copy.mutable_data()));
  const auto type = static_cast<ImageType>(input.record->type);
  input = ArrayImage{copy, RecordOver(copy, type)};
}

py::array AdoptPixels(CRasterImage &image) {
  std::vector<py::ssize_t> shape{image.height, image.width};
  if (image.type != eGray8) shape.push_back(3);
  // The capsule below frees with delete[], so a borrowed buffer must not get past this point: it
  // would be freed under its real owner.
  if (!image.ownsPixels || image.pixels == nullptr) throw std::logic_error("a record without a buffer of its own");
  unsigned char *pixels = image.pixels;
  // The record lets go of its buffer; the capsule frees it with the array.
  image.ownsPixels = false;
  image.pixels = nullptr;
  py::capsule owner(pixels, [](void *bytes) { delete[] static_cast<unsigned char *>(bytes); });
  // Passing owner as the base makes pybind11 wrap the pointer; without a base it would copy the
  // pixels.
  return py::array(py::dtype::of<std::uint8_t>(), shape, pixels, owner);
}

}  // namespace kivo_python

#pragma once
// NumPy arrays as the toolkit's image records. A C-contiguous uint8 array of
// shape (H, W) or (H, W, 3) has exactly the record's layout (rows without
// padding), so the record borrows its buffer; any other layout is copied
// once into a contiguous array first, unless the caller forbids copies.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>

#include "kivo/image/RasterImage.h"

namespace kivo_python {

namespace py = pybind11;

// An array and the record that borrows its pixels. The array is held for as
// long as the record is used, so its buffer cannot be freed under it.
struct ArrayImage {
  py::array array;
  std::unique_ptr<CRasterImage> record;
};

enum class Channels { eGrey, eColour, eGreyOrColour };

// The image argument named name, checked (TypeError for a non-array or a
// dtype other than uint8, ValueError for a shape, a size or, with copy
// false, a layout the record cannot take) and borrowed.
ArrayImage BorrowInput(const py::handle &object, const char *name, Channels channels, bool copy);

// The output of shape (height, width[, 3]): a new array when out is None,
// otherwise out itself after checking that it is a writable C-contiguous
// uint8 array of that shape.
ArrayImage BorrowOutput(const py::handle &out, int width, int height, ImageType type);

// An input that shares bytes with output is copied first, unless it is the
// very same buffer and the operation may run in place.
void SeparateFromOutput(ArrayImage &input, const ArrayImage &output, bool inPlaceAllowed);

// A new array that takes over the record's own buffer, without a copy.
py::array AdoptPixels(CRasterImage &image);

}  // namespace kivo_python

/*
 * Exposes the image operations to Python: grey conversion, thresholding, morphology, speck removal
 * and the combined binarize pipeline. A typical function checks its numbers, borrows the input
 * array, borrows an output of the same size, separates the two where needed and runs the
 * ImageProcessor call without the interpreter lock. Operations from grey to grey share
 * BorrowGreyToGrey for this. Binarize, reached through BinarizeCall or BinarizeLocalCall, settles
 * the threshold first and then opens, closes and despeckles in that order. Opening and the
 * automatic levels of colour images share one scratch image per thread.
 */
#include "Operations.h"

#include <pybind11/stl.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ArrayImage.h"
#include "Thresholds.h"
#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"

namespace kivo_python {

namespace {

// The scratch image of the opening, kept per thread from call to call, so
// that a call on an image of the last call's size allocates nothing.
CRasterImage &ScratchGrey(int width, int height) {
  // Calls run in parallel once the interpreter lock is released, so each thread needs a scratch
  // image of its own. It stays allocated until the thread ends or asks for another size, and a
  // returned reference is valid only that long.
  thread_local std::unique_ptr<CRasterImage> scratch;
  if (scratch == nullptr || scratch->width != width || scratch->height != height) {
    // The old image is freed before the new one is allocated, so the two never take memory
    // together; if the allocation throws, the pointer is null and the next call starts afresh.
    scratch.reset();
    scratch = std::make_unique<CRasterImage>(width, height, eGray8);
  }
  return *scratch;
}

// Threshold narrows the level to an unsigned char afterwards, where 256 would wrap to 0, so the
// range has to be checked first.
void CheckLevel(int level, const char *name) {
  if (level < 0 || level > 255) {
    throw py::value_error(std::string(name) + " must be from 0 to 255, not " + std::to_string(level));
  }
}

// Sizes 0 and 1 are refused here, whereas binarize accepts them as "no such step".
void CheckMaskSize(int size) {
  if (size < 2) throw py::value_error("size must be at least 2, not " + std::to_string(size));
}

py::array ToGrey(const py::handle &image, bool weighted, const py::handle &out, bool copy) {
  ArrayImage input = BorrowInput(image, "image", Channels::eColour, copy);
  ArrayImage output = BorrowOutput(out, input.record->width, input.record->height, eGray8);
  // The last argument is false here and true for the grey operations that may run in place: colour
  // input and grey output have different pixel sizes.
  SeparateFromOutput(input, output, false);
  {
    py::gil_scoped_release released;
    // The flag of ConvertImage asks for the quarter-weight grey, the reverse of weighted. For R
    // 10, G 20, B 30 the default gives (10 + 40 + 30 + 2) >> 2 = 20, and the BT.601 weights give
    // 611134 >> 15 = 18.
    ImageProcessor::ConvertImage(*input.record, *output.record, !weighted);
  }
  return output.array;
}

// The input and output of an operation from grey to grey that may run in
// place (the neighbourhood operations work through a temporary image of
// their own when input and output are one buffer).
struct GreyToGrey {
  ArrayImage input;
  ArrayImage output;
};

// The input is borrowed first because its width and height decide the output's; until then the
// output member is empty.
GreyToGrey BorrowGreyToGrey(const py::handle &image, const py::handle &out, bool copy) {
  GreyToGrey images{BorrowInput(image, "image", Channels::eGrey, copy), {}};
  images.output = BorrowOutput(out, images.input.record->width, images.input.record->height, eGray8);
  SeparateFromOutput(images.input, images.output, true);
  return images;
}

py::array Threshold(const py::handle &image, int level, const py::handle &out, bool copy) {
  CheckLevel(level, "level");
  GreyToGrey images = BorrowGreyToGrey(image, out, copy);
  {
    py::gil_scoped_release released;
    ImageProcessor::ThresholdBinarize(*images.input.record, *images.output.record, static_cast<unsigned char>(level));
  }
  return images.output.array;
}

int OtsuThreshold(const py::handle &image, bool copy) {
  const ArrayImage input = BorrowInput(image, "image", Channels::eGrey, copy);
  // Declared after input, so it is destroyed first and the interpreter lock is held again when the
  // array reference is dropped.
  py::gil_scoped_release released;
  return ImageProcessor::OtsuThreshold(*input.record);
}

using Morphology = void (*)(const CRasterImage &, CRasterImage &, int, const RegionOfInterest *);

// The operation is a template argument, so erode and dilate each become a function of their own
// with the same Python-facing parameters and checks.
template <Morphology operation>
py::array RunMorphology(const py::handle &image, int size, const py::handle &out, bool copy) {
  CheckMaskSize(size);
  GreyToGrey images = BorrowGreyToGrey(image, out, copy);
  {
    py::gil_scoped_release released;
    // The null region has to be written out, since a call through a function pointer knows no
    // default arguments.
    operation(*images.input.record, *images.output.record, size, nullptr);
  }
  return images.output.array;
}

// The erosion goes to the scratch image and the dilation reads only from there. The input is
// therefore finished with before the output is written, which lets out be the image itself.
py::array Opening(const py::handle &image, int size, const py::handle &out, bool copy) {
  CheckMaskSize(size);
  GreyToGrey images = BorrowGreyToGrey(image, out, copy);
  {
    py::gil_scoped_release released;
    const CRasterImage &input = *images.input.record;
    CRasterImage &eroded = ScratchGrey(input.width, input.height);
    ImageProcessor::Erode(input, eroded, size);
    ImageProcessor::Dilate(eroded, *images.output.record, size);
  }
  return images.output.array;
}

// The threshold argument of binarize: a level, or an automatic method's.
struct LevelChoice {
  // When set, the level beside it is only a placeholder, to be computed from the image later.
  std::optional<GlobalLevelMethod> method;
  int level = 0;
};

// Sorts the Python argument into a method or a fixed level without looking at the image: "otsu"
// gives {eOtsu, 0}, 39 gives {none, 39}.
LevelChoice ChooseLevel(const py::handle &threshold) {
  if (py::isinstance<py::str>(threshold)) {
    const std::string name = threshold.cast<std::string>();
    if (const std::optional<GlobalLevelMethod> method = LevelMethodNamed(name)) return {method, 0};
    throw py::value_error(
        "threshold must be a level from 0 to 255 or otsu, triangle, isodata, li, yen, mean or "
        "minimum, not '" +
        name + "'");
  }
  // bool is a subclass of int in Python, so True would pass as level 1 without the second test.
  // NumPy integer scalars are not int instances and are refused too.
  if (!py::isinstance<py::int_>(threshold) || py::isinstance<py::bool_>(threshold)) {
    throw py::type_error("threshold must be an int or a method's name, not " +
                         std::string(py::str(py::type::handle_of(threshold).attr("__name__"))));
  }
  // Read wider than int so that a value such as 2**40 still reaches the range message with its own
  // digits.
  const long long level = threshold.cast<long long>();
  if (level < 0 || level > 255) {
    throw py::value_error("threshold must be from 0 to 255, not " + std::to_string(level));
  }
  return {std::nullopt, static_cast<int>(level)};
}

// The level of an automatic method for the grey of input: that of the grey
// image, converted into the scratch image first for colour.
const CRasterImage &GreyForLevel(const CRasterImage &input, bool weightedGrey, GlobalLevelMethod method, int &level) {
  // The returned image is the one to threshold next. For colour that is the converted grey, so the
  // pipeline need not convert again, and the level fits exactly the pixels it is applied to.
  if (input.type == eGray8) {
    level = ImageProcessor::AutomaticLevel(input, method);
    return input;
  }
  CRasterImage &grey = ScratchGrey(input.width, input.height);
  ImageProcessor::ConvertImage(input, grey, !weightedGrey);
  level = ImageProcessor::AutomaticLevel(grey, method);
  return grey;
}

// Zero passes, since it means "none" for the cleanup steps.
void CheckNotNegative(int value, const char *name) {
  if (value < 0) throw py::value_error(std::string(name) + " must not be negative, not " + std::to_string(value));
}

// binarize's steps after the threshold, each 0 (or 1) for none as on the
// command line.
struct Cleanups {
  int openSize = 0;
  int closeSize = 0;
  int despeckleArea = 0;
};

// binarize's threshold: a level, an automatic method's level, or (when
// local is given) a local method's threshold, the level then unused.
struct ThresholdChoice {
  LevelChoice level;
  // Not owned: the parameters must outlive the Binarize call, as the local variable in
  // BinarizeLocalCall does.
  const LocalThresholdParameters *local = nullptr;
};

py::array Binarize(const py::handle &image, const ThresholdChoice &choice, const Cleanups &cleanups, bool weightedGrey,
                   int threads, const py::handle &out, bool copy) {
  // All numbers are checked before any array is borrowed, so a bad argument is reported ahead of a
  // bad image.
  CheckNotNegative(cleanups.openSize, "open_size");
  CheckNotNegative(cleanups.closeSize, "close_size");
  CheckNotNegative(cleanups.despeckleArea, "despeckle_area");
  CheckNotNegative(threads, "threads");
  ArrayImage input = BorrowInput(image, "image", Channels::eGreyOrColour, copy);
  ArrayImage output = BorrowOutput(out, input.record->width, input.record->height, eGray8);
  SeparateFromOutput(input, output, false);
  py::gil_scoped_release released;
  // Sizes 0 and 1 are no opening, as on the command line and in the pipeline.
  ImageProcessor::BinarizePipelineSettings settings{!weightedGrey, choice.level.level, cleanups.openSize, threads};
  // Null unless the call came through BinarizeLocalCall.
  settings.local = choice.local;
  const std::optional<GlobalLevelMethod> &method = choice.level.method;
  // GreyForLevel also writes the chosen level into settings.level, so this line must precede both
  // the test for a missing level and the pipeline run. With a fixed or local threshold the input
  // goes to the pipeline as it is, grey or colour.
  const CRasterImage &source =
      method ? GreyForLevel(*input.record, weightedGrey, *method, settings.level) : *input.record;
  // A method without a level for this image: the command fails the file.
  if (settings.level < 0) throw py::value_error("the threshold method gives no level for this image");
  CRasterImage &result = *output.record;
  // An automatic level can be 256, which sets no pixel; settings.level is an int and carries it
  // unchanged.
  ImageProcessor::RunBinarizePipeline(source, result, settings);
  // Closing and despeckling work in place on the pipeline's result, and specks are counted after
  // the closing has changed the ink. Values 0 and 1 skip a step: no component has fewer than one
  // pixel.
  if (cleanups.closeSize >= 2) ImageProcessor::Close(result, result, cleanups.closeSize);
  if (cleanups.despeckleArea >= 2) ImageProcessor::Despeckle(result, result, cleanups.despeckleArea);
  return output.array;
}

// The threshold is resolved while the arguments are built, so its errors come before those of the
// sizes. Leaving out the second member keeps local null.
py::array BinarizeCall(const py::handle &image, const py::handle &threshold, int openSize, int closeSize,
                       int despeckleArea, bool weightedGrey, int threads, const py::handle &out, bool copy) {
  return Binarize(image, {ChooseLevel(threshold)}, {openSize, closeSize, despeckleArea}, weightedGrey, threads, out,
                  copy);
}

// kivo.binarize with local= (kivo/_binarize.py): the local method's
// parameters come checked and converted, as kivo.local_threshold's.
py::array BinarizeLocalCall(const py::handle &image, int method, int window, const std::array<Rational, 4> &krct,
                            int contrast, const std::array<double, 4> &phansalkar, int openSize, int closeSize,
                            int despeckleArea, bool weightedGrey, int threads, const py::handle &out, bool copy) {
  // Needs a name of its own because only its address is passed on.
  const LocalThresholdParameters local = LocalParameters(method, window, krct, contrast, phansalkar);
  // The empty level choice means no method and level 0, so no automatic level is computed.
  return Binarize(image, {{}, &local}, {openSize, closeSize, despeckleArea}, weightedGrey, threads, out, copy);
}

py::array Close(const py::handle &image, int size, const py::handle &out, bool copy) {
  CheckMaskSize(size);
  GreyToGrey images = BorrowGreyToGrey(image, out, copy);
  {
    py::gil_scoped_release released;
    ImageProcessor::Close(*images.input.record, *images.output.record, size);
  }
  return images.output.array;
}

// An area of 0 or 1 still runs the operation, unlike in Binarize, because it also turns every
// nonzero pixel into 255: a grey 7 becomes 255 even when no speck is removed.
py::array Despeckle(const py::handle &image, int minimumArea, const py::handle &out, bool copy) {
  CheckNotNegative(minimumArea, "min_area");
  GreyToGrey images = BorrowGreyToGrey(image, out, copy);
  {
    py::gil_scoped_release released;
    ImageProcessor::Despeckle(*images.input.record, *images.output.record, minimumArea);
  }
  return images.output.array;
}

}  // namespace

// The defaults stand twice, in the argument list and in the first line of the docstring, which is
// written by hand; change both together.
void AddOperations(py::module_ &module) {
  using namespace pybind11::literals;
  module.def("to_grey", &ToGrey, "image"_a, py::kw_only(), "weighted"_a = false, "out"_a = py::none(), "copy"_a = true,
             R"(to_grey(image, *, weighted=False, out=None, copy=True)
--

Grey image of an (H, W, 3) RGB image.

By default each pixel is the quarter-weight grey (R + 2G + B + 2) >> 2, as the
demo and kivo-binarize compute it; weighted=True takes the BT.601 weights,
(9797 R + 19235 G + 3736 B + 16384) >> 15. Returns a new (H, W) array, or out.)");
  module.def("threshold", &Threshold, "image"_a, "level"_a = 39, py::kw_only(), "out"_a = py::none(), "copy"_a = true,
             R"(threshold(image, level=39, *, out=None, copy=True)
--

Binary image of a grey image: 255 where the pixel is >= level, else 0.

level is 0..255 (default 39, the command's). out may be image itself.)");
  module.def("otsu_threshold", &OtsuThreshold, "image"_a, py::kw_only(), "copy"_a = true,
             R"(otsu_threshold(image, *, copy=True)
--

Otsu's level of a grey image, for threshold().

The level t with the largest between-class variance of the histogram split into
values < t and >= t (the smallest such t), in exact integers; 1 for an image
without two distinct values.)");
  module.def("erode", &RunMorphology<&ImageProcessor::Erode>, "image"_a, "size"_a = 3, py::kw_only(),
             "out"_a = py::none(), "copy"_a = true,
             R"(erode(image, size=3, *, out=None, copy=True)
--

Binary erosion with a size x size square mask (an even size acts as size - 1).

A pixel is 255 when every pixel of its mask is nonzero, else 0; the border
frame of (size - 1) // 2 pixels, where the mask leaves the image, is 0. size >= 2.
out may be image itself.)");
  module.def("dilate", &RunMorphology<&ImageProcessor::Dilate>, "image"_a, "size"_a = 3, py::kw_only(),
             "out"_a = py::none(), "copy"_a = true,
             R"(dilate(image, size=3, *, out=None, copy=True)
--

Binary dilation with a size x size square mask (an even size acts as size - 1).

A pixel is 255 when its mask holds a nonzero source pixel, else 0; only pixels
at least (size - 1) // 2 from the border are sources. size >= 2. out may be
image itself.)");
  module.def("opening", &Opening, "image"_a, "size"_a = 3, py::kw_only(), "out"_a = py::none(), "copy"_a = true,
             R"(opening(image, size=3, *, out=None, copy=True)
--

Morphological opening: erode(), then dilate() with the same square mask.

size >= 2 (default 3, the command's). out may be image itself.)");
  // Keyword arguments cost pybind11 a lookup of every parameter by name, a
  // few per cent of a 640x480 pipeline: kivo.binarize (kivo/_binarize.py)
  // takes them in Python and passes all of them by position.
  module.def("_binarize", &BinarizeCall,
             "_binarize(image, threshold, open_size, close_size, despeckle_area, weighted_grey, threads, out, copy)\n"
             "--\n\nkivo.binarize with every argument given by position.");
  // No argument names are registered, so callers depend on the order of the C++ parameters, and
  // the docstring has to repeat that order.
  module.def("_binarize_local", &BinarizeLocalCall,
             "_binarize_local(image, method, window, krct, contrast, phansalkar, open_size, close_size, "
             "despeckle_area, weighted_grey, threads, out, copy)\n"
             "--\n\nkivo.binarize with local=, every argument given by position.");
  module.def("close", &Close, "image"_a, "size"_a = 3, py::kw_only(), "out"_a = py::none(), "copy"_a = true,
             R"(close(image, size=3, *, out=None, copy=True)
--

Morphological closing: dilate(), then erode() with the same square mask.

Exactly erode(dilate(image, size), size), so the border frame of (size - 1) // 2
pixels is 0. On a page, where ink is 0, it removes strokes and specks of ink
thinner than the mask. size >= 2. out may be image itself.)");
  module.def("despeckle", &Despeckle, "image"_a, "min_area"_a, py::kw_only(), "out"_a = py::none(), "copy"_a = true,
             R"(despeckle(image, min_area, *, out=None, copy=True)
--

Removes small specks of ink (0) from a binary image.

Every 8-connected component of zero pixels with fewer than min_area pixels
becomes 255; every other pixel is 255 where it is nonzero and 0 elsewhere.
min_area 0 or 1 removes nothing. out may be image itself.)");
}

}  // namespace kivo_python

/*
 * Loads image files into arrays and saves arrays to files, turning failures into Python's built-in
 * exceptions. Both directions take the path through FileName, reject what the name or image rules
 * out with a ValueError, and do the file work without the interpreter lock. The outcome is kept in
 * a local variable, since exceptions can be raised only with the lock held again.
 */
#include "Files.h"

#include <filesystem>
#include <string>

#include "ArrayImage.h"
#include "kivo/image/SaveToFile.h"
#include "kivo/image/detail/ImageFileName.h"

using namespace kivo::detail;

namespace kivo_python {

// os.fsencode does the work: it encodes a str, passes bytes through, asks a path object for its
// path and raises TypeError for other types.
std::string FileName(const py::handle &path) {
  const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
  return std::string(encoded);
}

void RaiseBuiltin(const char *exception, const std::string &message) {
  PyErr_SetString(py::module_::import("builtins").attr(exception).ptr(), message.c_str());
  throw py::error_already_set();
}

namespace {

py::array Load(const py::handle &path) {
  const std::string name = FileName(path);
  // Decided from the name alone, so a missing "page.png" raises ValueError, not FileNotFoundError.
  if (ImageFileFormatOf(name.c_str()) == ImageFileFormat::eUnknown) {
    throw py::value_error("cannot tell the format of " + name + ": the name must end in .bmp, .pgm or .ppm");
  }
  CRasterImage image;
  bool loaded = false;
  {
    py::gil_scoped_release released;
    loaded = image.LoadFromFile(name.c_str());
  }
  if (!loaded) {
    std::error_code error;
    // The file is looked up only after a failed read, to choose the exception; the error_code form
    // returns false on trouble instead of throwing.
    if (!std::filesystem::exists(name, error)) RaiseBuiltin("FileNotFoundError", "no such file: " + name);
    RaiseBuiltin("OSError", "cannot read " + name + ": not a complete image of its format");
  }
  return AdoptPixels(image);
}

void Save(const py::handle &image, const py::handle &path, bool replace) {
  const ArrayImage input = BorrowInput(image, "image", Channels::eGreyOrColour, true);
  const std::string name = FileName(path);
  const std::string unwritable = UnwritableReason(*input.record, name.c_str());
  if (!unwritable.empty()) throw py::value_error("cannot write " + name + ": " + unwritable);
  std::string failure;
  bool saved = false;
  {
    py::gil_scoped_release released;
    saved =
        SaveToFile(*input.record, name.c_str(), replace ? ExistingTarget::eReplace : ExistingTarget::eKeep, failure);
  }
  if (saved) return;
  // The exact text "file exists" selects FileExistsError; rewording it in SaveToFile would turn
  // that case into a plain OSError.
  RaiseBuiltin(failure == "file exists" ? "FileExistsError" : "OSError", "cannot write " + name + ": " + failure);
}

}  // namespace

void AddFiles(py::module_ &module) {
  using namespace pybind11::literals;
  module.def("load", &Load, "path"_a,
             R"(load(path)
--

Reads an image file by its name's ending: .bmp (8, 24 or 32 bits, uncompressed),
.pgm (binary, maximum 255) or .ppm (binary, maximum 255), the endings in lower
or upper case. Returns a new array that owns its pixels: (H, W) uint8 for a
grey file, (H, W, 3) RGB otherwise.)");
  module.def("save", &Save, "image"_a, "path"_a, py::kw_only(), "replace"_a = true,
             R"(save(image, path, *, replace=True)
--

Writes an (H, W) or (H, W, 3) uint8 image by its name's ending: .bmp (8-bit
grey or 24-bit colour), .pgm (grey only) or .ppm (colour only). The file
appears only when complete; replace=False keeps an existing file and raises
FileExistsError.)");
}

}  // namespace kivo_python

/*
 * Maps format names and file endings to output formats, and builds the output path of an input
 * from the options.
 */
#include "kivo/cli/OutputNames.h"

#include <filesystem>

#include "kivo/image/detail/ImageFileName.h"

using namespace kivo::detail;

OutputFormat FormatOfName(const std::string &name) {
  if (name == "bmp") return OutputFormat::eBmp;
  if (name == "ppm") return OutputFormat::ePpm;
  if (name == "png") return OutputFormat::ePng;
  if (name == "png1") return OutputFormat::ePng1;
  if (name == "pbm") return OutputFormat::ePbm;
  if (name == "tiff") return OutputFormat::eTiff;
  // "pgm" ends here, and so would a name that matches none of the above.
  return OutputFormat::ePgm;
}

bool FormatOfFileName(const std::string &fileName, OutputFormat &format) {
  switch (ImageFileFormatOf(fileName.c_str())) {
    case ImageFileFormat::eBitmap:
      format = OutputFormat::eBmp;
      return true;
    case ImageFileFormat::ePgm:
      format = OutputFormat::ePgm;
      return true;
    case ImageFileFormat::ePpm:
      format = OutputFormat::ePpm;
      return true;
    case ImageFileFormat::eUnknown:
      break;
  }
  const std::size_t length = fileName.size();
  // The length is tested first because length - 4 is unsigned and would wrap for a shorter name.
  const std::string ending = length >= 4 ? fileName.substr(length - 4) : std::string();
  // Mixed case such as ".Png" matches neither spelling. The ending alone selects ePng; ePng1 comes
  // only from FormatOfName.
  if (ending == ".png" || ending == ".PNG") {
    format = OutputFormat::ePng;
    return true;
  }
  if (ending == ".pbm" || ending == ".PBM") {
    format = OutputFormat::ePbm;
    return true;
  }
  // The last four characters of "a.tiff" are "tiff" without the dot, so this spelling needs a test
  // of five.
  if (ending == ".tif" || ending == ".TIF" ||
      (length >= 5 && (fileName.substr(length - 5) == ".tiff" || fileName.substr(length - 5) == ".TIFF"))) {
    format = OutputFormat::eTiff;
    return true;
  }
  return false;
}

std::string OutputPathFor(const std::string &input, const BinarizeOptions &options) {
  if (!options.output.empty()) return options.output;
  const std::filesystem::path in(input);
  // stem() drops only the last ending: "a.b.png" keeps "a.b" before the suffix.
  const std::string name = in.stem().string() + options.suffix + EndingOf(options.format);
  const std::filesystem::path folder =
      options.outputDir.empty() ? in.parent_path() : std::filesystem::path(options.outputDir);
  // For an input without a folder and no output folder set, folder is empty and the result is the
  // bare name.
  return (folder / name).string();
}

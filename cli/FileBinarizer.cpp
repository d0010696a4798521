#include "kivo/cli/FileBinarizer.h"

#include <filesystem>

#include "kivo/cli/ImageCodecs.h"
#include "kivo/cli/InputImage.h"
#include "kivo/cli/Interruption.h"
#include "kivo/cli/OutputNames.h"
#include "kivo/image/SaveToFile.h"
#include "kivo/processing/ImageProcessor.h"

std::string PathKey(const std::string &path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical.string();
}

CFileBinarizer::CFileBinarizer(const BinarizeOptions &options, const std::unordered_set<std::string> &inputKeys,
                               CBatchConsole &console)
    : options(options), inputKeys(inputKeys), console(console) {}

FileResult CFileBinarizer::Process(const std::string &input) {
  if (WasInterrupted()) return FileResult::eAbandoned;
  const std::string output = OutputPathFor(input, options);
  if (inputKeys.count(PathKey(output)) != 0)
    return Fail(input, "its output " + output + " is an input, never replaced");
  std::error_code error;
  if (options.existing != ExistingOutput::eReplace &&
      std::filesystem::exists(std::filesystem::symlink_status(output, error))) {
    if (options.existing == ExistingOutput::eRefuse) {
      return Fail(input, "output " + output + " exists (--force replaces it, --skip-existing leaves it)");
    }
    console.Verbose(input + ": skipped, " + output + " exists");
    return FileResult::eSkipped;
  }

  std::string failure;
  if (!ReadInputImage(input, frame, failure)) return Fail(input, failure);
  if (WasInterrupted()) return FileResult::eAbandoned;
  const int threshold = BinarizeLikeTheDemo(frame, options.settings, images);
  if (WasInterrupted()) return FileResult::eAbandoned;
  if (!WriteOutput(output, failure)) return Fail(input, "cannot write " + output + ": " + failure);
  console.Verbose(input + " -> " + output + " (" + (options.settings.otsu ? "Otsu threshold " : "threshold ") +
                  std::to_string(threshold) + ")");
  return FileResult::eDone;
}

void CFileBinarizer::ReleaseImages() {
  frame.FreePixels();
  images = DemoImages();
  colour.reset();
}

FileResult CFileBinarizer::Fail(const std::string &input, const std::string &reason) {
  console.Error(input, reason);
  return FileResult::eFailed;
}

bool CFileBinarizer::WriteOutput(const std::string &path, std::string &failure) {
  // Without --force a file that appeared since the check is kept, too.
  const ExistingTarget existing =
      options.existing == ExistingOutput::eReplace ? ExistingTarget::eReplace : ExistingTarget::eKeep;
  const CRasterImage &result = *images.result;
  switch (options.format) {
    case OutputFormat::ePng:
      return SavePngGrey(result, path, existing, failure);
    case OutputFormat::ePpm:
      if (colour == nullptr || colour->width != result.width || colour->height != result.height) {
        colour = std::make_unique<CRasterImage>(result.width, result.height, eRGB24Interleaved);
      }
      ImageProcessor::ConvertImage(result, *colour, false);  // grey to colour: three equal channels
      return SaveToFile(*colour, path.c_str(), existing, failure);
    case OutputFormat::ePgm:
    case OutputFormat::eBmp:
      break;
  }
  return SaveToFile(result, path.c_str(), existing, failure);
}

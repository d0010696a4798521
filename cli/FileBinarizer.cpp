/*
 * Turns one input path into one or more binarized outputs and reports how each page ended. Process
 * abandons early if a stop was noted, then sends a single output to ProcessPage and several to
 * ProcessPages, which runs ProcessPage for each. A page is checked against the run's inputs and
 * existing outputs first, then either streamed or read whole, binarized and written. The
 * whole-image path shares frame, images and resolution between its steps, so WriteOutput needs a
 * successful binarization before it.
 */
#include "kivo/cli/FileBinarizer.h"

#include <filesystem>

#include "kivo/cli/ImageHeader.h"
#include "kivo/cli/InputImage.h"
#include "kivo/cli/Interruption.h"
#include "kivo/cli/PageOutputs.h"
#include "kivo/cli/StreamedFile.h"
#include "kivo/cli/ThresholdOptions.h"
#include "kivo/codecs/ImageCodecs.h"

// Resolves links and dot segments so that two spellings of one file compare equal. The weak form
// also accepts a path whose last parts don't exist yet, as is usual for an output. On an error the
// path as given is the key.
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
  const std::vector<std::string> outputs = OutputsOf(input, options);
  if (outputs.size() > 1) return ProcessPages(input, outputs);
  return ProcessPage(input, input, options.reading.page, outputs.front());
}

// Looks at the link itself, so a symbolic link with a missing target still counts as an existing
// output. With eReplace the answer is false without looking at the disk.
bool CFileBinarizer::OutputExists(const std::string &output) const {
  std::error_code error;
  return options.existing != ExistingOutput::eReplace &&
         std::filesystem::exists(std::filesystem::symlink_status(output, error));
}

FileResult CFileBinarizer::ProcessPage(const std::string &input, const std::string &name, int page,
                                       const std::string &output) {
  if (WasInterrupted()) return FileResult::eAbandoned;
  // Comes before the existence check and ignores options.existing, so even --force can't overwrite
  // an input.
  if (inputKeys.count(PathKey(output)) != 0) return Fail(name, "its output " + output + " is an input, never replaced");
  if (OutputExists(output)) {
    if (options.existing == ExistingOutput::eRefuse) {
      return Fail(name, "output " + output + " exists (--force replaces it, --skip-existing leaves it)");
    }
    console.Verbose(name + ": skipped, " + output + " exists");
    return FileResult::eSkipped;
  }

  std::string failure;
  ImageSize size;
  // The header is opened only when despeckling makes the height matter. An unreadable size becomes
  // height 0, which the area reaches, so the file takes the whole-image path.
  if (options.settings.despeckleArea >= 2 && !ReadImageSize(input, size)) size.height = 0;
  if (CanStream(options.settings, size.height)) {
    int threshold = 0;
    failure = BinarizeStreamed(input, output, options, page, WritingOptions(), threshold);
    // Tested before failure, so a stream cut short by a stop counts as abandoned and no error is
    // printed.
    if (WasInterrupted()) return FileResult::eAbandoned;
    if (!failure.empty()) return Fail(name, failure);
    ReportDone(name, output, threshold);
    return FileResult::eDone;
  }
  ReadOptions reading = options.reading;
  // The caller's page replaces the one in options, since ProcessPages passes 0, 1, 2 and so on.
  reading.page = page;
  if (!ReadInputImage(input, reading, frame, resolution, failure)) return Fail(name, failure);
  if (WasInterrupted()) return FileResult::eAbandoned;
  const int threshold = BinarizeLikeTheDemo(frame, options.settings, images);
  if (threshold < 0) return Fail(name, "the minimum method finds no two peaks in its histogram");
  // The last look before writing; from here the page ends as done or failed.
  if (WasInterrupted()) return FileResult::eAbandoned;
  if (!WriteOutput(output, failure)) return Fail(name, "cannot write " + output + ": " + failure);
  ReportDone(name, output, threshold);
  return FileResult::eDone;
}

void CFileBinarizer::ReportDone(const std::string &input, const std::string &output, int threshold) {
  console.Verbose(input + " -> " + output + " (" + DescribeThreshold(options.settings, threshold) + ")");
}

void CFileBinarizer::ReleaseImages() {
  frame.FreePixels();
  images = DemoImages();
}

FileResult CFileBinarizer::Fail(const std::string &input, const std::string &reason) {
  console.Error(input, reason);
  return FileResult::eFailed;
}

WriteOptions CFileBinarizer::WritingOptions() const {
  WriteOptions writing;
  // Without --force a file that appeared since the check is kept, too.
  writing.existing = options.existing == ExistingOutput::eReplace ? ExistingTarget::eReplace : ExistingTarget::eKeep;
  writing.resolution = resolution;
  switch (options.format) {
    case OutputFormat::ePgm:
      writing.format = CodecFormat::ePgm;
      break;
    case OutputFormat::eBmp:
      writing.format = CodecFormat::eBmp;
      break;
    case OutputFormat::ePpm:  // grey rows written with three equal channels
      writing.format = CodecFormat::ePpm;
      break;
    case OutputFormat::ePng:
    case OutputFormat::ePng1:
      writing.format = CodecFormat::ePng;
      // One bit a pixel for ePng1, eight for ePng.
      writing.bits = options.format == OutputFormat::ePng1 ? 1 : 8;
      break;
    case OutputFormat::ePbm:
      writing.format = CodecFormat::ePbm;
      break;
    case OutputFormat::eTiff:  // the result is binary: 1 bit, CCITT G4
      writing.format = CodecFormat::eTiff;
      break;
  }
  return writing;
}

bool CFileBinarizer::WriteOutput(const std::string &path, std::string &failure) {
  failure = WriteImage(*images.result, path, WritingOptions());
  return failure.empty();
}

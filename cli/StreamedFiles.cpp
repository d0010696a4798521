/*
 * Lets a run that works on files serve standard input and output. Prepare makes the temporary
 * files and puts their paths into the options before the run, and Deliver sends the finished
 * output on after it. The destructor removes what the two members still name, so the object has to
 * outlive both the run and Deliver.
 */
#include "kivo/cli/StreamedFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kivo/cli/Interruption.h"
#include "kivo/cli/StandardStreams.h"

namespace {

// The toolkit's reader goes by the ending; PNG and JPEG are told by their
// signature whatever the name.
std::string EndingForSignature(const std::string &path) {
  // A file shorter than two bytes leaves zeros here and ends as .img.
  char magic[2] = {};
  std::ifstream(path, std::ios::binary).read(magic, 2);
  if (magic[0] == 'B' && magic[1] == 'M') return ".bmp";
  if (magic[0] == 'P' && magic[1] == '5') return ".pgm";
  if (magic[0] == 'P' && magic[1] == '6') return ".ppm";
  return ".img";
}

}  // namespace

CStreamedFiles::~CStreamedFiles() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!inputCopy.empty()) std::filesystem::remove(inputCopy, ignored);
  if (!output.empty()) std::filesystem::remove(output, ignored);
}

bool CStreamedFiles::Prepare(BinarizeOptions &options, std::string &failure) {
  if (options.output == "-") {
    output = MakeTemporaryFile("output", EndingOf(options.format), failure);
    if (output.empty()) return false;
    options.output = output;
    options.existing = ExistingOutput::eReplace;  // the empty file just made
    options.standardOutputFile = output;
  }
  if (options.inputs.size() == 1 && options.inputs[0] == "-") {
    const std::string copy = MakeTemporaryFile("input", "", failure);
    if (copy.empty()) return false;
    // Recorded before the copying, so the destructor removes the file when copying or renaming
    // fails.
    inputCopy = copy;
    if (!CopyStandardInputTo(copy, WasInterrupted, failure)) return false;
    const std::string named = copy + EndingForSignature(copy);
    std::error_code error;
    std::filesystem::rename(copy, named, error);
    if (error) {
      failure = "cannot name the copy of standard input: " + error.message();
      return false;
    }
    inputCopy = named;
    options.inputs[0] = named;
    options.allInputs[0] = named;
    options.standardInputFile = named;
  }
  return true;
}

bool CStreamedFiles::Deliver(std::string &failure) { return output.empty() || CopyToStandardOutput(output, failure); }

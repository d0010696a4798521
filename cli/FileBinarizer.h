#pragma once
// One worker's processing of one input after another: read, binarize as the
// demo does, write the output atomically; streamed from reader to writer
// unless the despeckling's area reaches the picture's height. Working images
// of the whole-image path are kept from file to file.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "kivo/cli/BatchConsole.h"
#include "kivo/cli/BinarizeOptions.h"
#include "kivo/cli/BinarizePipeline.h"
#include "kivo/image/RasterImage.h"

enum class FileResult { eDone, eSkipped, eFailed, eAbandoned };

// The key under which a path is compared with the run's inputs.
std::string PathKey(const std::string &path);

class CFileBinarizer {
 public:
  // inputKeys: PathKey of every input of the run, none of which is ever
  // replaced by an output.
  CFileBinarizer(const BinarizeOptions &options, const std::unordered_set<std::string> &inputKeys,
                 CBatchConsole &console);

  // Abandons the file (eAbandoned, nothing written) once an interruption
  // has been noted.
  FileResult Process(const std::string &input);
  // Frees the images kept from file to file.
  void ReleaseImages();

 private:
  // One page of input (name: as the console shows it) to output.
  FileResult ProcessPage(const std::string &input, const std::string &name, int page, const std::string &output);
  // Every page, each to its output: none when one output exists and may not
  // be replaced; failed when any page fails, skipped when all are.
  FileResult ProcessPages(const std::string &input, const std::vector<std::string> &outputs);
  // Whether output is there and not to be replaced.
  bool OutputExists(const std::string &output) const;
  FileResult Fail(const std::string &input, const std::string &reason);
  void ReportDone(const std::string &input, const std::string &output, int threshold);
  WriteOptions WritingOptions() const;
  bool WriteOutput(const std::string &path, std::string &failure);

  const BinarizeOptions &options;
  const std::unordered_set<std::string> &inputKeys;
  CBatchConsole &console;
  CRasterImage frame;
  DemoImages images;
  ScanResolution resolution;  // the input's, kept in the output
};

#pragma once
// "-" as the input and "-o -": standard input is copied to a temporary
// file that the run reads, and the output is written to a temporary file
// that is copied to standard output once it is complete, so that the run
// works on files as always and standard output gets a whole image or
// nothing. The temporary files go with this object.

#include <string>

#include "kivo/cli/BinarizeOptions.h"

class CStreamedFiles {
 public:
  CStreamedFiles() = default;
  ~CStreamedFiles();
  CStreamedFiles(const CStreamedFiles &) = delete;
  CStreamedFiles &operator=(const CStreamedFiles &) = delete;

  // Replaces "-" in options by the temporary files; false with the reason.
  bool Prepare(BinarizeOptions &options, std::string &failure);
  // After a run in which every file was done: the output to standard output.
  bool Deliver(std::string &failure);

 private:
  std::string inputCopy;
  std::string output;
};

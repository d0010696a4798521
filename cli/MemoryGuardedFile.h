#pragma once
// One worker's files under the run's memory budget: the share of each file
// is taken before it is opened, kept while its images are kept for the next
// file of the same size, and an allocation that fails anyway fails that
// file alone, with its size named.

#include <cstdint>
#include <string>

#include "kivo/cli/BatchConsole.h"
#include "kivo/cli/FileBinarizer.h"
#include "kivo/cli/ImageHeader.h"
#include "kivo/cli/MemoryBudget.h"

class CMemoryGuardedFile {
 public:
  CMemoryGuardedFile(const BinarizeOptions &options, CFileBinarizer &binarizer, CMemoryBudget &budget,
                     CBatchConsole &console);
  ~CMemoryGuardedFile();

  CMemoryGuardedFile(const CMemoryGuardedFile &) = delete;
  CMemoryGuardedFile &operator=(const CMemoryGuardedFile &) = delete;

  FileResult Process(const std::string &input);

 private:
  // Gives back the share of the images kept from the last file.
  void ReleaseKept();
  FileResult Fail(const std::string &input, const std::string &reason);

  const BinarizeOptions &options;
  CFileBinarizer &binarizer;
  CMemoryBudget &budget;
  CBatchConsole &console;
  ImageSize kept;  // the size of the images kept from the last file
  std::uint64_t held = 0;
};

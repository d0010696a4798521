// --all-pages: the pages of one input, each binarized to its own output.

#include "kivo/cli/FileBinarizer.h"

FileResult CFileBinarizer::ProcessPages(const std::string &input, const std::vector<std::string> &outputs) {
  // Checked for all pages first, so that a refused input writes no page.
  if (options.existing == ExistingOutput::eRefuse) {
    for (const std::string &output : outputs) {
      if (OutputExists(output)) {
        return Fail(input,
                    "output " + output + " exists (--force replaces it, --skip-existing leaves it), no page written");
      }
    }
  }
  bool failed = false, done = false;
  for (std::size_t page = 0; page < outputs.size(); ++page) {
    const std::string name = input + " page " + std::to_string(page + 1);
    const FileResult result = ProcessPage(input, name, static_cast<int>(page), outputs[page]);
    if (result == FileResult::eAbandoned) return result;
    failed = failed || result == FileResult::eFailed;
    done = done || result == FileResult::eDone;
  }
  if (failed) return FileResult::eFailed;
  return done ? FileResult::eDone : FileResult::eSkipped;
}

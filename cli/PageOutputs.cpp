/*
 * Names the outputs of an input, one per page. CountInputPages has to run first with --all-pages,
 * since PagesOf only looks up the counts it stored and takes an input without an entry as one
 * page.
 */
#include "kivo/cli/PageOutputs.h"

#include <filesystem>

#include "kivo/cli/OutputNames.h"
#include "kivo/codecs/ImageCodecs.h"

void CountInputPages(BinarizeOptions &options) {
  options.pageCounts.clear();
  if (!options.allPages) return;
  for (const std::string &input : options.allInputs) {
    // A new probe for each input, so that no count carries over from the file before.
    ImageProbe probe;
    ProbeImage(input, probe);
    options.pageCounts[input] = probe.pageCount;
  }
}

int PagesOf(const std::string &input, const BinarizeOptions &options) {
  const auto counted = options.pageCounts.find(input);
  return counted == options.pageCounts.end() ? 1 : counted->second;
}

std::string PageOutputPath(const std::string &output, int page, int pageCount) {
  const std::string number = std::to_string(page + 1);
  const std::size_t width = std::to_string(pageCount).size();
  // Page 0 of 12 has number "1" and width 2, so one zero is added: "-p01". The comparison keeps
  // the unsigned difference from wrapping.
  const std::string mark = "-p" + std::string(width > number.size() ? width - number.size() : 0, '0') + number;
  const std::filesystem::path path(output);
  return (path.parent_path() / (path.stem().string() + mark + path.extension().string())).string();
}

std::vector<std::string> OutputsOf(const std::string &input, const BinarizeOptions &options) {
  const std::string output = OutputPathFor(input, options);
  const int pages = PagesOf(input, options);
  if (pages <= 1) return {output};
  std::vector<std::string> outputs;
  for (int page = 0; page < pages; ++page) outputs.push_back(PageOutputPath(output, page, pages));
  return outputs;
}

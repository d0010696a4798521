#include "kivo/cli/OutputPlan.h"

#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

#include "kivo/cli/FileBinarizer.h"
#include "kivo/cli/PageOutputs.h"

namespace {

// More lines than this say nothing more to the person reading them.
constexpr std::size_t kLinesShown = 10;

// Names grouped by a key, groups and names in the order they were first
// named.
class CGroups {
 public:
  void Add(const std::string &key, const std::string &name) {
    const auto [at, added] = index.try_emplace(key, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(name);
  }
  std::vector<std::vector<std::string>> groups;

 private:
  std::unordered_map<std::string, std::size_t> index;
};

// The same name however it is spelt ("a/./b" and "a/b"); links are not
// followed, so that links to one file count as inputs of their own.
std::string SpellingKey(const std::string &path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

void AddClashLines(const CGroups &groups, const std::function<std::string(const std::vector<std::string> &)> &line,
                   std::vector<std::string> &lines) {
  for (const std::vector<std::string> &names : groups.groups) {
    if (names.size() > 1) lines.push_back(line(names));
  }
}

}  // namespace

std::string OutputClashes(const BinarizeOptions &options) {
  if (!options.output.empty()) return {};  // -o takes exactly one input
  CGroups byInput;
  for (const std::string &input : options.allInputs) byInput.Add(SpellingKey(input), input);
  // Inputs, or their pages with --all-pages, by the output they write.
  CGroups byOutput;
  std::unordered_map<std::string, std::string> outputOf;
  for (const std::vector<std::string> &names : byInput.groups) {
    const std::vector<std::string> outputs = OutputsOf(names.front(), options);
    for (std::size_t page = 0; page < outputs.size(); ++page) {
      const std::string name =
          outputs.size() == 1 ? names.front() : names.front() + " page " + std::to_string(page + 1);
      byOutput.Add(PathKey(outputs[page]), name);
      outputOf[name] = outputs[page];
    }
  }

  std::vector<std::string> lines;
  AddClashLines(
      byInput,
      [](const std::vector<std::string> &names) {
        return names.front() + " is listed " + std::to_string(names.size()) + " times";
      },
      lines);
  AddClashLines(
      byOutput,
      [&outputOf](const std::vector<std::string> &names) {
        std::string line;
        for (std::size_t i = 0; i < names.size(); ++i) {
          line += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        return line + " -> " + outputOf.at(names.front());
      },
      lines);
  if (lines.empty()) return {};

  std::string message = "inputs that would write the same output, nothing processed:";
  for (std::size_t i = 0; i < lines.size() && i < kLinesShown; ++i) message += "\n  " + lines[i];
  if (lines.size() > kLinesShown) message += "\n  and " + std::to_string(lines.size() - kLinesShown) + " more";
  return message;
}

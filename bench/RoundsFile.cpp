/*
 * Saves benchmark ratios with their rounds as tab-separated text, reads such text back and merges
 * it into a live registry. Writing nests the runs under each ratio, so the reader attaches every
 * run line to the ratio read last. Merging appends a ratio and its rounds together, since the
 * rounds are found by the ratio's index.
 */
#include "bench/RoundsFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace KivoBench {

namespace {

constexpr const char *kHeader = "kivo ratio rounds, format 1";

// getline yields no field after a trailing tab: "run\t" gives one field, not two, so a run without
// rounds fails the reader's count of 2.
std::vector<std::string> SplitTabs(const std::string &line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// A number that fills the whole field.
bool ParseNumber(const std::string &text, double &value) {
  // strtod consumes nothing of an empty text, so the end test below would take it for a number.
  if (text.empty()) return false;
  char *end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

bool ParseRounds(const std::string &text, std::vector<double> &rounds) {
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    double value = 0;
    if (!ParseNumber(word, value)) return false;
    rounds.push_back(value);
  }
  return !rounds.empty();
}

// A line without its end, also when a text editor or another system ended it
// with a carriage return.
bool ReadLine(std::istream &in, std::string &line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

bool WriteRoundsFile(const std::string &path, const std::vector<Ratio> &ratios, const std::vector<RunResult> &runs) {
  std::FILE *file = std::fopen(path.c_str(), "wb");  // the same lines on every system
  if (file == nullptr) return false;
  std::fprintf(file, "%s\n", kHeader);
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    const Ratio &r = ratios[i];
    std::fprintf(file, "ratio\t%s\t%s\t%.17g\t%s\n", r.frame.c_str(), r.size.c_str(), r.target, r.label.c_str());
    // Every run needs an entry in ratioRounds for each ratio, in the order of ratios.
    for (const RunResult &run : runs) {
      std::fprintf(file, "run\t");
      // 17 significant digits bring the same double back. The space before each value also leads
      // the field; ParseRounds skips it.
      for (const double value : run.ratioRounds[i]) std::fprintf(file, " %.17g", value);
      std::fprintf(file, "\n");
    }
  }
  const bool written = std::ferror(file) == 0;
  // fclose writes out what is still buffered and can fail itself, so both results count. It stands
  // first so that the file is closed after an earlier error too.
  return std::fclose(file) == 0 && written;
}

bool ReadRoundsFile(const std::string &path, std::vector<MeasuredRatio> &ratios, std::string &error) {
  std::ifstream in(path);
  std::string line;
  if (!in || !ReadLine(in, line) || line != kHeader) {
    error = path + ": not a file of ratio rounds";
    return false;
  }
  for (int number = 2; ReadLine(in, line); ++number) {
    const std::vector<std::string> fields = SplitTabs(line);
    MeasuredRatio measured;
    std::vector<double> rounds;
    if (fields.size() == 5 && fields[0] == "ratio" && ParseNumber(fields[3], measured.ratio.target)) {
      measured.ratio.frame = fields[1];
      measured.ratio.size = fields[2];
      measured.ratio.label = fields[4];
      ratios.push_back(std::move(measured));
    } else if (fields.size() == 2 && fields[0] == "run" && !ratios.empty() && ParseRounds(fields[1], rounds)) {
      ratios.back().runs.push_back(rounds);
    } else {
      error = path + ":" + std::to_string(number) + ": not a ratio or run line";
      return false;
    }
  }
  return true;
}

int AddMeasuredRatios(const std::vector<MeasuredRatio> &measured, const std::string &filter, Registry &registry,
                      std::vector<RunResult> &runs) {
  int added = 0;
  for (const MeasuredRatio &m : measured) {
    // Equal counts also keep m.runs[r] in range below.
    if (m.runs.size() != runs.size() || !RatioMatches(m.ratio, filter)) continue;
    registry.AddRatio(m.ratio);
    for (std::size_t r = 0; r < runs.size(); ++r) runs[r].ratioRounds.push_back(m.runs[r]);
    ++added;
  }
  return added;
}

}  // namespace KivoBench

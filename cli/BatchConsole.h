#pragma once
// Everything the command tells the person running it, on standard error,
// from any worker thread: errors with the input's name, verbose lines, a
// progress line that is redrawn in place (only on a terminal) and the
// summary line.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CBatchConsole {
 public:
  CBatchConsole(std::size_t total, bool quiet, bool verbose, bool terminal);

  // Lines show name instead of path (a temporary file behind "-").
  void ShowAs(const std::string &path, const std::string &name);

  void Error(const std::string &input, const std::string &reason);
  void Verbose(const std::string &line);
  // One more file finished (done, skipped or failed).
  void FileFinished();
  void Summary(std::size_t done, std::size_t skipped, std::size_t failed, bool interrupted);

 private:
  void ClearProgressLine();
  void DrawProgressLine(std::chrono::steady_clock::time_point now);
  double SecondsSinceStart(std::chrono::steady_clock::time_point now) const;
  std::string Shown(std::string text) const;

  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> shownNames;
  const std::size_t total;
  const bool quiet;
  const bool verbose;
  const bool progress;
  std::size_t finished = 0;
  bool lineShown = false;
  const std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point lastDrawn;
};

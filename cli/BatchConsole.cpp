/*
 * Prints a batch run's messages and its progress on standard error, one at a time under a mutex so
 * that lines from different threads do not mix. The progress line has no newline and stays at the
 * cursor, so each message first erases it, and lineShown records whether there is one to erase.
 * ShowAs takes no lock, so its calls belong before the worker threads start.
 */
#include "kivo/cli/BatchConsole.h"

#include <cstdio>

namespace {

// Often enough to look alive, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kRedrawInterval{100};

}  // namespace

CBatchConsole::CBatchConsole(std::size_t total, bool quiet, bool verbose, bool terminal)
    : total(total),
      quiet(quiet),
      verbose(verbose && !quiet),
      progress(terminal && !quiet),
      start(std::chrono::steady_clock::now()),
      lastDrawn(start) {}

void CBatchConsole::ShowAs(const std::string &path, const std::string &name) {
  if (!path.empty()) shownNames.emplace_back(path, name);
}

// Errors appear even when quiet is set. The reason goes through Shown as well, since it may quote
// the temporary path.
void CBatchConsole::Error(const std::string &input, const std::string &reason) {
  const std::lock_guard<std::mutex> guard(lock);
  ClearProgressLine();
  std::fprintf(stderr, "kivo-binarize: %s: %s\n", Shown(input).c_str(), Shown(reason).c_str());
}

void CBatchConsole::Verbose(const std::string &line) {
  if (!verbose) return;
  const std::lock_guard<std::mutex> guard(lock);
  ClearProgressLine();
  std::fprintf(stderr, "%s\n", Shown(line).c_str());
}

void CBatchConsole::FileFinished() {
  const std::lock_guard<std::mutex> guard(lock);
  ++finished;
  if (!progress) return;
  const auto now = std::chrono::steady_clock::now();
  // Redraws are dropped within 100 ms of the last one, except for the last file, so the count
  // still reaches the total.
  if (now - lastDrawn < kRedrawInterval && finished != total) return;
  lastDrawn = now;
  DrawProgressLine(now);
}

void CBatchConsole::Summary(std::size_t done, std::size_t skipped, std::size_t failed, bool interrupted) {
  const std::lock_guard<std::mutex> guard(lock);
  ClearProgressLine();
  if (quiet) return;
  std::fprintf(stderr, "kivo-binarize: %zu done, %zu skipped, %zu failed in %.2f s%s\n", done, skipped, failed,
               SecondsSinceStart(std::chrono::steady_clock::now()), interrupted ? " (interrupted)" : "");
}

void CBatchConsole::ClearProgressLine() {
  if (!lineShown) return;
  std::fputs("\r\033[K", stderr);
  lineShown = false;
}

void CBatchConsole::DrawProgressLine(std::chrono::steady_clock::time_point now) {
  const double seconds = SecondsSinceStart(now);
  const double rate = seconds > 0 ? static_cast<double>(finished) / seconds : 0;
  // Example: 40 of 240 files in 20 s is 2 files/s; the other 200 need 100 s, shown as 1:40.
  const long left = rate > 0 ? static_cast<long>(static_cast<double>(total - finished) / rate + 0.5) : 0;
  std::fprintf(stderr, "\r\033[K%zu/%zu files, %.1f files/s, %ld:%02ld left", finished, total, rate, left / 60,
               left % 60);
  std::fflush(stderr);
  lineShown = true;
}

double CBatchConsole::SecondsSinceStart(std::chrono::steady_clock::time_point now) const {
  return std::chrono::duration<double>(now - start).count();
}

std::string CBatchConsole::Shown(std::string text) const {
  for (const auto &[path, name] : shownNames) {
    // The search resumes behind the inserted name, so a name that contains the path is not
    // replaced again. An empty path would match forever, which is why ShowAs drops it.
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + name.size())) {
      text.replace(at, path.size(), name);
    }
  }
  return text;
}

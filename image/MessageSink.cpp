#include "kivo/image/detail/MessageSink.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace kivo::detail {

namespace {

// Constant-initialised: a line printed while static objects are being
// constructed finds the sink already in place.
struct SinkSetting {
  MessageSink sink = nullptr;
  void *context = nullptr;
};
std::mutex settingLock;
SinkSetting setting;

SinkSetting CurrentSetting() {
  const std::lock_guard<std::mutex> guard(settingLock);
  return setting;
}

}  // namespace

}  // namespace kivo::detail

void SetMessageSink(MessageSink sink, void *context) {
  using namespace kivo::detail;
  const std::lock_guard<std::mutex> guard(settingLock);
  setting = SinkSetting{sink, context};
}

namespace kivo::detail {

void PrintMessage(const char *format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, arguments);
  va_end(arguments);

  // The sink is called outside the lock: it may print a line of its own.
  const SinkSetting current = CurrentSetting();
  if (current.sink != nullptr) {
    current.sink(line.c_str(), current.context);
    return;
  }
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace kivo::detail

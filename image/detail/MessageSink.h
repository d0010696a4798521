#pragma once

#include "kivo/image/MessageSink.h"

namespace kivo::detail {

// Formats one line, printf style, without its line end, and hands it to
// the sink that is set (SetMessageSink).
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void PrintMessage(const char *format, ...);

}  // namespace kivo::detail

#pragma once

namespace kivo::detail {
// Where the toolkit's diagnostic lines go: the operations' error lines, the
// plug-in's load lines, the writers' failures. By default each line goes to
// standard output exactly as printed before there was a sink; a program that
// embeds the toolkit may route the lines elsewhere, or drop them.

// Receives one line without its line end, and the context given with it.
// May be called from any thread that runs an operation.
using MessageSink = void (*)(const char *line, void *context);

// Sends every later line to sink with context; a null sink restores
// standard output. The caller keeps context valid while the sink is set.
void SetMessageSink(MessageSink sink, void *context);

// Formats one line, printf style, without its line end, and hands it to
// the sink that is set.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void PrintMessage(const char *format, ...);

}  // namespace kivo::detail

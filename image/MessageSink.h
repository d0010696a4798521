#pragma once
/// \file
/// Where the toolkit's diagnostic lines go: the operations' error lines, the
/// performance plug-in's load lines, the writers' failures. By default each
/// line goes to standard output, as the toolkit has always printed it; a
/// program that embeds the toolkit may route the lines elsewhere (a log, a
/// window) or drop them.

/// Receives one line without its line end, and the context given with it.
/// May be called from any thread that runs an operation, and before main
/// (the plug-in's load line is printed while static objects are made).
using MessageSink = void (*)(const char *line, void *context);

/// Sends every later line to sink with context; a null sink restores
/// standard output. The caller keeps context valid while the sink is set.
void SetMessageSink(MessageSink sink, void *context);

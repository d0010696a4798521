#pragma once
// Every failure of the window system is shown in a message box without owner,
// and the program goes on. Tests replace the box with a sink of their own so
// that they can see text, caption and flags without a dialog blocking them.

#include <windows.h>

namespace kivo::detail {

// A creation failure: caption "ERROR", warning icon.
void ShowCreationFailure(const char *text);
// A failure while tearing down: caption "SHUTDOWN ERROR", information icon.
void ShowShutdownFailure(const char *text);

typedef void (*MessageBoxSink)(const char *text, const char *caption, UINT flags);
// Null restores the real MessageBoxA.
void SetMessageBoxSink(MessageBoxSink sink);

}  // namespace kivo::detail

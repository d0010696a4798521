#pragma once
// Every failure of the window system is shown in a modal message dialog
// without a parent window, and the program goes on. Tests replace the dialog
// with a sink of their own, so that they see text and caption without a
// dialog blocking them.

namespace kivo::detail {

// A creation failure: caption "ERROR", warning icon.
void ShowCreationFailure(const char *text);
// A failure while tearing down: caption "SHUTDOWN ERROR", information icon.
void ShowShutdownFailure(const char *text);

enum class FailureKind { eCreation, eShutdown };
typedef void (*MessageBoxSink)(const char *text, const char *caption, FailureKind kind);
// Null restores the real dialog.
void SetMessageBoxSink(MessageBoxSink sink);

}  // namespace kivo::detail

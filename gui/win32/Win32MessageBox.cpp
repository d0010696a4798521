/*
 * Both failure reporters funnel into one function, which calls the installed sink or else blocks
 * in a modal box until dismissed.
 */
#include "kivo/gui/win32/Win32MessageBox.h"

namespace kivo::detail {

namespace {

// One sink serves the whole process and stays installed until replaced.
MessageBoxSink messageBoxSink = nullptr;

void Show(const char *text, const char *caption, UINT flags) {
  if (messageBoxSink != nullptr)
    messageBoxSink(text, caption, flags);
  else
    MessageBoxA(nullptr, text, caption, flags);
}

}  // namespace

void ShowCreationFailure(const char *text) { Show(text, "ERROR", MB_OK | MB_ICONWARNING); }

void ShowShutdownFailure(const char *text) { Show(text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION); }

void SetMessageBoxSink(MessageBoxSink sink) { messageBoxSink = sink; }

}  // namespace kivo::detail

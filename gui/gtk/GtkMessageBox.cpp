/*
 * Both failure reports pass through one helper, which calls the installed sink or, without one,
 * blocks until the user answers a dialog.
 */
#include "kivo/gui/gtk/GtkMessageBox.h"

#include <gtk/gtk.h>

namespace kivo::detail {

namespace {

MessageBoxSink messageBoxSink = nullptr;

void Show(const char *text, const char *caption, FailureKind kind) {
  if (messageBoxSink != nullptr) {
    messageBoxSink(text, caption, kind);
    return;
  }
  const GtkMessageType type = kind == FailureKind::eCreation ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
  // The text is an argument to "%s", so a percent sign in it prints literally.
  GtkWidget *dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", text);
  gtk_window_set_title(GTK_WINDOW(dialog), caption);
  // Runs a nested main loop, so timeouts and redraws still fire meanwhile.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace

void ShowCreationFailure(const char *text) { Show(text, "ERROR", FailureKind::eCreation); }

void ShowShutdownFailure(const char *text) { Show(text, "SHUTDOWN ERROR", FailureKind::eShutdown); }

void SetMessageBoxSink(MessageBoxSink sink) { messageBoxSink = sink; }

}  // namespace kivo::detail

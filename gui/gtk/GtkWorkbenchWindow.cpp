// The workbench extension, GTK edition: a blocking wait on GLib's main
// context, key presses (and Tab along the tab order) taken at the top-level
// window before its focused widget sees them, the file chooser, the
// monitor's work area and drops of file URIs on the window.

#include <gtk/gtk.h>

#include <atomic>
#include <vector>

#include "kivo/gui/TabOrder.h"
#include "kivo/gui/WorkbenchWindowInterface.h"
#include "kivo/gui/gtk/GtkWidgets.h"

using kivo::detail::FromHandle;

namespace {

int ModifiersOf(guint state) {
  return ((state & GDK_SHIFT_MASK) ? 1 : 0) | ((state & GDK_CONTROL_MASK) ? 2 : 0) | ((state & GDK_MOD1_MASK) ? 4 : 0);
}

// The key as the extension reports it, or 0 for keys it does not report
// (arrows and the like stay with the focused widget).
int KeyOf(const GdkEventKey &event) {
  if (event.keyval == GDK_KEY_Escape) return eKeyEscape;
  const gunichar character = gdk_keyval_to_unicode(gdk_keyval_to_lower(event.keyval));
  return (character > 32 && character < 127) ? static_cast<int>(character) : 0;
}

std::atomic<bool> wakeQueued{false};

gboolean OnWake(gpointer /*data*/) {
  wakeQueued = false;
  return G_SOURCE_REMOVE;
}

gboolean OnTimeout(gpointer data) {
  *static_cast<bool *>(data) = true;
  return G_SOURCE_REMOVE;
}

class CGtkWorkbenchWindow : public CWorkbenchWindowInterface {
 public:
  explicit CGtkWorkbenchWindow(GtkWidget *topLevel) : topLevel(topLevel) {
    keyHandler = g_signal_connect(topLevel, "key-press-event", G_CALLBACK(OnKeyPress), this);
    gtk_drag_dest_set(topLevel, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(topLevel);
    dropHandler = g_signal_connect(topLevel, "drag-data-received", G_CALLBACK(OnDragDataReceived), this);
  }

  ~CGtkWorkbenchWindow() override {
    g_signal_handler_disconnect(topLevel, keyHandler);
    g_signal_handler_disconnect(topLevel, dropHandler);
    gtk_drag_dest_unset(topLevel);
  }

  // One iteration of the main context that may block: it returns after it
  // dispatched what woke it, an event or the timeout's own source.
  void WaitForEvents(int timeoutMilliseconds) override {
    if (gtk_events_pending()) return;
    bool timedOut = false;
    guint timeout = 0;
    if (timeoutMilliseconds >= 0)
      timeout = g_timeout_add(static_cast<guint>(timeoutMilliseconds), OnTimeout, &timedOut);
    g_main_context_iteration(nullptr, TRUE);
    if (timeout != 0 && !timedOut) g_source_remove(timeout);
  }

  // A wake-up is an idle source rather than g_main_context_wakeup: the
  // source stays ready until a pump dispatches it, so a wake-up that comes
  // before the wait, or during a check for pending events, is not lost.
  // One is queued at a time.
  void Wake() override {
    if (!wakeQueued.exchange(true)) g_idle_add(OnWake, nullptr);
  }

  bool ChooseFile(FileDialogKind kind, const std::string &suggestedName, std::string &path) override {
    const bool save = kind == FileDialogKind::eSave;
    GtkWidget *dialog =
        gtk_file_chooser_dialog_new(save ? "Save Result" : "Open Image", GTK_WINDOW(topLevel),
                                    save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                    GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog);
    if (save) {
      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      if (!suggestedName.empty()) gtk_file_chooser_set_current_name(chooser, suggestedName.c_str());
    }
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
      if (char *fileName = gtk_file_chooser_get_filename(chooser)) {
        path = fileName;
        g_free(fileName);
        chosen = true;
      }
    }
    gtk_widget_destroy(dialog);
    return chosen;
  }

  void SetWorkbenchCallback(CWorkbenchEventInterface *newCallback) override { callback = newCallback; }
  void SetTabOrder(const std::vector<WidgetHandle> &widgets) override { tabOrder = widgets; }

 private:
  // The focus may sit inside a widget's control (a combo box's button).
  int FocusedIndex() const {
    GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(topLevel));
    for (size_t i = 0; focus != nullptr && i < tabOrder.size(); ++i) {
      GtkWidget *control = FromHandle(tabOrder[i])->control;
      if (focus == control || gtk_widget_is_ancestor(focus, control)) return static_cast<int>(i);
    }
    return -1;
  }

  void MoveFocus(bool forward) {
    const int next =
        kivo::detail::NextInTabOrder(static_cast<int>(tabOrder.size()), FocusedIndex(), forward, [&](int i) {
          const auto *widget = FromHandle(tabOrder[static_cast<size_t>(i)]);
          return gtk_widget_is_visible(widget->frame) && gtk_widget_is_sensitive(widget->control);
        });
    if (next >= 0) gtk_widget_grab_focus(FromHandle(tabOrder[static_cast<size_t>(next)])->control);
  }

  static gboolean OnKeyPress(GtkWidget * /*widget*/, GdkEventKey *event, gpointer data) {
    auto *self = static_cast<CGtkWorkbenchWindow *>(data);
    if ((event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab) && !self->tabOrder.empty()) {
      self->MoveFocus(event->keyval == GDK_KEY_Tab && (event->state & GDK_SHIFT_MASK) == 0);
      return TRUE;
    }
    const int key = KeyOf(*event);
    if (key == 0 || self->callback == nullptr) return FALSE;
    return self->callback->WorkbenchKeyPressed(key, ModifiersOf(event->state)) ? TRUE : FALSE;
  }

  static void OnDragDataReceived(GtkWidget * /*widget*/, GdkDragContext * /*context*/, gint /*x*/, gint /*y*/,
                                 GtkSelectionData *data, guint /*info*/, guint /*time*/, gpointer self) {
    auto *window = static_cast<CGtkWorkbenchWindow *>(self);
    gchar **uris = gtk_selection_data_get_uris(data);
    if (uris == nullptr) return;
    for (gchar **uri = uris; *uri != nullptr && window->callback != nullptr; ++uri) {
      if (gchar *fileName = g_filename_from_uri(*uri, nullptr, nullptr)) {
        window->callback->FileDropped(fileName);
        g_free(fileName);
        break;  // one picture at a time
      }
    }
    g_strfreev(uris);
  }

  GtkWidget *topLevel;
  gulong keyHandler = 0;
  gulong dropHandler = 0;
  CWorkbenchEventInterface *callback = nullptr;
  std::vector<WidgetHandle> tabOrder;
};

}  // namespace

ScreenArea GetScreenWorkArea() {
  ScreenArea area;
  GdkDisplay *display = gdk_display_get_default();
  if (display == nullptr) return area;
  GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return area;
  GdkRectangle rectangle;
  gdk_monitor_get_workarea(monitor, &rectangle);
  area.x = rectangle.x;
  area.y = rectangle.y;
  area.width = rectangle.width;
  area.height = rectangle.height;
  return area;
}

CWorkbenchWindowInterface *CreateWorkbenchWindow(CMainWindowInterface & /*window*/, WidgetHandle anchor) {
  if (anchor == nullptr) return nullptr;
  GtkWidget *topLevel = gtk_widget_get_toplevel(FromHandle(anchor)->frame);
  if (!GTK_IS_WINDOW(topLevel)) return nullptr;
  return new CGtkWorkbenchWindow(topLevel);
}

// The frame of the GTK main window: the top-level window with a client area
// of exactly the requested size, the process-wide window counters, the close
// rule and destruction.

#include "kivo/gui/gtk/GtkMainWindow.h"

#include <algorithm>

#include "kivo/gui/gtk/GtkApplicationHandler.h"

namespace kivo::detail {

namespace {

// Main windows that exist, and those of them that have received a close
// request. One thread touches them, so no lock.
int windowCount = 0;
int closedWindowCount = 0;

gboolean OnDeleteEvent(GtkWidget * /*window*/, GdkEvent * /*event*/, gpointer data) {
  static_cast<CGtkMainWindow *>(data)->HandleCloseRequest();
  return TRUE;  // never destroyed by a close request
}

}  // namespace

// The window cannot be resized and holds only the client area, so its size
// is the client area's. The position is the frame's top-left corner, never
// above or left of the screen origin; a window manager may place it anew.
CGtkMainWindow::CGtkMainWindow(int x, int y, int width, int height, const char *title) {
  ++windowCount;
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), title);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_gravity(GTK_WINDOW(window), GDK_GRAVITY_NORTH_WEST);
  gtk_window_move(GTK_WINDOW(window), std::max(x, 0), std::max(y, 0));
  clientArea = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_size_request(clientArea, std::max(width, 1), std::max(height, 1));
  gtk_container_add(GTK_CONTAINER(window), clientArea);
  gtk_widget_show(clientArea);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDeleteEvent), this);
}

CGtkMainWindow::~CGtkMainWindow() {
  DestroyWidgets();
  gtk_widget_destroy(window);
  --windowCount;
  if (closed) --closedWindowCount;
}

// The last added first: a widget's children were added after it and sit in
// its frame.
void CGtkMainWindow::DestroyWidgets() {
  while (!widgets.empty()) {
    CGtkWidget &widget = *widgets.back();
    if (widget.kind == eImageWindow)
      ReleaseImageWindow(static_cast<CGtkImageWindow &>(widget));
    else if (widget.kind == eOpenGLWindow)
      ReleaseOpenGLWindow(static_cast<CGtkOpenGLWindow &>(widget));
    g_signal_handlers_disconnect_by_data(widget.control, &widget);
    gtk_widget_destroy(widget.frame);
    widgets.pop_back();
  }
}

int CGtkMainWindow::WindowCount() { return windowCount; }

int CGtkMainWindow::ClosedWindowCount() { return closedWindowCount; }

void CGtkMainWindow::SetEventCallback(CMainWindowEventInterface *callback) { eventCallback = callback; }

// Closing hides the window while another main window is still open, and
// otherwise asks the application to end; the window is never destroyed here.
// A window counts as closed once, however often it is asked to close.
void CGtkMainWindow::HandleCloseRequest() {
  if (!closed) {
    closed = true;
    ++closedWindowCount;
  }
  if (closedWindowCount < windowCount)
    gtk_widget_hide(window);
  else
    CGtkApplicationHandler::PostQuitRequest();
}

void CGtkMainWindow::PlaceInFrame(CGtkWidget &widget, GtkWidget *control, int x, int y, int width, int height,
                                  WidgetHandle parent) {
  GtkWidget *parentFrame = parent != nullptr ? FromHandle(parent)->frame : clientArea;
  widget.control = control;
  widget.frame = gtk_layout_new(nullptr, nullptr);
  gtk_widget_set_size_request(widget.frame, std::max(width, 0), std::max(height, 0));
  gtk_widget_set_size_request(control, std::max(width, 0), std::max(height, 0));
  gtk_layout_put(GTK_LAYOUT(widget.frame), control, 0, 0);
  gtk_layout_put(GTK_LAYOUT(parentFrame), widget.frame, x, y);
  gtk_widget_show(control);
  gtk_widget_show(widget.frame);
}

WidgetHandle CGtkMainWindow::Append(std::unique_ptr<CGtkWidget> widget) {
  widget->index = static_cast<std::int32_t>(widgets.size());
  widgets.push_back(std::move(widget));
  return ToHandle(widgets.back().get());
}

CBlockedChangeReport::CBlockedChangeReport(CGtkWidget &widget) : widget(widget) {
  if (widget.changeHandler != 0) g_signal_handler_block(widget.control, widget.changeHandler);
}

CBlockedChangeReport::~CBlockedChangeReport() {
  if (widget.changeHandler != 0) g_signal_handler_unblock(widget.control, widget.changeHandler);
}

}  // namespace kivo::detail

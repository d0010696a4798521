// Turns GTK's signals of a main window's widgets into event callbacks. Every
// signal handled here is emitted from inside the main loop's iterations that
// the pump runs: the changes that the program itself makes are not reported
// (their handlers are blocked meanwhile), and drawing happens only there.

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <cmath>

#include "kivo/gui/gtk/GtkMainWindow.h"

namespace kivo::detail {

namespace {

CGtkWidget &RecordOf(gpointer data) { return *static_cast<CGtkWidget *>(data); }

void OnClicked(GtkButton * /*button*/, gpointer data) { RecordOf(data).owner.ReportButtonPushed(RecordOf(data)); }

void OnToggled(GtkToggleButton *checkBox, gpointer data) {
  RecordOf(data).owner.ReportValueChanged(RecordOf(data), gtk_toggle_button_get_active(checkBox) ? 1 : 0);
}

void OnTextChanged(GtkEditable * /*entry*/, gpointer data) {
  RecordOf(data).owner.ReportValueChanged(RecordOf(data), -1);
}

void OnSelectionChanged(GtkComboBox *combo, gpointer data) {
  RecordOf(data).owner.ReportValueChanged(RecordOf(data), gtk_combo_box_get_active(combo));
}

// Reports before GTK draws the slider, which then draws itself as usual.
gboolean OnTrackbarDraw(GtkWidget * /*scale*/, cairo_t * /*cr*/, gpointer data) {
  RecordOf(data).owner.ReportTrackbarDrawn(RecordOf(data));
  return FALSE;
}

gboolean OnButtonEvent(GtkWidget * /*widget*/, GdkEventButton *event, gpointer data) {
  return RecordOf(data).owner.HandleButton(RecordOf(data), *event);
}

gboolean OnMotion(GtkWidget * /*widget*/, GdkEventMotion *event, gpointer data) {
  return RecordOf(data).owner.HandleMotion(RecordOf(data), *event);
}

gboolean OnKey(GtkWidget * /*widget*/, GdkEventKey *event, gpointer data) {
  return RecordOf(data).owner.HandleKey(RecordOf(data), *event);
}

// Button numbers of the contract: 0 left, 1 right, 2 middle; other buttons
// are not reported.
int ButtonNumber(guint button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY:
      return 0;
    case GDK_BUTTON_SECONDARY:
      return 1;
    case GDK_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The pointer's pixel in the widget, and whether it lies over the widget.
// After a press X keeps sending the pointer's events to the pressed widget
// (an implicit grab); the window systems agree on reporting only the events
// over the widget itself.
bool PointerOver(GtkWidget *widget, double eventX, double eventY, int &x, int &y) {
  x = static_cast<int>(std::floor(eventX));
  y = static_cast<int>(std::floor(eventY));
  return x >= 0 && y >= 0 && x < gtk_widget_get_allocated_width(widget) && y < gtk_widget_get_allocated_height(widget);
}

// The one character the key produces, or 0. Control with a letter gives the
// control character, as a keyboard does in a terminal.
char TranslateKey(const GdkEventKey &event) {
  const guint32 character = gdk_keyval_to_unicode(event.keyval);
  if (character == 0 || character > 0xFF) return 0;
  if ((event.state & GDK_CONTROL_MASK) != 0) {
    if (character >= '@' && character <= '_') return static_cast<char>(character - '@');
    if (character >= 'a' && character <= 'z') return static_cast<char>(character - 'a' + 1);
  }
  return static_cast<char>(character);
}

}  // namespace

void CGtkMainWindow::ConnectChangeReport(CGtkWidget &widget) {
  switch (widget.kind) {
    case eButton:
      widget.changeHandler = g_signal_connect(widget.control, "clicked", G_CALLBACK(OnClicked), &widget);
      break;
    case eCheckBox:
      widget.changeHandler = g_signal_connect(widget.control, "toggled", G_CALLBACK(OnToggled), &widget);
      break;
    case eTextEdit:
      widget.changeHandler = g_signal_connect(widget.control, "changed", G_CALLBACK(OnTextChanged), &widget);
      break;
    case eComboBox:
      widget.changeHandler = g_signal_connect(widget.control, "changed", G_CALLBACK(OnSelectionChanged), &widget);
      break;
    case eTrackbar:
      // Drawing happens only inside the pump, so this handler is never blocked.
      g_signal_connect(widget.control, "draw", G_CALLBACK(OnTrackbarDraw), &widget);
      break;
    default:
      break;
  }
}

void CGtkMainWindow::ConnectInputHandlers(CGtkWidget &widget) {
  gtk_widget_add_events(widget.control, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                            GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  gtk_widget_set_can_focus(widget.control, TRUE);
  g_signal_connect(widget.control, "button-press-event", G_CALLBACK(OnButtonEvent), &widget);
  g_signal_connect(widget.control, "button-release-event", G_CALLBACK(OnButtonEvent), &widget);
  g_signal_connect(widget.control, "motion-notify-event", G_CALLBACK(OnMotion), &widget);
  g_signal_connect(widget.control, "key-press-event", G_CALLBACK(OnKey), &widget);
  g_signal_connect(widget.control, "key-release-event", G_CALLBACK(OnKey), &widget);
}

void CGtkMainWindow::ReportButtonPushed(CGtkWidget &widget) {
  if (eventCallback != nullptr) eventCallback->ButtonPushed(ToHandle(&widget));
}

void CGtkMainWindow::ReportValueChanged(CGtkWidget &widget, int value) {
  if (eventCallback != nullptr) eventCallback->ValueChanged(ToHandle(&widget), value);
}

void CGtkMainWindow::ReportTrackbarDrawn(CGtkWidget &trackbar) {
  int position = 0;
  if (eventCallback != nullptr && GetValue(ToHandle(&trackbar), position))
    eventCallback->ValueChanged(ToHandle(&trackbar), position);
}

// A press gives the window the keyboard focus, so that the keys that follow
// are reported for it. The selection of an image window sees each left-button
// event before the callback does. Repeated presses (double clicks) come as
// presses of their own as well and are not reported twice.
bool CGtkMainWindow::HandleButton(CGtkWidget &target, const GdkEventButton &event) {
  const int button = ButtonNumber(event.button);
  int x = 0, y = 0;
  if (button < 0 || (event.type != GDK_BUTTON_PRESS && event.type != GDK_BUTTON_RELEASE)) return TRUE;
  if (!PointerOver(target.control, event.x, event.y, x, y)) return TRUE;
  auto *imageWindow = target.kind == eImageWindow ? static_cast<CGtkImageWindow *>(&target) : nullptr;
  if (event.type == GDK_BUTTON_PRESS) {
    if (imageWindow != nullptr && button == 0) StartSelection(*imageWindow, x, y);
    if (eventCallback != nullptr) eventCallback->MouseDown(ToHandle(&target), button, x, y);
    gtk_widget_grab_focus(target.control);
  } else {
    if (imageWindow != nullptr && button == 0) EndSelection(*imageWindow);
    if (eventCallback != nullptr) eventCallback->MouseUp(ToHandle(&target), button, x, y);
  }
  return TRUE;
}

bool CGtkMainWindow::HandleMotion(CGtkWidget &target, const GdkEventMotion &event) {
  int x = 0, y = 0;
  if (!PointerOver(target.control, event.x, event.y, x, y)) return TRUE;
  if (target.kind == eImageWindow) UpdateSelection(static_cast<CGtkImageWindow &>(target), x, y);
  if (eventCallback != nullptr) eventCallback->MouseMove(ToHandle(&target), x, y);
  return TRUE;
}

// Keys pressed with Alt held, and the Alt and F10 keys themselves, belong to
// the window's menu and the window manager, and are not reported, as on
// Win32; every other key is consumed, so that GTK moves no focus on Tab.
bool CGtkMainWindow::HandleKey(CGtkWidget &target, const GdkEventKey &event) {
  if ((event.state & GDK_MOD1_MASK) != 0 || event.keyval == GDK_KEY_Alt_L || event.keyval == GDK_KEY_Alt_R ||
      event.keyval == GDK_KEY_F10)
    return FALSE;
  if (eventCallback == nullptr) return TRUE;
  const char key = TranslateKey(event);
  if (event.type == GDK_KEY_PRESS)
    eventCallback->KeyDown(ToHandle(&target), key);
  else
    eventCallback->KeyUp(ToHandle(&target), key);
  return TRUE;
}

}  // namespace kivo::detail

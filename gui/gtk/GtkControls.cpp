// The standard controls of a main window, built on GTK's widgets, and the
// operations that read and write them.

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "kivo/gui/gtk/GtkMainWindow.h"

namespace kivo::detail {

namespace {

bool HasText(const CGtkWidget *widget) {
  return widget != nullptr &&
         (widget->kind == eButton || widget->kind == eLabel || widget->kind == eCheckBox || widget->kind == eTextEdit);
}

// GTK takes UTF-8. A text that is not valid UTF-8 is read as Latin-1, so
// that every 8-bit text is shown instead of being refused.
std::string AsUtf8(const char *text) {
  if (text == nullptr) return std::string();
  if (g_utf8_validate(text, -1, nullptr)) return text;
  gchar *converted = g_convert(text, -1, "UTF-8", "ISO-8859-1", nullptr, nullptr, nullptr);
  std::string result = converted != nullptr ? converted : "";
  g_free(converted);
  return result;
}

const char *TextOf(const CGtkWidget &widget) {
  switch (widget.kind) {
    case eButton:
    case eCheckBox:
      return gtk_button_get_label(GTK_BUTTON(widget.control));
    case eLabel:
      return gtk_label_get_text(GTK_LABEL(widget.control));
    default:
      return gtk_entry_get_text(GTK_ENTRY(widget.control));
  }
}

// The trackbar keeps its range as two signed 16-bit numbers, as the Win32
// trackbar does, so that both window systems show the same range.
int TrackbarLimit(int value) { return static_cast<std::int16_t>(value); }

int ComboItemCount(GtkWidget *combo) {
  return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(combo)), nullptr);
}

// An index outside the list selects nothing.
void SelectComboItem(GtkWidget *combo, int index) {
  gtk_combo_box_set_active(GTK_COMBO_BOX(combo), index >= 0 && index < ComboItemCount(combo) ? index : -1);
}

// Whether one of the two keys with these symbols is held, asked of the X
// server now, not taken from the last event.
bool KeyHeld(Display *display, const char keys[32], KeySym left, KeySym right) {
  for (KeySym symbol : {left, right}) {
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) return true;
  }
  return false;
}

}  // namespace

WidgetHandle CGtkMainWindow::AppendControl(std::unique_ptr<CGtkWidget> widget, GtkWidget *control, int x, int y,
                                           int width, int height, WidgetHandle parent) {
  PlaceInFrame(*widget, control, x, y, width, height, parent);
  ConnectChangeReport(*widget);
  return Append(std::move(widget));
}

WidgetHandle CGtkMainWindow::AddButton(int x, int y, int width, int height, const char *caption, WidgetHandle parent) {
  GtkWidget *button = gtk_button_new_with_label(AsUtf8(caption).c_str());
  return AppendControl(std::make_unique<CGtkWidget>(eButton, *this), button, x, y, width, height, parent);
}

// Text starts at the top left, as in a static control.
WidgetHandle CGtkMainWindow::AddLabel(int x, int y, int width, int height, const char *text, WidgetHandle parent) {
  GtkWidget *label = gtk_label_new(AsUtf8(text).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  return AppendControl(std::make_unique<CGtkWidget>(eLabel, *this), label, x, y, width, height, parent);
}

WidgetHandle CGtkMainWindow::AddCheckBox(int x, int y, int width, int height, const char *caption, bool checked,
                                         WidgetHandle parent) {
  GtkWidget *checkBox = gtk_check_button_new_with_label(AsUtf8(caption).c_str());
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(checkBox), checked);
  return AppendControl(std::make_unique<CGtkWidget>(eCheckBox, *this), checkBox, x, y, width, height, parent);
}

WidgetHandle CGtkMainWindow::AddTextEdit(int x, int y, int width, int height, const char *text, WidgetHandle parent) {
  GtkWidget *entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), AsUtf8(text).c_str());
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
  return AppendControl(std::make_unique<CGtkWidget>(eTextEdit, *this), entry, x, y, width, height, parent);
}

// A horizontal slider over whole numbers with a mark at every step, no value
// drawn beside it; step is also the page step. Positions outside the range
// are clamped to it.
WidgetHandle CGtkMainWindow::AddTrackbar(int x, int y, int width, int height, int minimum, int maximum, int step,
                                         int position, WidgetHandle parent) {
  const int lower = TrackbarLimit(minimum);
  const int upper = std::max(lower, TrackbarLimit(maximum));
  GtkAdjustment *adjustment = gtk_adjustment_new(std::clamp(position, lower, upper), lower, upper, 1, step, 0);
  GtkWidget *scale = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, adjustment);
  gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
  gtk_range_set_round_digits(GTK_RANGE(scale), 0);
  // A mark per step, as long as they stay apart.
  if (step > 0 && (upper - lower) / step <= 100)
    for (int mark = lower; mark <= upper; mark += step)
      gtk_scale_add_mark(GTK_SCALE(scale), mark, GTK_POS_BOTTOM, nullptr);
  return AppendControl(std::make_unique<CGtkWidget>(eTrackbar, *this), scale, x, y, width, height, parent);
}

// The height argument is not used: the box is as high as GTK draws it.
WidgetHandle CGtkMainWindow::AddComboBox(int x, int y, int width, int /*height*/, int itemCount,
                                         const char *const *items, int selectedIndex, WidgetHandle parent) {
  GtkWidget *combo = gtk_combo_box_text_new();
  for (int item = 0; item < itemCount; ++item)
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), AsUtf8(items[item]).c_str());
  SelectComboItem(combo, selectedIndex);
  const WidgetHandle handle =
      AppendControl(std::make_unique<CGtkWidget>(eComboBox, *this), combo, x, y, width, 0, parent);
  // Measured once the box sits in the window, whose theme gives it its
  // padding: measured before, it comes out a line of text high, and its frame
  // cuts off the rest of the box and the clicks on it.
  int naturalHeight = 0;
  gtk_widget_get_preferred_height(combo, nullptr, &naturalHeight);
  gtk_widget_set_size_request(FromHandle(handle)->frame, std::max(width, 0), naturalHeight);
  gtk_widget_set_size_request(combo, std::max(width, 0), naturalHeight);
  return handle;
}

// The text is cut to fit the buffer, terminating NUL included.
bool CGtkMainWindow::GetText(WidgetHandle widget, char *buffer, int bufferSize) {
  if (!HasText(FromHandle(widget))) return false;
  if (buffer == nullptr || bufferSize <= 0) return true;
  const char *text = TextOf(*FromHandle(widget));
  const std::size_t length =
      std::min(std::strlen(text != nullptr ? text : ""), static_cast<std::size_t>(bufferSize - 1));
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return true;
}

bool CGtkMainWindow::SetText(WidgetHandle widget, const char *text) {
  CGtkWidget *record = FromHandle(widget);
  if (!HasText(record)) return false;
  const std::string utf8 = AsUtf8(text);
  CBlockedChangeReport blocked(*record);
  switch (record->kind) {
    case eButton:
    case eCheckBox:
      gtk_button_set_label(GTK_BUTTON(record->control), utf8.c_str());
      break;
    case eLabel:
      gtk_label_set_text(GTK_LABEL(record->control), utf8.c_str());
      break;
    default:
      gtk_entry_set_text(GTK_ENTRY(record->control), utf8.c_str());
      break;
  }
  return true;
}

bool CGtkMainWindow::GetValue(WidgetHandle widget, int &value) {
  const CGtkWidget *record = FromHandle(widget);
  if (record == nullptr) return false;
  switch (record->kind) {
    case eCheckBox:
      value = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(record->control)) ? 1 : 0;
      return true;
    case eTrackbar:
      value = static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(record->control))));
      return true;
    case eComboBox:
      value = gtk_combo_box_get_active(GTK_COMBO_BOX(record->control));
      return true;
    default:
      return false;
  }
}

// Check boxes and combo boxes do not report the change; a trackbar reports
// its position when it is next drawn.
bool CGtkMainWindow::SetValue(WidgetHandle widget, int value) {
  CGtkWidget *record = FromHandle(widget);
  if (record == nullptr) return false;
  CBlockedChangeReport blocked(*record);
  switch (record->kind) {
    case eCheckBox:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(record->control), value != 0);
      return true;
    case eTrackbar:
      gtk_range_set_value(GTK_RANGE(record->control), value);
      return true;
    case eComboBox:
      SelectComboItem(record->control, value);
      return true;
    default:
      return false;
  }
}

void CGtkMainWindow::Show(WidgetHandle widget) {
  GtkWidget *shown = widget != nullptr ? FromHandle(widget)->frame : window;
  gtk_widget_show(shown);
  gtk_widget_queue_draw(shown);
}

// Hiding is not a close request: the window counters stay as they are.
void CGtkMainWindow::Hide(WidgetHandle widget) {
  gtk_widget_hide(widget != nullptr ? FromHandle(widget)->frame : window);
}

int CGtkMainWindow::GetModifierKeyState() {
  Display *display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(window));
  char keys[32] = {};
  XQueryKeymap(display, keys);
  const bool shift = KeyHeld(display, keys, XK_Shift_L, XK_Shift_R);
  const bool control = KeyHeld(display, keys, XK_Control_L, XK_Control_R);
  const bool alt = KeyHeld(display, keys, XK_Alt_L, XK_Alt_R);
  return (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0);
}

}  // namespace kivo::detail

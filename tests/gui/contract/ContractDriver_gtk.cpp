// The contract tests' driver for the GTK window system: input through the X
// server's test extension, as if from the devices; the screen read from the
// root window; the close request sent as a window manager sends it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <ostream>
#include <utility>

#include "kivo/gui/gtk/GtkMainWindow.h"
#include "kivo/gui/gtk/GtkMessageBox.h"
#include "tests/gui/contract/ContractDriver.h"

using namespace kivo::detail;

namespace contract {
namespace {

// Capture appends here and TakeFailures empties it.
std::vector<Failure> failures;

// The strings are copied into the Failure, so the caller's pointers need not outlive the call.
void Capture(const char *text, const char *caption, FailureKind /*kind*/) { failures.push_back({text, caption}); }

// This is GDK's own connection to the X server, so GDK must have opened its default display before
// any input or screen call here.
Display *XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// The cast is to a reference, so a window of another class throws std::bad_cast instead of giving
// null.
CGtkMainWindow &Gtk(CMainWindowInterface &window) { return dynamic_cast<CGtkMainWindow &>(window); }

// The widget must be realized, since its GDK window is null before that. For a widget without its
// own window the origin is that of the parent's window: with that at 40, 50 and an allocation at
// 10, 10, the result starts at 50, 60.
ScreenRect RectOf(GtkWidget *widget) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // A widget without a window of its own is placed inside its parent's.
  if (!gtk_widget_get_has_window(widget)) {
    x += allocation.x;
    y += allocation.y;
  }
  return {x, y, allocation.width, allocation.height};
}

// X numbers the buttons 1 left, 2 middle, 3 right, so the contract's 0, 1, 2 become 1, 3, 2.
unsigned int XButton(int button) { return button == 0 ? 1 : button == 1 ? 3 : 2; }

// The letter is the unshifted symbol and the modifiers are the left-hand keys; a capital needs
// Key::eShift held down separately.
KeySym Symbol(Key key) {
  switch (key) {
    case Key::eA:
      return XK_a;
    case Key::eDigit1:
      return XK_1;
    case Key::eSpace:
      return XK_space;
    case Key::eLeft:
      return XK_Left;
    case Key::eDown:
      return XK_Down;
    case Key::eReturn:
      return XK_Return;
    case Key::eTab:
      return XK_Tab;
    case Key::eShift:
      return XK_Shift_L;
    case Key::eControl:
      return XK_Control_L;
    case Key::eAlt:
      return XK_Alt_L;
  }
  return NoSymbol;
}

void FakeKey(Key key, bool down) {
  // XTest takes key codes, not symbols, so the symbol is looked up in the server's current
  // keyboard mapping.
  XTestFakeKeyEvent(XDisplay(), XKeysymToKeycode(XDisplay(), Symbol(key)), down ? True : False, CurrentTime);
  // Without the sync the request could stay in Xlib's output buffer. False keeps the events
  // already queued, which GTK still has to read.
  XSync(XDisplay(), False);
}

}  // namespace

// GoogleTest finds this through the argument's namespace, so it must stay beside Failure.
void PrintTo(const Failure &failure, std::ostream *out) {
  *out << "{\"" << failure.text << "\", \"" << failure.caption << "\"}";
}

void CaptureFailures() { SetMessageBoxSink(Capture); }

// The exchange leaves an empty list behind, so the next call returns only failures that came
// later.
std::vector<Failure> TakeFailures() { return std::exchange(failures, {}); }

ScreenRect ClientRectOnScreen(CMainWindowInterface &window, WidgetHandle widget) {
  if (widget == nullptr) return RectOf(Gtk(window).ClientArea());
  // A widget's rectangle is that of its frame, not of the control inside it.
  return RectOf(FromHandle(widget)->frame);
}

// Adds the control's offset in its frame and the slider's start along the scale. With the frame at
// x 50, no offset and a slider from 30 to 60, the thumb starts at 80 and is 30 wide. Only x
// follows the slider, so the scale is taken to be horizontal.
ScreenRect TrackbarThumbOnScreen(CMainWindowInterface &window, WidgetHandle trackbar) {
  GtkWidget *scale = FromHandle(trackbar)->control;
  const ScreenRect frame = ClientRectOnScreen(window, trackbar);
  GtkAllocation allocation;
  gtk_widget_get_allocation(scale, &allocation);
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(scale), &start, &end);
  return {frame.x + allocation.x + start, frame.y + allocation.y, end - start, allocation.height};
}

bool IsOnScreen(CMainWindowInterface &window) {
  GtkWidget *toplevel = Gtk(window).Window();
  // This test comes first because an unrealized window has no X window to ask about. The server is
  // then asked too, since IsViewable also requires all ancestors to be mapped.
  if (!gtk_widget_get_mapped(toplevel)) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(XDisplay(), gdk_x11_window_get_xid(gtk_widget_get_window(toplevel)), &attributes) &&
         attributes.map_state == IsViewable;
}

void MovePointer(int x, int y) {
  // Screen -1 means the one the pointer is on; x and y count from the root window's corner.
  XTestFakeMotionEvent(XDisplay(), -1, x, y, CurrentTime);
  XSync(XDisplay(), False);
}

void PressButton(int button) {
  XTestFakeButtonEvent(XDisplay(), XButton(button), True, CurrentTime);
  XSync(XDisplay(), False);
}

void ReleaseButton(int button) {
  XTestFakeButtonEvent(XDisplay(), XButton(button), False, CurrentTime);
  XSync(XDisplay(), False);
}

void PressKey(Key key) { FakeKey(key, true); }

void ReleaseKey(Key key) { FakeKey(key, false); }

bool DropFile(CMainWindowInterface & /*window*/, const std::string & /*path*/, std::string &reason) {
  reason = "a drop on GTK needs a drag source of another client; made up only on Win32";
  return false;
}

// Builds the WM_PROTOCOLS message that carries WM_DELETE_WINDOW. It only queues the request: the
// window reacts once the application's events are pumped.
void RequestClose(CMainWindowInterface &window) {
  Display *display = XDisplay();
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = gdk_x11_window_get_xid(gtk_widget_get_window(Gtk(window).Window()));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XSync(display, False);
}

std::vector<unsigned char> ReadScreen(const ScreenRect &rectangle) {
  Display *display = XDisplay();
  // The rectangle must lie on the screen, or the server answers with an error instead of an image.
  XImage *image = XGetImage(display, DefaultRootWindow(display), rectangle.x, rectangle.y, rectangle.width,
                            rectangle.height, AllPlanes, ZPixmap);
  std::vector<unsigned char> rgb;
  if (image == nullptr) return rgb;
  rgb.reserve(3 * static_cast<std::size_t>(rectangle.width) * rectangle.height);
  for (int y = 0; y < rectangle.height; ++y) {
    for (int x = 0; x < rectangle.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // The fixed shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: the
      // pixel 0x336699 gives 0x33, 0x66, 0x99.
      rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
      rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
      rgb.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
    }
  }
  XDestroyImage(image);
  return rgb;
}

bool PresentedOpenGLIsReadable(std::string & /*reason*/) { return true; }

}  // namespace contract

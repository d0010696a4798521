// The OpenGL window: a GtkGLArea with an OpenGL context of its own. GTK draws
// a GL area from a framebuffer of the area's own, which it puts on the screen
// when the area is drawn. MakeCurrent makes the context current and binds
// that framebuffer, so that the client renders into it; SwapBuffers finishes
// the client's rendering and asks for the area to be drawn, so that what was
// rendered reaches the screen at the pump's next frame. Nothing else renders
// into the area.

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include "kivo/gui/gtk/GtkMainWindow.h"
#include "kivo/gui/gtk/GtkMessageBox.h"

namespace kivo::detail {

namespace {

CGtkOpenGLWindow *AsOpenGLWindow(WidgetHandle widget) {
  if (widget == nullptr || FromHandle(widget)->kind != eOpenGLWindow) return nullptr;
  return static_cast<CGtkOpenGLWindow *>(FromHandle(widget));
}

// The client has already rendered; keep what it rendered.
gboolean OnRender(GtkGLArea * /*area*/, GdkGLContext * /*context*/, gpointer /*data*/) { return TRUE; }

void BindContext(GtkWidget *area) {
  gtk_gl_area_make_current(GTK_GL_AREA(area));
  gtk_gl_area_attach_buffers(GTK_GL_AREA(area));
}

}  // namespace

// The area is realized at once, with its main window's X window, so that its
// context exists and is current after a successful call.
WidgetHandle CGtkMainWindow::AddOpenGLWindow(int x, int y, int width, int height, WidgetHandle parent) {
  auto openGLWindow = std::make_unique<CGtkOpenGLWindow>(*this);
  GtkWidget *area = gtk_gl_area_new();
  gtk_gl_area_set_has_depth_buffer(GTK_GL_AREA(area), TRUE);
  gtk_gl_area_set_auto_render(GTK_GL_AREA(area), FALSE);
  PlaceInFrame(*openGLWindow, area, x, y, width, height, parent);
  gtk_widget_realize(area);
  if (gtk_gl_area_get_error(GTK_GL_AREA(area)) != nullptr || gtk_gl_area_get_context(GTK_GL_AREA(area)) == nullptr) {
    ShowCreationFailure("ERROR: couldn't allocate HGLRC");
    gtk_widget_destroy(openGLWindow->frame);
    return nullptr;
  }
  g_signal_connect(area, "render", G_CALLBACK(OnRender), openGLWindow.get());
  ConnectInputHandlers(*openGLWindow);
  BindContext(area);
  return Append(std::move(openGLWindow));
}

bool CGtkMainWindow::MakeCurrent(WidgetHandle widget) {
  CGtkOpenGLWindow *openGLWindow = AsOpenGLWindow(widget);
  if (openGLWindow == nullptr) return false;
  BindContext(openGLWindow->control);
  return true;
}

// True says only that the widget is an OpenGL window.
bool CGtkMainWindow::SwapBuffers(WidgetHandle widget) {
  CGtkOpenGLWindow *openGLWindow = AsOpenGLWindow(widget);
  if (openGLWindow == nullptr) return false;
  GdkGLContext *context = gtk_gl_area_get_context(GTK_GL_AREA(openGLWindow->control));
  if (context != nullptr && gdk_gl_context_get_current() == context) glFlush();
  gtk_gl_area_queue_render(GTK_GL_AREA(openGLWindow->control));
  return true;
}

// Whichever context is current, none is afterwards: the one going away may
// be it.
void CGtkMainWindow::ReleaseOpenGLWindow(CGtkOpenGLWindow & /*openGLWindow*/) { gdk_gl_context_clear_current(); }

}  // namespace kivo::detail

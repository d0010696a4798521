// The OpenGL window: a child window of class "ImageWindow" with a
// double-buffered OpenGL rendering context on its own device context. Clients
// render with OpenGL and present with SwapBuffers; nothing here paints it.

#include "kivo/gui/win32/Win32MainWindow.h"
#include "kivo/gui/win32/Win32MessageBox.h"

using namespace kivo::detail;

namespace {

PIXELFORMATDESCRIPTOR RequestedPixelFormat() {
  PIXELFORMATDESCRIPTOR format = {};  // colour, shift, alpha and accumulation bits 0
  format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.cDepthBits = 32;
  format.cStencilBits = 0;
  format.cAuxBuffers = 0;
  format.iLayerType = PFD_MAIN_PLANE;
  format.bReserved = 0;
  format.dwLayerMask = 0;
  format.dwVisibleMask = 0;
  format.dwDamageMask = 0;
  return format;
}

CWin32OpenGLWindow *AsOpenGLWindow(WidgetHandle widget) {
  if (widget == nullptr || FromHandle(widget)->kind != eOpenGLWindow) return nullptr;
  return static_cast<CWin32OpenGLWindow *>(FromHandle(widget));
}

}  // namespace

// After a successful call the new window's context is current on this thread.
WidgetHandle CWin32MainWindow::AddOpenGLWindow(int x, int y, int width, int height, WidgetHandle parent) {
  auto openGLWindow = std::make_unique<CWin32OpenGLWindow>();
  openGLWindow->windowHandle = CreateWindowExA(0, "ImageWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                                               width, height, ParentWindowOf(parent), nullptr, moduleHandle, this);
  if (openGLWindow->windowHandle == nullptr) {
    ShowCreationFailure("Couldn't create image window.");
    return nullptr;
  }
  SetWindowPos(openGLWindow->windowHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  // Intended: a failure from here on keeps the child window (and below, the
  // device context); they belong to no widget, and their messages find none.
  openGLWindow->windowDC = GetDC(openGLWindow->windowHandle);
  if (openGLWindow->windowDC == nullptr) {
    ShowCreationFailure("Couldn't create device context.");
    return nullptr;
  }
  // No format found (0) makes SetPixelFormat fail, which is reported there.
  const PIXELFORMATDESCRIPTOR format = RequestedPixelFormat();
  const int formatIndex = ChoosePixelFormat(openGLWindow->windowDC, &format);
  if (!SetPixelFormat(openGLWindow->windowDC, formatIndex, &format)) {
    ShowCreationFailure("ERROR: SetPixelFormat failed");
    return nullptr;
  }
  openGLWindow->renderingContext = wglCreateContext(openGLWindow->windowDC);
  if (openGLWindow->renderingContext == nullptr) {
    ShowCreationFailure("ERROR: couldn't allocate HGLRC");
    return nullptr;
  }
  wglMakeCurrent(openGLWindow->windowDC, openGLWindow->renderingContext);
  return Append(std::move(openGLWindow));
}

// True says only that the widget is an OpenGL window; what WGL answers is
// not examined.
bool CWin32MainWindow::MakeCurrent(WidgetHandle widget) {
  CWin32OpenGLWindow *openGLWindow = AsOpenGLWindow(widget);
  if (openGLWindow == nullptr) return false;
  wglMakeCurrent(openGLWindow->windowDC, openGLWindow->renderingContext);
  return true;
}

bool CWin32MainWindow::SwapBuffers(WidgetHandle widget) {
  CWin32OpenGLWindow *openGLWindow = AsOpenGLWindow(widget);
  if (openGLWindow == nullptr) return false;
  ::SwapBuffers(openGLWindow->windowDC);
  return true;
}

// Whichever context is current, none is afterwards: the one being deleted
// may be it.
void CWin32MainWindow::ReleaseOpenGLWindow(CWin32OpenGLWindow &openGLWindow) {
  wglMakeCurrent(nullptr, nullptr);
  if (openGLWindow.renderingContext != nullptr && !wglDeleteContext(openGLWindow.renderingContext))
    ShowShutdownFailure("Release Device Context Failed.");
  openGLWindow.renderingContext = nullptr;
  if (openGLWindow.windowDC != nullptr && !ReleaseDC(openGLWindow.windowHandle, openGLWindow.windowDC))
    ShowShutdownFailure("Release Device Context Failed.");
  openGLWindow.windowDC = nullptr;
}

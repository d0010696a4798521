// The image window: a drawing area that shows a CRasterImage through a cairo
// image surface, unscaled at its top-left corner, and lets the user point at
// a pixel or drag out a rectangle with the left mouse button. The
// rectangle's frame is drawn into the surface and removed by copying the
// clean picture back.

#include <gtk/gtk.h>

#include <cstdint>
#include <cstring>

#include "kivo/gui/gtk/GtkMainWindow.h"
#include "kivo/gui/gtk/GtkMessageBox.h"
#include "kivo/gui/gtk/SurfacePixels.h"

namespace kivo::detail {

namespace {

// Queues a repaint of a frame drawn around rectangle: its right and bottom
// edges lie on the last pixel inside.
void QueueFrameDraw(GtkWidget *control, const SelectionRectangle &frame) {
  gtk_widget_queue_draw_area(control, frame.left, frame.top, frame.right - frame.left + 1,
                             frame.bottom - frame.top + 1);
}

std::size_t DisplayBytes(const CGtkImageWindow &imageWindow) {
  return static_cast<std::size_t>(imageWindow.surfaceStride) * static_cast<std::size_t>(imageWindow.displayHeight);
}

// Puts the clean picture back into the display buffer, removing any frame.
void RestoreCleanPicture(CGtkImageWindow &imageWindow) {
  if (imageWindow.surface == nullptr) return;
  cairo_surface_flush(imageWindow.surface);
  std::memcpy(imageWindow.surfacePixels, imageWindow.displayCopy.get(), DisplayBytes(imageWindow));
  cairo_surface_mark_dirty(imageWindow.surface);
}

// Keeps the clean picture while the display buffer may get a frame.
void KeepCleanPicture(CGtkImageWindow &imageWindow) {
  std::memcpy(imageWindow.displayCopy.get(), imageWindow.surfacePixels, DisplayBytes(imageWindow));
}

void DropSurface(CGtkImageWindow &imageWindow) {
  if (imageWindow.surface != nullptr) cairo_surface_destroy(imageWindow.surface);
  imageWindow.surface = nullptr;
  imageWindow.surfacePixels = nullptr;
  imageWindow.surfaceStride = 0;
  imageWindow.displayWidth = 0;
  imageWindow.displayHeight = 0;
  imageWindow.displayCopy.reset();
}

// Shows a failure to make the display buffer once for a size: SetImage runs
// on every frame, and a dialog per frame would never let the user close the
// program.
void ReportBufferFailure(CGtkImageWindow &imageWindow, int width, int height) {
  if (imageWindow.bufferFailureShown && imageWindow.failedWidth == width && imageWindow.failedHeight == height) return;
  ShowCreationFailure("Couldn't create DIB.");
  imageWindow.bufferFailureShown = true;
  imageWindow.failedWidth = width;
  imageWindow.failedHeight = height;
}

// Replaces the display buffer by one of width by height pixels with a clean
// copy of the same size. On failure the window is left without a buffer
// (sizes 0), so that it paints nothing, starts no selection, and the next
// SetImage tries again (reporting a failure again only for another size, or
// after a success).
bool MakeSurface(CGtkImageWindow &imageWindow, int width, int height) {
  DropSurface(imageWindow);
  cairo_surface_t *surface = nullptr;
  if (width > 0 && height > 0) surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    if (surface != nullptr) cairo_surface_destroy(surface);
    ReportBufferFailure(imageWindow, width, height);
    return false;
  }
  imageWindow.bufferFailureShown = false;
  imageWindow.surface = surface;
  imageWindow.surfacePixels = cairo_image_surface_get_data(surface);
  imageWindow.surfaceStride = cairo_image_surface_get_stride(surface);
  imageWindow.displayWidth = width;
  imageWindow.displayHeight = height;
  imageWindow.displayCopy = std::make_unique<unsigned char[]>(DisplayBytes(imageWindow));
  return true;
}

gboolean OnDraw(GtkWidget * /*area*/, cairo_t *cr, gpointer data) {
  auto &imageWindow = *static_cast<CGtkImageWindow *>(data);
  imageWindow.owner.PaintImageWindow(imageWindow, cr);
  return TRUE;
}

}  // namespace

WidgetHandle CGtkMainWindow::AddImageWindow(int x, int y, int width, int height, WidgetHandle parent) {
  auto imageWindow = std::make_unique<CGtkImageWindow>(*this);
  PlaceInFrame(*imageWindow, gtk_drawing_area_new(), x, y, width, height, parent);
  ConnectInputHandlers(*imageWindow);
  g_signal_connect(imageWindow->control, "draw", G_CALLBACK(OnDraw), imageWindow.get());
  return Append(std::move(imageWindow));
}

// The display buffer is made anew only when the size changes; otherwise the
// picture is converted straight into it. A selection in progress goes on
// over the new picture, whose clean copy is kept for it. Returns false,
// showing nothing new, when the image has no pixels or no buffer could be
// made for it.
bool CGtkMainWindow::SetImage(WidgetHandle widget, const CRasterImage &image) {
  if (widget == nullptr || FromHandle(widget)->kind != eImageWindow) return false;
  auto &imageWindow = static_cast<CGtkImageWindow &>(*FromHandle(widget));
  if (image.pixels == nullptr) return false;

  if ((imageWindow.surface == nullptr || imageWindow.displayWidth != image.width ||
       imageWindow.displayHeight != image.height) &&
      !MakeSurface(imageWindow, image.width, image.height))
    return false;

  cairo_surface_flush(imageWindow.surface);
  ConvertToSurface(image, imageWindow.surfacePixels, imageWindow.surfaceStride);
  if (imageWindow.selection.InProgress()) KeepCleanPicture(imageWindow);
  cairo_surface_mark_dirty(imageWindow.surface);
  gtk_widget_queue_draw(imageWindow.control);
  return true;
}

// Without a display buffer nothing is painted: the parent shows through.
void CGtkMainWindow::PaintImageWindow(CGtkImageWindow &imageWindow, cairo_t *cr) {
  if (imageWindow.surface == nullptr) return;
  SelectionRectangle frame;
  if (imageWindow.selection.FrameToDraw(frame)) {
    RestoreCleanPicture(imageWindow);
    cairo_surface_flush(imageWindow.surface);
    DrawSelectionFrame(imageWindow.surfacePixels, imageWindow.surfaceStride, imageWindow.displayWidth,
                       imageWindow.displayHeight, frame.left, frame.top, frame.right, frame.bottom);
    cairo_surface_mark_dirty(imageWindow.surface);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, imageWindow.surface, 0, 0);
  cairo_rectangle(cr, 0, 0, imageWindow.displayWidth, imageWindow.displayHeight);
  cairo_fill(cr);
}

// A dropped selection's frame leaves the display buffer, without a repaint.
void CGtkMainWindow::StartSelection(CGtkImageWindow &imageWindow, int x, int y) {
  switch (imageWindow.selection.PressAt(x, y, imageWindow.displayWidth, imageWindow.displayHeight)) {
    case CRubberBand::Press::eDropped:
      RestoreCleanPicture(imageWindow);
      break;
    case CRubberBand::Press::eStarted:
      KeepCleanPicture(imageWindow);
      break;
    case CRubberBand::Press::eOutside:
      break;
  }
}

// Only the old and the new frame rectangles are repainted.
void CGtkMainWindow::UpdateSelection(CGtkImageWindow &imageWindow, int x, int y) {
  SelectionRectangle oldFrame, newFrame;
  if (!imageWindow.selection.MoveTo(x, y, imageWindow.displayWidth, imageWindow.displayHeight, oldFrame, newFrame))
    return;
  QueueFrameDraw(imageWindow.control, newFrame);
  QueueFrameDraw(imageWindow.control, oldFrame);
}

void CGtkMainWindow::EndSelection(CGtkImageWindow &imageWindow) {
  SelectionRectangle selection;
  const CRubberBand::Release release = imageWindow.selection.ReleaseButton(selection);
  if (release == CRubberBand::Release::eNothing) return;
  if (eventCallback != nullptr) ReportSelection(*eventCallback, ToHandle(&imageWindow), release, selection);
  RestoreCleanPicture(imageWindow);
  gtk_widget_queue_draw(imageWindow.control);
}

void CGtkMainWindow::ReleaseImageWindow(CGtkImageWindow &imageWindow) { DropSurface(imageWindow); }

}  // namespace kivo::detail

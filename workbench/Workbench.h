#pragma once
// The threshold workbench: one picture, binarized with a chosen method and
// level and cleaned with an opening, shown as the result, the original or
// the result's ink over the original, beside the grey histogram with the
// level marked. Callbacks only record what changed; Update does the work
// once per change, so that a waiting loop around it costs nothing at rest.

#include <algorithm>
#include <memory>
#include <string>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/WorkbenchWindowInterface.h"
#include "kivo/image/RasterImage.h"
#include "kivo/workbench/HistogramView.h"
#include "kivo/workbench/PictureView.h"
#include "kivo/workbench/WorkbenchLayout.h"

class CWorkbench : public CMainWindowEventInterface, public CWorkbenchEventInterface {
 public:
  CWorkbench();
  ~CWorkbench() override;

  // Opens the picture at path; without a window yet it becomes the first
  // picture, whose size the layout may take. False and a status line when
  // it cannot be read; the picture shown before stays.
  bool Open(const std::string &path);
  const CRasterImage *Picture() const { return picture.get(); }
  // Takes frame (grey or interleaved colour) of a live source as the
  // picture, to be processed by the next Update; the status line names the
  // source and counts its frames.
  void ShowFrame(const CRasterImage &frame, const std::string &sourceName);
  // Puts text on the status line.
  void SetStatus(const std::string &text);

  // Adds the widgets to window, a main window of layout's size, and sets
  // itself as its callback. The window and the extension must stop calling
  // back before the workbench goes.
  void Build(CMainWindowInterface &window, const WorkbenchLayout &layout);
  // The picture view, through which the window system's extension is made.
  WidgetHandle PictureWindow() const { return pictureWindow; }
  // Where dialogs, keys and dropped files come from; may stay null.
  void Attach(CWorkbenchWindowInterface *extension);

  // Runs a requested dialog, then processes and shows what changed since
  // the last call; nothing when nothing changed.
  void Update();
  // Esc was pressed.
  bool CloseRequested() const { return closeRequested; }

  // How often the picture was processed, the level and the zoom.
  int ProcessCount() const { return processCount; }
  int Level() const { return level; }
  bool ZoomedToFit() const { return fitToView; }

  void ValueChanged(WidgetHandle widget, int value) override;
  void ButtonPushed(WidgetHandle widget) override;
  void KeyDown(WidgetHandle widget, char key) override;
  bool WorkbenchKeyPressed(int key, int modifiers) override;
  void FileDropped(const char *path) override;

 private:
  void Process();
  // The level trackbar's position for the level: it ends at 255, and 256
  // (no pixel set, which an automatic method may choose) stands at its end.
  int TrackbarLevel() const { return std::min(level, 255); }
  void ShowPicture();
  void ShowHistogram();
  void ShowLabels();
  // Derives the grey picture, its histogram and the result's record from a
  // new picture.
  void TakePicture();
  void ChooseAndOpen();
  void ChooseAndSave();
  // The full-size picture of the chosen view.
  const CRasterImage &ViewPicture();
  // The record that the picture window is given, of the view's size.
  const CRasterImage &DisplayRecord(const CRasterImage &view);

  CMainWindowInterface *window = nullptr;
  CWorkbenchWindowInterface *extension = nullptr;
  WidgetHandle methodList = nullptr, levelLabel = nullptr, levelTrackbar = nullptr, maskLabel = nullptr,
               maskTrackbar = nullptr, invertBox = nullptr, viewList = nullptr, openButton = nullptr,
               saveButton = nullptr, statusLabel = nullptr, histogramWindow = nullptr, pictureWindow = nullptr;
  int viewWidth = 0, viewHeight = 0;

  std::unique_ptr<CRasterImage> picture;  // as read from the file
  std::string picturePath;
  std::unique_ptr<CRasterImage> grey, result, overlay, display;
  CRasterImage histogramCanvas;
  GreyHistogram histogram = {};

  int method = 0;
  int level = 128;
  int maskSize = 3;
  bool invert = false;
  PictureMode mode = PictureMode::eResult;
  bool fitToView = true;

  bool processingDue = false;
  bool displayDue = false;
  bool openRequested = false, saveRequested = false;
  bool closeRequested = false;
  std::string status;
  int processCount = 0;
  int liveFrames = 0;
};

#pragma once
// The threshold workbench: one picture, binarized with a chosen method (a
// global level or a local method with its parameters) and cleaned with an
// opening, shown as the result, the original or the result's ink over the
// original, beside the grey histogram (of the picture or of a region
// selected on it) with the level marked. Callbacks only record what changed; Update does the work
// once per change, so that a waiting loop around it costs nothing at rest.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/WorkbenchWindowInterface.h"
#include "kivo/image/RasterImage.h"
#include "kivo/processing/LocalThresholds.h"
#include "kivo/workbench/HistogramView.h"
#include "kivo/workbench/LocalParameters.h"
#include "kivo/workbench/PictureView.h"
#include "kivo/workbench/WorkbenchLayout.h"

class CWorkbench : public CMainWindowEventInterface, public CWorkbenchEventInterface {
 public:
  CWorkbench();
  ~CWorkbench() override;

  // Opens the picture at path; without a window yet it becomes the first
  // picture, whose size the layout may take. False and a status line when
  // it cannot be read (the reason also in failure, when given); the picture
  // shown before stays.
  bool Open(const std::string &path, std::string *failure = nullptr);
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
  // The parameters the chosen local method binarizes with.
  const LocalThresholdParameters &ChosenLocalParameters() const { return localParameters[static_cast<size_t>(method)]; }
  // The picture's part whose histogram is shown: the whole picture, or the
  // region last selected on it.
  RegionOfInterest HistogramRegion() const;

  void ValueChanged(WidgetHandle widget, int value) override;
  void ButtonPushed(WidgetHandle widget) override;
  void KeyDown(WidgetHandle widget, char key) override;
  void RectSelected(WidgetHandle widget, int minX, int minY, int maxX, int maxY) override;
  void PointClicked(WidgetHandle widget, int x, int y) override;
  void MouseDown(WidgetHandle widget, int button, int x, int y) override;
  void MouseMove(WidgetHandle widget, int x, int y) override;
  void MouseUp(WidgetHandle widget, int button, int x, int y) override;
  bool WorkbenchKeyPressed(int key, int modifiers) override;
  void FileDropped(const char *path) override;

 private:
  void Process();
  void ProcessLocal();
  // Inverts the result when asked and counts the pass.
  void FinishResult();
  bool LocalChosen() const;
  // Shows the level or the chosen local method's parameters, with their
  // values.
  void ShowParameterSlots();
  // A parameter trackbar reported position; false when nothing changed.
  bool ParameterChanged(int slot, int position);
  // The part of the picture the view shows, and the pan kept inside it.
  PicturePart ShownPart(const CRasterImage &view) const;
  void ClampPan();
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
               saveButton = nullptr, statusLabel = nullptr, histogramWindow = nullptr, pictureWindow = nullptr,
               logBox = nullptr;
  std::array<WidgetHandle, parameterSlots> parameterLabels = {}, parameterTrackbars = {};
  int viewWidth = 0, viewHeight = 0;

  std::unique_ptr<CRasterImage> picture;  // as read from the file
  std::string picturePath;
  std::unique_ptr<CRasterImage> grey, result, overlay, display, eroded;
  CRasterImage histogramCanvas;
  GreyHistogram histogram = {};
  // A region selected on the picture, in its pixels; cleared by a click and
  // by another picture.
  bool regionSelected = false;
  RegionOfInterest selectedRegion = {};

  int method = 0;
  int level = 128;
  int maskSize = 3;
  bool invert = false;
  PictureMode mode = PictureMode::eResult;
  bool fitToView = true;
  BarScale barScale = BarScale::eLinear;
  // Each method's local parameters, kept while another method is chosen.
  std::vector<LocalThresholdParameters> localParameters;
  // At 1:1, the picture's pixel at the view's top left corner; a drag with
  // the right button moves it.
  int panX = 0, panY = 0;
  bool panning = false;
  int panStartX = 0, panStartY = 0, panFromX = 0, panFromY = 0;

  bool processingDue = false;
  bool displayDue = false;
  bool openRequested = false, saveRequested = false;
  bool closeRequested = false;
  std::string status;
  int processCount = 0;
  int liveFrames = 0;
};

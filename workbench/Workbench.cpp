/*
 * Keeps the workbench's picture, settings and widgets, and carries each change through to the
 * screen. Events mostly just record a new setting or request and raise processingDue or
 * displayDue; Update then does the work, so several changes between two updates cost one run. A
 * new picture goes through TakePicture, which prepares the grey copy, the histogram and the result
 * image; Process binarizes into the result, and the display steps draw from it. A picture may be
 * opened before Build, but Attach needs the widgets that Build makes.
 */
#include "kivo/workbench/Workbench.h"

#include <algorithm>
#include <vector>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/workbench/ThresholdMethods.h"
#include "kivo/workbench/WorkbenchFiles.h"

namespace {

// In the order of PictureMode's values, since the view list's index is cast to the mode.
constexpr const char *viewNames[] = {"Result", "Original", "Overlay"};

// image, made anew unless it already has this size and type.
void Reshape(std::unique_ptr<CRasterImage> &image, int width, int height, ImageType type) {
  // A kept image still holds its old pixels, so callers must overwrite all of them.
  if (image && image->width == width && image->height == height && image->type == type) return;
  image = std::make_unique<CRasterImage>(width, height, type);
}

WidgetHandle AddLabel(CMainWindowInterface &window, const WidgetPlace &place, const char *text) {
  return window.AddLabel(place.x, place.y, place.width, place.height, text, nullptr);
}

// "W x H", for the status line.
std::string SizeOf(const CRasterImage &image) {
  return std::to_string(image.width) + " x " + std::to_string(image.height);
}

}  // namespace

// Makes one parameter set per row of the method list, in the same order, so that each local method
// keeps its own settings while others are chosen. Global rows get Sauvola's defaults merely to
// keep the indices aligned.
CWorkbench::CWorkbench()
    : histogramCanvas(WorkbenchPlaces::histogram.width, WorkbenchPlaces::histogram.height, eRGB24Interleaved) {
  for (const ThresholdMethod &each : ThresholdMethods())
    localParameters.push_back(
        LocalThresholdDefaults(each.kind == MethodKind::eLocal ? each.local : LocalMethod::eSauvola));
}

CWorkbench::~CWorkbench() {}

bool CWorkbench::Open(const std::string &path, std::string *failure) {
  // Loads into a separate image, so that a failed load leaves the current picture and its settings
  // as they were.
  auto loaded = std::make_unique<CRasterImage>();
  std::string reason;
  if (!LoadPicture(path, *loaded, reason)) {
    SetStatus("Could not open " + FileNameOf(path) + ": " + reason);
    if (failure != nullptr) *failure = reason;
    return false;
  }
  picture = std::move(loaded);
  picturePath = path;
  // A region and scroll position chosen on the old picture mean nothing on the new one. ShowFrame
  // keeps both, since its frames follow one another.
  regionSelected = false;
  panX = panY = 0;
  TakePicture();
  SetStatus(FileNameOf(path) + ": " + SizeOf(*picture));
  return true;
}

void CWorkbench::ShowFrame(const CRasterImage &frame, const std::string &sourceName) {
  Reshape(picture, frame.width, frame.height, static_cast<ImageType>(frame.type));
  // The feed captures each frame into the same image, so the workbench keeps its own copy.
  ImageProcessor::CopyImage(frame, *picture);
  // The name stands for the source: a different one, or a file opened in between, starts the frame
  // count again.
  if (picturePath != sourceName) liveFrames = 0;
  picturePath = sourceName;
  TakePicture();
  ++liveFrames;
  SetStatus(sourceName + ": " + SizeOf(frame) + ", frame " + std::to_string(liveFrames));
}

// Derives everything that depends on the picture alone, so that changing a setting doesn't repeat
// it. The picture must be set already.
void CWorkbench::TakePicture() {
  Reshape(grey, picture->width, picture->height, eGray8);
  ImageProcessor::ConvertImage(*picture, *grey, true);
  CountGreyValues(grey->pixels, static_cast<size_t>(grey->width) * grey->height, histogram);
  // Only the size is settled here; the pixels are out of date until Process has run.
  Reshape(result, picture->width, picture->height, eGray8);
  // A live source's frames may change size: the region and the scroll
  // position must stay inside.
  if (selectedRegion.maxX >= picture->width || selectedRegion.maxY >= picture->height) regionSelected = false;
  ClampPan();
  processingDue = displayDue = true;
}

void CWorkbench::Build(CMainWindowInterface &newWindow, const WorkbenchLayout &layout) {
  namespace at = WorkbenchPlaces;
  // Set before anything is shown, because ShowLabels does nothing without a window.
  window = &newWindow;
  viewWidth = layout.viewWidth;
  viewHeight = layout.viewHeight;
  std::vector<const char *> methodNames;
  for (const ThresholdMethod &each : ThresholdMethods()) methodNames.push_back(each.name);

  AddLabel(newWindow, at::methodLabel, "Method");
  // The widgets start from the current members rather than from fixed defaults, so the controls
  // agree with whatever was set before the window existed.
  methodList = newWindow.AddComboBox(at::methodList.x, at::methodList.y, at::methodList.width, at::methodList.height,
                                     static_cast<int>(methodNames.size()), methodNames.data(), method, nullptr);
  levelLabel = AddLabel(newWindow, at::levelLabel, "Level");
  levelTrackbar = newWindow.AddTrackbar(at::levelTrackbar.x, at::levelTrackbar.y, at::levelTrackbar.width,
                                        at::levelTrackbar.height, 0, 255, 16, level, nullptr);
  maskLabel = AddLabel(newWindow, at::maskLabel, "Mask Size");
  maskTrackbar = newWindow.AddTrackbar(at::maskTrackbar.x, at::maskTrackbar.y, at::maskTrackbar.width,
                                       at::maskTrackbar.height, 0, 10, 1, maskSize, nullptr);
  invertBox = newWindow.AddCheckBox(at::invertBox.x, at::invertBox.y, at::invertBox.width, at::invertBox.height,
                                    "Invert", invert, nullptr);
  AddLabel(newWindow, at::viewLabel, "View");
  viewList = newWindow.AddComboBox(at::viewList.x, at::viewList.y, at::viewList.width, at::viewList.height, 3,
                                   viewNames, static_cast<int>(mode), nullptr);
  openButton = newWindow.AddButton(at::openButton.x, at::openButton.y, at::openButton.width, at::openButton.height,
                                   "Open...", nullptr);
  saveButton = newWindow.AddButton(at::saveButton.x, at::saveButton.y, at::saveButton.width, at::saveButton.height,
                                   "Save...", nullptr);
  // Shows the message of a picture opened before the window was built.
  statusLabel = AddLabel(newWindow, at::statusLabel, status.c_str());
  histogramWindow =
      newWindow.AddImageWindow(at::histogram.x, at::histogram.y, at::histogram.width, at::histogram.height, nullptr);
  pictureWindow = newWindow.AddImageWindow(0, at::stripHeight, viewWidth, viewHeight, nullptr);
  // Makes the largest number of slots any method needs, once. Since all parameters share the range
  // 0 to parameterPositions, a slot can serve a different parameter whenever the method changes.
  for (int slot = 0; slot < parameterSlots; ++slot) {
    const WidgetPlace label = at::ParameterLabel(slot), trackbar = at::ParameterTrackbar(slot);
    parameterLabels[slot] = AddLabel(newWindow, label, "");
    parameterTrackbars[slot] = newWindow.AddTrackbar(trackbar.x, trackbar.y, trackbar.width, trackbar.height, 0,
                                                     parameterPositions, 10, 0, nullptr);
  }
  logBox = newWindow.AddCheckBox(at::logBox.x, at::logBox.y, at::logBox.width, at::logBox.height, "Log",
                                 barScale == BarScale::eLogarithmic, nullptr);
  // Comes after the widgets are made, since ValueChanged and ButtonPushed tell them apart by their
  // handles.
  newWindow.SetEventCallback(this);
  ShowParameterSlots();
  ShowLabels();
  displayDue = true;
}

// Tab goes through the controls row by row as they stand, the picture view
// last; the window system skips the hidden ones.
void CWorkbench::Attach(CWorkbenchWindowInterface *newExtension) {
  extension = newExtension;
  // Null detaches the extension; the file dialogs are then skipped.
  if (extension == nullptr) return;
  extension->SetWorkbenchCallback(this);
  std::vector<WidgetHandle> order = {methodList, levelTrackbar, maskTrackbar, invertBox, viewList};
  order.insert(order.end(), parameterTrackbars.begin(), parameterTrackbars.end());
  order.insert(order.end(), {openButton, saveButton, logBox, pictureWindow});
  extension->SetTabOrder(order);
}

// Carries out what the events asked for, in an order that matters: a requested file is opened
// before a save, and processing comes before drawing because FinishResult sets displayDue. With
// nothing due it returns without work.
void CWorkbench::Update() {
  if (openRequested) ChooseAndOpen();
  if (saveRequested) ChooseAndSave();
  if (picture == nullptr || window == nullptr) return;
  if (processingDue) Process();
  if (displayDue) {
    ShowLabels();
    ShowHistogram();
    ShowPicture();
    displayDue = false;
  }
}

// An automatic method moves the level trackbar to its level, so that the
// histogram's marker and the trackbar agree with what was binarized.
void CWorkbench::Process() {
  if (LocalChosen()) {
    ProcessLocal();
    return;
  }
  // A local method has left by now, so chooseLevel is not null.
  const ThresholdMethod &chosen = ThresholdMethods()[static_cast<size_t>(method)];
  // 256 is allowed and sets no pixel, as no grey value reaches it.
  const int chosenLevel = std::clamp(chosen.chooseLevel(*grey, level), 0, 256);
  if (chosenLevel != level) {
    // The level is stored before the trackbar moves. If the trackbar reports the new position,
    // ValueChanged finds it equal and does nothing; otherwise it would take the move for the
    // user's and switch the automatic method to the fixed level.
    level = chosenLevel;
    // The trackbar ends at 255 while the level may be 256, so it gets TrackbarLevel() instead of
    // the level itself.
    window->SetValue(levelTrackbar, TrackbarLevel());
  }
  ImageProcessor::BinarizePipelineSettings settings;
  settings.approximateGray = true;
  settings.level = level;
  settings.maskSize = maskSize;
  ImageProcessor::RunBinarizePipeline(*picture, *result, settings);
  FinishResult();
}

void CWorkbench::FinishResult() {
  // Inversion changes the result itself, swapping 0 and 255, so the overlay and a saved file show
  // it too. It must run once per binarization, as a second pass would undo it; toggling the box
  // therefore processes anew.
  if (invert) {
    const size_t count = static_cast<size_t>(result->width) * result->height;
    for (size_t i = 0; i < count; ++i) result->pixels[i] = static_cast<unsigned char>(255 - result->pixels[i]);
  }
  ++processCount;
  processingDue = false;
  displayDue = true;
}

// Chooses the full-size picture for the current view. The overlay is composed again at each
// display, so it follows both the picture and the result. The reference stays good only until the
// image behind it is made anew.
const CRasterImage &CWorkbench::ViewPicture() {
  switch (mode) {
    case PictureMode::eOriginal:
      return *picture;
    case PictureMode::eOverlay:
      Reshape(overlay, picture->width, picture->height, eRGB24Interleaved);
      ComposeOverlay(*picture, *result, *overlay);
      return *overlay;
    case PictureMode::eResult:
      break;
  }
  return *result;
}

// Fitted: the whole picture scaled down into the view. At 1:1: the part of
// the picture that the view holds, from the pan's corner.
const CRasterImage &CWorkbench::DisplayRecord(const CRasterImage &view) {
  const PicturePart part = ShownPart(view);
  if (fitToView) {
    const PictureSize fitted = FittedSize(view.width, view.height, viewWidth, viewHeight);
    // A picture that fits is shown directly, without a copy.
    if (fitted == PictureSize{view.width, view.height}) return view;
    Reshape(display, fitted.width, fitted.height, static_cast<ImageType>(view.type));
    ScaleNearest(view, *display);
    return *display;
  }
  // At 1:1, a picture no larger than the view needs no cutting.
  if (part.width == view.width && part.height == view.height) return view;
  Reshape(display, part.width, part.height, static_cast<ImageType>(view.type));
  RegionOfInterest region{};
  region.minX = part.x;
  region.minY = part.y;
  // The region's bounds are inclusive: a part starting at column 100 and 640 wide ends at 739.
  region.maxX = part.x + part.width - 1;
  region.maxY = part.y + part.height - 1;
  ImageProcessor::CopyImage(view, *display, &region);
  return *display;
}

void CWorkbench::ShowPicture() { window->SetImage(pictureWindow, DisplayRecord(ViewPicture())); }

// A local method has no one level to mark.
void CWorkbench::ShowHistogram() {
  // Counts grey values of the picture, not of the result, so the bars stay the same while the
  // level moves. A selected region is counted afresh at each display; otherwise the counts from
  // TakePicture serve.
  GreyHistogram regionCounts;
  if (regionSelected) CountRegion(*grey, selectedRegion, regionCounts);
  DrawHistogram(regionSelected ? regionCounts : histogram, LocalChosen() ? -1 : level, barScale, histogramCanvas);
  window->SetImage(histogramWindow, histogramCanvas);
}

void CWorkbench::ShowLabels() {
  if (window == nullptr) return;
  window->SetText(levelLabel, ("Level = " + std::to_string(level)).c_str());
  window->SetText(maskLabel, ("Mask Size = " + std::to_string(maskSize)).c_str());
  if (LocalChosen()) {
    // Slot and parameter go together by their order in ParametersOf, and parameterSlots is large
    // enough for each method.
    const std::span<const LocalParameter> parameters = ParametersOf(ChosenLocalParameters().method);
    for (size_t slot = 0; slot < parameters.size(); ++slot)
      window->SetText(parameterLabels[slot], ParameterText(parameters[slot], ChosenLocalParameters()).c_str());
  }
  window->SetText(statusLabel, status.c_str());
}

void CWorkbench::SetStatus(const std::string &text) {
  // Kept even without a window, so that Build can show it later.
  status = text;
  if (window != nullptr) window->SetText(statusLabel, status.c_str());
}

void CWorkbench::ChooseAndOpen() {
  // Cleared first, so that a cancelled dialog doesn't come up again at the next Update.
  openRequested = false;
  std::string path;
  if (extension != nullptr && extension->ChooseFile(FileDialogKind::eOpen, "", path)) Open(path);
}

// What is saved is the binary result at the picture's own size, whatever the
// view shows.
void CWorkbench::ChooseAndSave() {
  saveRequested = false;
  if (picture == nullptr || extension == nullptr) return;
  // Update handles saving before its own processing, so a setting changed just before would
  // otherwise be missing from the file.
  if (processingDue) Process();
  std::string path;
  if (!extension->ChooseFile(FileDialogKind::eSave, SuggestedResultName(picturePath), path)) return;
  std::string failure;
  if (SavePicture(*result, path, failure))
    SetStatus("Saved " + FileNameOf(path) + " (" + SizeOf(*result) + ")");
  else
    SetStatus("Could not save " + FileNameOf(path) + ": " + failure);
}

// Trackbars report their position again whenever they are redrawn, so a
// value equal to the current one changes nothing. Moving the level by hand
// makes the level fixed.
void CWorkbench::ValueChanged(WidgetHandle widget, int value) {
  // Each branch checks both the widget and that its value differs. Branches that affect the binary
  // result run on to processingDue at the end; those that affect only the drawing set displayDue
  // and return.
  if (widget == levelTrackbar && value != TrackbarLevel()) {
    level = value;
    if (ThresholdMethods()[static_cast<size_t>(method)].kind == MethodKind::eAutomatic) {
      // Row 0 is the fixed level. A local method stays chosen, as it doesn't use the level.
      // Storing the row before setting the list makes a report from the list harmless.
      method = 0;
      window->SetValue(methodList, method);
    }
  } else if (widget == maskTrackbar && value != maskSize) {
    maskSize = value;
  } else if (widget == invertBox && (value != 0) != invert) {
    invert = value != 0;
  } else if (widget == methodList && value >= 0 && value < static_cast<int>(ThresholdMethods().size()) &&
             value != method) {
    // The range was checked because the value becomes an index into ThresholdMethods().
    method = value;
    ShowParameterSlots();
  } else if (widget == logBox && (value != 0) != (barScale == BarScale::eLogarithmic)) {
    barScale = value != 0 ? BarScale::eLogarithmic : BarScale::eLinear;
    displayDue = true;
    return;
  } else if (const auto slot = std::find(parameterTrackbars.begin(), parameterTrackbars.end(), widget);
             widget != nullptr && slot != parameterTrackbars.end()) {
    // The slot's index tells which of the method's parameters moved; a false answer means there is
    // nothing to process.
    if (!ParameterChanged(static_cast<int>(slot - parameterTrackbars.begin()), value)) return;
  } else if (widget == viewList && value >= 0 && value < 3 && value != static_cast<int>(mode)) {
    mode = static_cast<PictureMode>(value);
    displayDue = true;
    return;
  } else {
    return;
  }
  processingDue = true;
}

void CWorkbench::ButtonPushed(WidgetHandle widget) {
  // Only notes the request; the dialog opens from Update, outside the event.
  if (widget == openButton) openRequested = true;
  if (widget == saveButton) saveRequested = true;
}

// The picture view reports its own keys when it has the focus; they mean
// what they mean anywhere in the window.
void CWorkbench::KeyDown(WidgetHandle /*widget*/, char key) { WorkbenchKeyPressed(key, 0); }

bool CWorkbench::WorkbenchKeyPressed(int key, int modifiers) {
  // The bit with value 2 stands for the control key. KeyDown passes no modifiers, so the open and
  // save shortcuts don't work by that way.
  const bool control = (modifiers & 2) != 0;
  if (key == eKeyEscape) {
    closeRequested = true;
  } else if (control && key == 'o') {
    openRequested = true;
  } else if (control && key == 's') {
    saveRequested = true;
  } else if (!control && (key == '1' || key == '0')) {
    // 0 fits the picture to the view and 1 shows it at 1:1; the result stays valid, so only the
    // drawing is due.
    fitToView = key == '0';
    displayDue = true;
  } else if (!control && (key == 'm' || key == 'v')) {
    // The next method or view, as choosing it in its list would.
    const bool methods = key == 'm';
    const int count = methods ? static_cast<int>(ThresholdMethods().size()) : 3;
    // Wraps round at the end: from the last of 17 methods, (16 + 1) % 17 = 0 leads back to the
    // fixed level, and from the overlay, (2 + 1) % 3 = 0 to the result.
    const int next = ((methods ? method : static_cast<int>(mode)) + 1) % count;
    WidgetHandle list = methods ? methodList : viewList;
    window->SetValue(list, next);
    // Called directly so that the change doesn't depend on the list reporting it. If the list has
    // reported it already, the value is equal by now and this call does nothing.
    ValueChanged(list, next);
  } else {
    // Tells the caller that the key has no meaning here.
    return false;
  }
  return true;
}

// Opens at once instead of leaving a request, as no dialog is needed. A failure appears in the
// status line, and drawing waits for Update.
void CWorkbench::FileDropped(const char *path) { Open(path); }

// The workbench's local methods: which parameter trackbars show, what their
// positions set, and the pass that binarizes with them.

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"
#include "kivo/workbench/ThresholdMethods.h"
#include "kivo/workbench/Workbench.h"

bool CWorkbench::LocalChosen() const {
  return ThresholdMethods()[static_cast<size_t>(method)].kind == MethodKind::eLocal;
}

// A local method has no level: its parameters take the level's place in
// the strip's controls, one slot each; the slots it does not use are hidden.
void CWorkbench::ShowParameterSlots() {
  if (window == nullptr) return;
  const bool local = LocalChosen();
  const std::span<const LocalParameter> parameters =
      local ? ParametersOf(ChosenLocalParameters().method) : std::span<const LocalParameter>();
  for (size_t slot = 0; slot < parameterTrackbars.size(); ++slot) {
    if (slot < parameters.size()) {
      window->SetValue(parameterTrackbars[slot], PositionOf(parameters[slot], ChosenLocalParameters()));
      window->Show(parameterLabels[slot]);
      window->Show(parameterTrackbars[slot]);
    } else {
      window->Hide(parameterLabels[slot]);
      window->Hide(parameterTrackbars[slot]);
    }
  }
  for (WidgetHandle widget : {levelLabel, levelTrackbar}) {
    if (local)
      window->Hide(widget);
    else
      window->Show(widget);
  }
  displayDue = true;
}

bool CWorkbench::ParameterChanged(int slot, int position) {
  if (!LocalChosen()) return false;
  const std::span<const LocalParameter> parameters = ParametersOf(ChosenLocalParameters().method);
  if (static_cast<size_t>(slot) >= parameters.size()) return false;
  LocalThresholdParameters &chosen = localParameters[static_cast<size_t>(method)];
  const LocalParameter parameter = parameters[static_cast<size_t>(slot)];
  const int before = PositionOf(parameter, chosen);
  if (position == before) return false;
  const int used = SetFromPosition(parameter, position, chosen);
  if (used != position) window->SetValue(parameterTrackbars[static_cast<size_t>(slot)], used);
  return used != before;
}

// The local threshold of the grey picture, then the opening, as the
// pipeline does for a level.
void CWorkbench::ProcessLocal() {
  ImageProcessor::LocalThreshold(*grey, *result, ChosenLocalParameters());
  if (maskSize >= 2) {
    if (!eroded || eroded->width != result->width || eroded->height != result->height)
      eroded = std::make_unique<CRasterImage>(result->width, result->height, eGray8);
    ImageProcessor::Erode(*result, *eroded, maskSize);
    ImageProcessor::Dilate(*eroded, *result, maskSize);
  }
  FinishResult();
}

#pragma once
// A callback that records every event as readable text, such as
// "ValueChanged trackbar 5"; widgets appear under the names given with Name,
// unknown ones as "?".

#include <map>
#include <string>
#include <vector>

#include "kivo/gui/MainWindowEventInterface.h"

class EventRecorder : public CMainWindowEventInterface {
 public:
  void Name(WidgetHandle widget, const std::string &name) { names[widget] = name; }
  // A trackbar reports its position whenever it is redrawn, which a window
  // system may do at any frame: tests that are not about it ignore it.
  void Ignore(WidgetHandle widget) { ignored = widget; }
  std::vector<std::string> Take();
  // What arrived so far, without the MouseMove events.
  std::vector<std::string> WithoutMoves() const;
  const std::vector<std::string> &Seen() const { return events; }

  void RectSelected(WidgetHandle widget, int minX, int minY, int maxX, int maxY) override;
  void PointClicked(WidgetHandle widget, int x, int y) override;
  void MouseDown(WidgetHandle widget, int button, int x, int y) override;
  void MouseUp(WidgetHandle widget, int button, int x, int y) override;
  void MouseMove(WidgetHandle widget, int x, int y) override;
  void KeyDown(WidgetHandle widget, char key) override;
  void KeyUp(WidgetHandle widget, char key) override;
  void ButtonPushed(WidgetHandle widget) override;
  void ValueChanged(WidgetHandle widget, int value) override;

 private:
  void Record(const char *event, WidgetHandle widget, const std::vector<int> &numbers);

  std::map<WidgetHandle, std::string> names;
  std::vector<std::string> events;
  WidgetHandle ignored = nullptr;
};

/*
 * Turns each window callback into one line of text, kept in arrival order. The overrides only pack
 * their arguments into a list of ints and pass it to Record, which drops an ignored widget, looks
 * up the name and appends the line. Tests then read the list through Seen or WithoutMoves, or
 * empty it with Take.
 */
#include "tests/gui/contract/EventRecorder.h"

#include <utility>

std::vector<std::string> EventRecorder::Take() { return std::exchange(events, {}); }

std::vector<std::string> EventRecorder::WithoutMoves() const {
  std::vector<std::string> kept;
  for (const std::string &event : events)
    if (event.rfind("MouseMove ", 0) != 0) kept.push_back(event);
  return kept;
}

void EventRecorder::Record(const char *event, WidgetHandle widget, const std::vector<int> &numbers) {
  // The null test matters because ignored is null by default: events with a null widget are still
  // recorded.
  if (widget != nullptr && widget == ignored) return;
  // find, unlike operator[], adds no entry for an unknown widget.
  const auto name = names.find(widget);
  std::string line = std::string(event) + " " + (name != names.end() ? name->second : "?");
  for (int number : numbers) line += " " + std::to_string(number);
  events.push_back(line);
}

void EventRecorder::RectSelected(WidgetHandle widget, int minX, int minY, int maxX, int maxY) {
  Record("RectSelected", widget, {minX, minY, maxX, maxY});
}
void EventRecorder::PointClicked(WidgetHandle widget, int x, int y) { Record("PointClicked", widget, {x, y}); }
void EventRecorder::MouseDown(WidgetHandle widget, int button, int x, int y) {
  Record("MouseDown", widget, {button, x, y});
}
void EventRecorder::MouseUp(WidgetHandle widget, int button, int x, int y) {
  Record("MouseUp", widget, {button, x, y});
}
void EventRecorder::MouseMove(WidgetHandle widget, int x, int y) { Record("MouseMove", widget, {x, y}); }
// The char becomes an int, so 'a' is recorded as 97.
void EventRecorder::KeyDown(WidgetHandle widget, char key) { Record("KeyDown", widget, {key}); }
void EventRecorder::KeyUp(WidgetHandle widget, char key) { Record("KeyUp", widget, {key}); }
void EventRecorder::ButtonPushed(WidgetHandle widget) { Record("ButtonPushed", widget, {}); }
void EventRecorder::ValueChanged(WidgetHandle widget, int value) { Record("ValueChanged", widget, {value}); }

/*
 * Stands in for a window toolkit: calls made on it are logged, and scripted events replace real
 * input. One process-wide system holds the log, the live windows and the script. The handler's
 * ProcessEventsAndGetExit pumps that system, which snapshots the widget texts, hands the next
 * step's events to the windows and answers whether to exit. A window passes the events to its
 * callback, whose own calls on the window land in the same log. Reset has to come before each run,
 * since log, script position and windows otherwise carry over.
 */
#include "tests/app/ScriptedWindowSystem.h"

#include <algorithm>
#include <cstring>

CScriptedWindowSystem &CScriptedWindowSystem::Instance() {
  static CScriptedWindowSystem system;
  return system;
}

// Deletes leftover windows while the members still exist, because their destructors record and
// unregister themselves here.
CScriptedWindowSystem::~CScriptedWindowSystem() { Reset({}); }

void CScriptedWindowSystem::Reset(std::vector<PumpStep> newScript) {
  while (!windows.empty()) delete windows.back();  // each unregisters itself
  // Cleared after the windows are gone, so that their "~MainWindow" records do not open the next
  // run's log.
  calls.clear();
  script = std::move(newScript);
  pumpCalls = 0;
}

void CScriptedWindowSystem::Unregister(CScriptedMainWindow *window) { std::erase(windows, window); }

// The n-th call, counted from 0, plays script[n]. A script of two steps therefore answers true on
// the third call, so a loop that obeys the answer ends even without an exit step.
bool CScriptedWindowSystem::Pump() {
  const int step = pumpCalls++;
  // Taken before the events are delivered, so snapshot n shows the texts as step n finds them, and
  // one is taken even when the script has run out.
  for (CScriptedMainWindow *window : windows) window->SnapshotTexts();
  if (step >= static_cast<int>(script.size())) return true;
  // Copied: a callback may create or delete windows.
  const std::vector<CScriptedMainWindow *> targets = windows;
  for (CScriptedMainWindow *window : targets) window->Deliver(script[step].events);
  return script[step].exit;
}

CApplicationHandlerInterface *CreateApplicationHandler(int argc, char **argv) {
  CScriptedWindowSystem::Instance().Record({"CreateApplicationHandler", nullptr, nullptr, {argc}, "", argv});
  return new CScriptedApplicationHandler();
}

// Position, size and title go only into the log. The new window registers itself and stays listed
// until it is deleted, at the latest by the next Reset.
CMainWindowInterface *CreateMainWindow(int x, int y, int width, int height, const char *title) {
  CScriptedWindowSystem::Instance().Record(
      {"CreateMainWindow", nullptr, nullptr, {x, y, width, height}, title, nullptr});
  return new CScriptedMainWindow();
}

CScriptedApplicationHandler::~CScriptedApplicationHandler() {
  CScriptedWindowSystem::Instance().Record({"~ApplicationHandler", nullptr, nullptr, {}, "", nullptr});
}

bool CScriptedApplicationHandler::ProcessEventsAndGetExit() {
  CScriptedWindowSystem &system = CScriptedWindowSystem::Instance();
  system.Record({"ProcessEventsAndGetExit", nullptr, nullptr, {}, "", nullptr});
  return system.Pump();
}

void CScriptedApplicationHandler::Reset() {
  CScriptedWindowSystem::Instance().Record({"Reset", nullptr, nullptr, {}, "", nullptr});
}

CScriptedMainWindow::CScriptedMainWindow() { CScriptedWindowSystem::Instance().Register(this); }

CScriptedMainWindow::~CScriptedMainWindow() {
  CScriptedWindowSystem &system = CScriptedWindowSystem::Instance();
  system.Record({"~MainWindow", nullptr, nullptr, {}, "", nullptr});
  // Reset loops until the list is empty, so a window that stayed listed would be deleted twice.
  system.Unregister(this);
  // Log records hold pointers to these widgets, so they must be read while the window lives.
  for (CWidget *widget : widgets) delete widget;
}

// An index out of range, such as -1, gives null, which lets a script send events with a null
// handle.
WidgetHandle CScriptedMainWindow::Handle(int index) const {
  return index >= 0 && index < WidgetCount() ? widgets[index] : nullptr;
}

// Compares pointers without following them, so null or another window's handle can be passed and
// yields null.
CWidget *CScriptedMainWindow::Find(WidgetHandle handle) const {
  return std::find(widgets.begin(), widgets.end(), handle) != widgets.end() ? handle : nullptr;
}

WidgetHandle CScriptedMainWindow::Add(const char *operation, WidgetKind kind, std::vector<long long> numbers,
                                      const char *text, WidgetHandle parent) {
  // The index is the count before insertion: the first widget gets 0, and index and position stay
  // equal because widgets are not removed singly.
  auto *widget = new CWidget{kind, WidgetCount(), text != nullptr ? text : "", 0};
  widgets.push_back(widget);
  CScriptedWindowSystem::Instance().Record({operation, widget, parent, std::move(numbers), widget->text, nullptr});
  return widget;
}

WidgetHandle CScriptedMainWindow::AddImageWindow(int x, int y, int width, int height, WidgetHandle parent) {
  return Add("AddImageWindow", eImageWindow, {x, y, width, height}, nullptr, parent);
}

WidgetHandle CScriptedMainWindow::AddButton(int x, int y, int width, int height, const char *caption,
                                            WidgetHandle parent) {
  return Add("AddButton", eButton, {x, y, width, height}, caption, parent);
}

WidgetHandle CScriptedMainWindow::AddLabel(int x, int y, int width, int height, const char *text, WidgetHandle parent) {
  return Add("AddLabel", eLabel, {x, y, width, height}, text, parent);
}

WidgetHandle CScriptedMainWindow::AddCheckBox(int x, int y, int width, int height, const char *caption, bool checked,
                                              WidgetHandle parent) {
  WidgetHandle handle = Add("AddCheckBox", eCheckBox, {x, y, width, height, checked}, caption, parent);
  handle->value = checked ? 1 : 0;
  return handle;
}

WidgetHandle CScriptedMainWindow::AddTextEdit(int x, int y, int width, int height, const char *text,
                                              WidgetHandle parent) {
  return Add("AddTextEdit", eTextEdit, {x, y, width, height}, text, parent);
}

WidgetHandle CScriptedMainWindow::AddTrackbar(int x, int y, int width, int height, int minimum, int maximum, int step,
                                              int position, WidgetHandle parent) {
  WidgetHandle handle =
      Add("AddTrackbar", eTrackbar, {x, y, width, height, minimum, maximum, step, position}, nullptr, parent);
  handle->value = position;
  return handle;
}

WidgetHandle CScriptedMainWindow::AddComboBox(int x, int y, int width, int height, int itemCount,
                                              const char *const *items, int selectedIndex, WidgetHandle parent) {
  std::string joined;
  // Joined for the log alone: items "a" and "b" are recorded as "a|b".
  for (int i = 0; i < itemCount; ++i) joined += (i > 0 ? "|" : "") + std::string(items[i]);
  WidgetHandle handle =
      Add("AddComboBox", eComboBox, {x, y, width, height, itemCount, selectedIndex}, joined.c_str(), parent);
  // The log has its own copy by now; the widget itself starts with no text.
  handle->text.clear();
  handle->value = selectedIndex;
  return handle;
}

WidgetHandle CScriptedMainWindow::AddOpenGLWindow(int x, int y, int width, int height, WidgetHandle parent) {
  return Add("AddOpenGLWindow", eOpenGLWindow, {x, y, width, height}, nullptr, parent);
}

// Records the call and tells whether the widget is one of this window's and
// of a kind that the operation serves.
bool CScriptedMainWindow::Accepts(const char *operation, WidgetHandle widget, std::initializer_list<WidgetKind> kinds,
                                  std::vector<long long> numbers, const char *text) {
  // Recorded before the check, so refused calls appear in the log too.
  CScriptedWindowSystem::Instance().Record(
      {operation, widget, nullptr, std::move(numbers), text != nullptr ? text : "", nullptr});
  // Ownership is settled before the kind is read. Callers follow the handle only after a true
  // answer.
  const CWidget *record = Find(widget);
  return record != nullptr && std::find(kinds.begin(), kinds.end(), record->kind) != kinds.end();
}

bool CScriptedMainWindow::GetText(WidgetHandle widget, char *buffer, int bufferSize) {
  if (!Accepts("GetText", widget, {eButton, eLabel, eCheckBox, eTextEdit}, {bufferSize}, nullptr)) return false;
  // With no room even for the terminator the call still succeeds and leaves the buffer untouched.
  if (bufferSize <= 0) return true;
  // One byte is kept for the terminator: "Threshold" into 5 bytes becomes "Thre".
  const size_t length = std::min(widget->text.size(), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, widget->text.data(), length);
  buffer[length] = '\0';
  return true;
}

bool CScriptedMainWindow::SetText(WidgetHandle widget, const char *text) {
  if (!Accepts("SetText", widget, {eButton, eLabel, eCheckBox, eTextEdit}, {}, text)) return false;
  widget->text = text;
  return true;
}

bool CScriptedMainWindow::SetImage(WidgetHandle widget, const CRasterImage &image) {
  if (!Accepts("SetImage", widget, {eImageWindow}, {}, nullptr)) return false;
  const int count = image.bytesPerPixel * image.width * image.height;
  // Copies the pixels, so a caller that reuses its image for the next pass does not alter what was
  // shown. The rows are read as one contiguous block: 640 x 480 at 3 bytes per pixel is 921600
  // bytes.
  shownImages.push_back({image.width, image.height, image.type, {image.pixels, image.pixels + count}});
  return true;
}

bool CScriptedMainWindow::GetValue(WidgetHandle widget, int &value) {
  if (!Accepts("GetValue", widget, {eCheckBox, eTrackbar, eComboBox}, {}, nullptr)) return false;
  value = widget->value;
  return true;
}

// Stores the value without calling the callback, unlike a scripted event, and does not hold it to
// the trackbar's minimum and maximum, which are only logged.
bool CScriptedMainWindow::SetValue(WidgetHandle widget, int value) {
  if (!Accepts("SetValue", widget, {eCheckBox, eTrackbar, eComboBox}, {value}, nullptr)) return false;
  widget->value = value;
  return true;
}

// Nothing is drawn; the answer only tells whether the handle is an OpenGL window of this window.
bool CScriptedMainWindow::SwapBuffers(WidgetHandle widget) {
  return Accepts("SwapBuffers", widget, {eOpenGLWindow}, {}, nullptr);
}

bool CScriptedMainWindow::MakeCurrent(WidgetHandle widget) {
  return Accepts("MakeCurrent", widget, {eOpenGLWindow}, {}, nullptr);
}

// Accepts any handle, null included, and keeps no visibility state; the log is the only trace.
void CScriptedMainWindow::Show(WidgetHandle widget) {
  CScriptedWindowSystem::Instance().Record({"Show", widget, nullptr, {}, "", nullptr});
}

void CScriptedMainWindow::Hide(WidgetHandle widget) {
  CScriptedWindowSystem::Instance().Record({"Hide", widget, nullptr, {}, "", nullptr});
}

int CScriptedMainWindow::GetModifierKeyState() {
  CScriptedWindowSystem::Instance().Record({"GetModifierKeyState", nullptr, nullptr, {}, "", nullptr});
  return 0;
}

void CScriptedMainWindow::SetEventCallback(CMainWindowEventInterface *newCallback) {
  CScriptedWindowSystem::Instance().Record({"SetEventCallback", nullptr, nullptr, {}, "", newCallback});
  // Kept as a plain pointer and not owned, so it must outlive event delivery or be replaced by
  // null.
  callback = newCallback;
}

void CScriptedMainWindow::SnapshotTexts() {
  std::vector<std::string> texts;
  for (const CWidget *widget : widgets) texts.push_back(widget->text);
  textsAtPumpCalls.push_back(std::move(texts));
}

void CScriptedMainWindow::Deliver(const std::vector<ScriptedEvent> &events) {
  for (const ScriptedEvent &event : events) {
    // Checked again for each event, since a callback may clear the registration midway; the
    // remaining events are then dropped.
    if (callback == nullptr) return;
    const WidgetHandle widget = Handle(event.widgetIndex);
    if (event.kind == ScriptedEvent::eButtonPushed) {
      callback->ButtonPushed(widget);
    } else {
      // Stored before the callback runs, so GetValue inside it already returns the new position.
      // Other widgets keep their value, though the callback still hears of the event.
      if (widget != nullptr && widget->kind == eTrackbar) widget->value = event.value;  // the slider moved
      callback->ValueChanged(widget, event.value);
    }
  }
}

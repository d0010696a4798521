#pragma once
// A window system for tests: the factories CreateApplicationHandler and
// CreateMainWindow hand out objects that record every call, follow a script
// of events and exit requests (one step per pump call), and keep a copy of
// every image they are asked to show.

#include <initializer_list>
#include <string>
#include <vector>

#include "kivo/gui/ApplicationHandlerInterface.h"
#include "kivo/gui/MainWindowInterface.h"

// The record behind a scripted WidgetHandle.
struct CWidget {
  WidgetKind kind;
  int index;
  std::string text;
  int value;
};

struct RecordedCall {
  std::string operation;           // the operation's name, "~MainWindow" for a destructor
  WidgetHandle widget;             // the widget operated on, or the one an Add created
  WidgetHandle parent;             // the parent argument of an Add
  std::vector<long long> numbers;  // the other numeric arguments, in order
  std::string text;                // the text argument, if any
  const void *pointer;             // a pointer argument (SetEventCallback, CreateApplicationHandler's argv)
};

// What one pump call does: deliver these events to the window's callback,
// then answer the exit request.
struct ScriptedEvent {
  enum Kind { eButtonPushed, eValueChanged } kind;
  int widgetIndex;  // the widget of that creation index
  int value;        // for eValueChanged
};

struct PumpStep {
  std::vector<ScriptedEvent> events;
  bool exit = false;
};

struct ShownImage {
  int width;
  int height;
  int type;
  std::vector<unsigned char> pixels;
};

class CScriptedMainWindow;

// The one scripted window system of the process.
class CScriptedWindowSystem {
 public:
  static CScriptedWindowSystem &Instance();
  ~CScriptedWindowSystem();

  // Forgets everything recorded, deletes windows that their clients left
  // alive, and takes the script for the next run. Once the script is used up
  // every pump call asks for the exit.
  void Reset(std::vector<PumpStep> script);

  const std::vector<RecordedCall> &Calls() const { return calls; }
  // The windows created and not deleted, oldest first.
  const std::vector<CScriptedMainWindow *> &LiveWindows() const { return windows; }
  int PumpCalls() const { return pumpCalls; }

  // Used by the scripted objects.
  void Record(RecordedCall call) { calls.push_back(std::move(call)); }
  void Register(CScriptedMainWindow *window) { windows.push_back(window); }
  void Unregister(CScriptedMainWindow *window);
  bool Pump();

 private:
  std::vector<RecordedCall> calls;
  std::vector<CScriptedMainWindow *> windows;
  std::vector<PumpStep> script;
  int pumpCalls = 0;
};

class CScriptedMainWindow : public CMainWindowInterface {
 public:
  CScriptedMainWindow();
  ~CScriptedMainWindow() override;

  WidgetHandle AddImageWindow(int x, int y, int width, int height, WidgetHandle parent) override;
  WidgetHandle AddButton(int x, int y, int width, int height, const char *caption, WidgetHandle parent) override;
  WidgetHandle AddLabel(int x, int y, int width, int height, const char *text, WidgetHandle parent) override;
  WidgetHandle AddCheckBox(int x, int y, int width, int height, const char *caption, bool checked,
                           WidgetHandle parent) override;
  WidgetHandle AddTextEdit(int x, int y, int width, int height, const char *text, WidgetHandle parent) override;
  WidgetHandle AddTrackbar(int x, int y, int width, int height, int minimum, int maximum, int step, int position,
                           WidgetHandle parent) override;
  WidgetHandle AddComboBox(int x, int y, int width, int height, int itemCount, const char *const *items,
                           int selectedIndex, WidgetHandle parent) override;
  WidgetHandle AddOpenGLWindow(int x, int y, int width, int height, WidgetHandle parent) override;

  bool GetText(WidgetHandle widget, char *buffer, int bufferSize) override;
  bool SetText(WidgetHandle widget, const char *text) override;
  bool SetImage(WidgetHandle widget, const CRasterImage &image) override;
  bool GetValue(WidgetHandle widget, int &value) override;
  bool SetValue(WidgetHandle widget, int value) override;
  bool SwapBuffers(WidgetHandle widget) override;
  bool MakeCurrent(WidgetHandle widget) override;
  void Show(WidgetHandle widget) override;
  void Hide(WidgetHandle widget) override;
  int GetModifierKeyState() override;
  void SetEventCallback(CMainWindowEventInterface *callback) override;

  // Delivers a step's events to the callback, as a pump call of a real
  // window system would; nothing arrives while no callback is set.
  void Deliver(const std::vector<ScriptedEvent> &events);
  // The widgets' texts, taken at the start of every pump call.
  const std::vector<std::vector<std::string>> &TextsAtPumpCalls() const { return textsAtPumpCalls; }
  void SnapshotTexts();

  int WidgetCount() const { return static_cast<int>(widgets.size()); }
  WidgetHandle Handle(int index) const;
  // Copies of the images given to SetImage, in order.
  const std::vector<ShownImage> &ShownImages() const { return shownImages; }

 private:
  WidgetHandle Add(const char *operation, WidgetKind kind, std::vector<long long> numbers, const char *text,
                   WidgetHandle parent);
  CWidget *Find(WidgetHandle handle) const;
  bool Accepts(const char *operation, WidgetHandle widget, std::initializer_list<WidgetKind> kinds,
               std::vector<long long> numbers, const char *text);

  std::vector<CWidget *> widgets;  // creation order; a handle is the record's address
  CMainWindowEventInterface *callback = nullptr;
  std::vector<std::vector<std::string>> textsAtPumpCalls;
  std::vector<ShownImage> shownImages;
};

class CScriptedApplicationHandler : public CApplicationHandlerInterface {
 public:
  ~CScriptedApplicationHandler() override;
  bool ProcessEventsAndGetExit() override;
  void Reset() override;
};

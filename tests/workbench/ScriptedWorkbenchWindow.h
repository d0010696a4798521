#pragma once
// The workbench extension for tests: file dialogs answer from a list, and
// every dialog shown and the tab order are recorded.

#include <deque>
#include <string>
#include <vector>

#include "kivo/gui/WorkbenchWindowInterface.h"

struct ShownDialog {
  FileDialogKind kind;
  std::string suggestedName;
};

class CScriptedWorkbenchWindow : public CWorkbenchWindowInterface {
 public:
  void WaitForEvents(int /*timeoutMilliseconds*/) override { ++waits; }
  void Wake() override {}
  // The next answer of the list; an empty answer, or none left, cancels.
  bool ChooseFile(FileDialogKind kind, const std::string &suggestedName, std::string &path) override {
    dialogs.push_back({kind, suggestedName});
    if (answers.empty()) return false;
    path = answers.front();
    answers.pop_front();
    return !path.empty();
  }
  void SetWorkbenchCallback(CWorkbenchEventInterface *newCallback) override { callback = newCallback; }
  void SetTabOrder(const std::vector<WidgetHandle> &widgets) override { tabOrder = widgets; }

  std::deque<std::string> answers;
  std::vector<ShownDialog> dialogs;
  CWorkbenchEventInterface *callback = nullptr;
  std::vector<WidgetHandle> tabOrder;
  int waits = 0;
};

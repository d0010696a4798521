// A program of the toolkit's users that reaches the installed window system
// only through the contracts' factories: a hidden window with one label,
// one round of events, and the handler deleted again.
#include <kivo/gui/MainWindowInterface.h>

#include <cstdio>

int main(int argc, char **argv) {
  CApplicationHandlerInterface *handler = CreateApplicationHandler(argc, argv);
  CMainWindowInterface *window = CreateMainWindow(0, 0, 200, 100, "Consumer");
  const bool created =
      handler != nullptr && window != nullptr && window->AddLabel(10, 10, 100, 20, "label", nullptr) != nullptr;
  if (handler != nullptr) handler->ProcessEventsAndGetExit();
  delete window;
  delete handler;
  std::printf(created ? "window system: created a window with a label\n" : "FAIL: the window was not created\n");
  return created ? 0 : 1;
}

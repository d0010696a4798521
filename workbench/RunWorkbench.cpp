#include "kivo/workbench/RunWorkbench.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kivo/workbench/Workbench.h"

namespace {

constexpr const char *title = "Threshold Workbench";

void PrintUsage(std::FILE *to) {
  std::fprintf(to,
               "usage: kivo-workbench [FILE]\n"
               "Binarizes the picture FILE (BMP, PGM or PPM) interactively; without FILE, open one with Ctrl+O.\n");
}

}  // namespace

// The loop processes once per change and then waits for the next event: at
// rest the program uses no processor time.
int RunWorkbench(int argc, char **argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    PrintUsage(help ? stdout : stderr);
    return help ? 0 : 2;
  }
  CWorkbench workbench;
  if (argc == 2 && !workbench.Open(argv[1])) {
    std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
    return 1;
  }
  std::unique_ptr<CApplicationHandlerInterface> handler(CreateApplicationHandler(argc, argv));
  const CRasterImage *picture = workbench.Picture();
  const WorkbenchLayout layout =
      ComputeWorkbenchLayout(GetScreenWorkArea(), picture ? picture->width : 0, picture ? picture->height : 0);
  std::unique_ptr<CMainWindowInterface> window(CreateMainWindow(0, 0, layout.windowWidth, layout.windowHeight, title));
  workbench.Build(*window, layout);
  std::unique_ptr<CWorkbenchWindowInterface> extension(CreateWorkbenchWindow(*window, workbench.PictureWindow()));
  workbench.Attach(extension.get());
  window->Show(nullptr);
  while (!handler->ProcessEventsAndGetExit()) {
    workbench.Update();
    if (workbench.CloseRequested()) break;
    if (extension) extension->WaitForEvents(-1);
  }
  workbench.Attach(nullptr);
  window->SetEventCallback(nullptr);
  return 0;
}

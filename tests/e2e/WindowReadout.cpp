// Prints what a person could read off a running top-level window: its client
// area and, for each child window, class, identifier, screen rectangle and
// text; for trackbars also position and thumb rectangle. Screen coordinates
// are X root coordinates under Wine without a window manager, so a driver can
// point xdotool at them.
//   WindowReadout.exe "Window Title"
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {

HWND mainWindow = nullptr;

// The thumb rectangle lives in the other process: TBM_GETTHUMBRECT writes to
// memory that we allocate there and read back.
bool ReadThumbRect(HWND trackbar, RECT &rect) {
  DWORD processId = 0;
  GetWindowThreadProcessId(trackbar, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return false;
  void *remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  bool ok = false;
  if (remote != nullptr) {
    SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    ok = ReadProcessMemory(process, remote, &rect, sizeof(RECT), &read) && read == sizeof(RECT);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return ok;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  char className[64] = "";
  char text[256] = "";
  GetClassNameA(child, className, sizeof className);
  GetWindowTextA(child, text, sizeof text);
  RECT rect;
  GetWindowRect(child, &rect);
  std::printf("child %d %s %ld %ld %ld %ld %s\n", GetDlgCtrlID(child), className, rect.left, rect.top,
              rect.right - rect.left, rect.bottom - rect.top, text);
  if (_stricmp(className, TRACKBAR_CLASSA) == 0) {
    const LRESULT position = SendMessageA(child, TBM_GETPOS, 0, 0);
    RECT thumb;
    if (ReadThumbRect(child, thumb)) {
      POINT topLeft = {thumb.left, thumb.top}, bottomRight = {thumb.right, thumb.bottom};
      ClientToScreen(child, &topLeft);
      ClientToScreen(child, &bottomRight);
      std::printf("trackbar %d %ld %ld %ld %ld %ld\n", GetDlgCtrlID(child), static_cast<long>(position), topLeft.x,
                  topLeft.y, bottomRight.x, bottomRight.y);
    }
  }
  return TRUE;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WindowReadout \"window title\"\n");
    return 2;
  }
  mainWindow = FindWindowA(nullptr, argv[1]);
  if (mainWindow == nullptr || !IsWindowVisible(mainWindow)) {
    std::printf("no window\n");
    return 1;
  }
  RECT client;
  GetClientRect(mainWindow, &client);
  POINT origin = {0, 0};
  ClientToScreen(mainWindow, &origin);
  std::printf("window %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  EnumChildWindows(mainWindow, PrintChild, 0);
  return 0;
}

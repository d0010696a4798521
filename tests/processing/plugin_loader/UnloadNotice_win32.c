/* Prints a line when the library leaves the process, so that a client's
   output shows when the loader freed it. */
#include <windows.h>

#include <stdio.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_DETACH) printf("library: unloaded\n");
  return TRUE;
}

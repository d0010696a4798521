/* Prints a line when the library leaves the process, so that a client's
   output shows when the loader freed it. */
#include <stdio.h>

__attribute__((destructor)) static void AnnounceUnload(void) { printf("library: unloaded\n"); }

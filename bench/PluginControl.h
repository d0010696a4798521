#pragma once
// What the benchmark's rows set before they run: the toolkit's own code
// (the four plug-in slots emptied) or the loaded plug-in on a given number
// of threads. The benchmark sits beside the plug-in, so the toolkit's loader
// has filled the slots at start-up.

namespace KivoBench {

// Empties the four called slots (the operations then run the toolkit's own
// code) until RestorePluginSlots; the hooks around a built-in row's samples.
void EmptyPluginSlots();
void RestorePluginSlots();

// Sets the loaded plug-in's thread limit (0: its default, KIVO_THREADS or
// the usable processors). Returns the limit in effect, or 0 when the
// plug-in has no such control.
int SetPluginThreads(int threads);

// The thread count of the multi-threaded rows: 8, or all usable processors
// when there are fewer.
int ManyThreads();

}  // namespace KivoBench

#pragma once
// Ctrl-C, a termination request and a closed terminal (SIGINT, SIGTERM,
// SIGHUP) as a flag that the workers look at between the steps of a file,
// instead of ending the process at once: a file being written is then
// finished or abandoned with its temporary file removed. A second such
// signal ends the process at once; what it leaves, a later run removes.

void CatchInterruptions();
bool WasInterrupted();
// 128 + the number of the first signal, as shells report a process that a
// signal ended: 130, 143 or 129.
int InterruptedStatus();

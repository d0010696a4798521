#pragma once
// Stop requests as a flag that the workers look at between the steps of a
// file, instead of ending the process at once: a file being written is then
// finished or abandoned with its temporary file removed. A second request
// ends the process at once; what it leaves, a later run removes.
// POSIX: SIGINT, SIGTERM and SIGHUP (Ctrl-C, a termination request, a
// closed terminal). Windows: the console's Ctrl-C and Ctrl-Break, its
// window being closed, a log-off or shut-down.

void CatchInterruptions();
bool WasInterrupted();
// The exit status for the first request, as shells report a process that a
// signal ended: 130 (SIGINT, or Ctrl-C and Ctrl-Break), 143 (SIGTERM, or a
// log-off or shut-down) or 129 (SIGHUP, or a closed console window).
int InterruptedStatus();

// Notes a request standing for status; false when one was noted before.
// Safe in a signal handler.
bool NoteInterruption(int status);

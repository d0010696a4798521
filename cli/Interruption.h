#pragma once
// Ctrl-C (and a termination request) as a flag that the workers look at
// between the steps of a file, instead of ending the process at once: a
// file being written is then abandoned and its temporary file removed.

void CatchInterruptions();
bool WasInterrupted();

#pragma once
// The command's standard output carries data only: the image of "-o -",
// or the text of --help and --version. Everything else the process prints
// there, the toolkit's own lines included (such as the plug-in loader's,
// printed before main), goes to standard error: descriptor 1 is pointed at
// standard error before any other static object of the program is made,
// and the real standard output is kept for the data.

#include <functional>
#include <string>

// Points descriptor 1 back at the real standard output, for --help and
// --version, after what was printed so far has gone to standard error.
void RestoreStandardOutput();

// Copies a whole file to the real standard output; false with the reason.
bool CopyToStandardOutput(const std::string &path, std::string &failure);

// Copies all of standard input into path; false with the reason, also
// when stop() turns true while it waits for input (checked a few times a
// second).
bool CopyStandardInputTo(const std::string &path, const std::function<bool()> &stop, std::string &failure);

// A new empty file in the temporary folder, named
// kivo-binarize-<what>-XXXXXX<ending>; empty with failure set when it
// cannot be made.
std::string MakeTemporaryFile(const std::string &what, const std::string &ending, std::string &failure);

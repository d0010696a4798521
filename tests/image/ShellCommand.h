#pragma once
// Another program run through the shell, for the tests that hand written
// files to outside readers (ImageMagick, pngcheck, tiffinfo, pnmfile).

#include <string>

// The whole standard output of a shell command; ok false when it failed.
std::string RunShell(const std::string &command, bool &ok);
// True when every program named (separated by spaces) is on the PATH.
bool HavePrograms(const std::string &names);

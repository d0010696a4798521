/*
 * _isatty gives some nonzero value for a character device, hence != 0.
 */
#include <io.h>

#include <cstdio>

#include "kivo/cli/Terminal.h"

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

/*
 * A redirected standard error gives false, whatever standard output is.
 */
#include <unistd.h>

#include "kivo/cli/Terminal.h"

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

/*
 * Asks isatty about standard output; a pipe or file gives false.
 */
#include <unistd.h>

#include "bench/Terminal.h"

namespace KivoBench {

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace KivoBench

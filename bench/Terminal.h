#pragma once

namespace KivoBench {

// True when standard output is a terminal (colour then makes sense).
bool StandardOutputIsTerminal();

}  // namespace KivoBench

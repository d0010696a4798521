#pragma once
// Whether the command's standard error is a terminal that a person watches.

bool StandardErrorIsTerminal();

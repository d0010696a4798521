#pragma once
// Every output of a run (of each page, with --all-pages) named before any
// file is read: two inputs that would write one output, or one input named twice, make the run a usage
// error, so that what is written never depends on --jobs, on timing or on
// --force and --skip-existing.

#include <string>

#include "kivo/cli/BinarizeOptions.h"

// Over every input named, of all shards (shards usually share an output
// folder). Inputs are the same when their names are ("a/./b" is "a/b");
// outputs are the same when they are one file (links followed). The
// clashes, one per line, or empty when every output is distinct.
std::string OutputClashes(const BinarizeOptions &options);

#pragma once
// What the benchmark checks before it times anything.

#include <string>
#include <vector>

#include "bench/Protocol.h"

namespace KivoBench {

// Runs every row that names entries once with the loaded plug-in's four
// slots replaced by counters that pass each call on: each named entry must
// have been called, and every call of any entry taken (a nonzero result).
// Returns one line for each row that fails; checked is set to the number
// of rows looked at.
std::vector<std::string> RowsWhoseEntriesDecline(const Registry &registry, int &checked);

// Runs every row that names outputs once and compares the bytes of its
// outputs with those of the other rows of the same frame, size and
// operation. Returns one line for each disagreement; compared is set to the
// number of groups of two or more rows.
std::vector<std::string> RowsThatDisagree(const Registry &registry, int &compared);

}  // namespace KivoBench

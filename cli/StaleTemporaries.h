#pragma once
// Temporary files that killed runs left (kill -9, a power loss) in the
// folders a run writes to. Such a file is removed only when its name says
// that it was written on this host by a process that no longer exists: the
// files of live runs, here or on another host sharing the folder, and
// names of any other form are never touched.

#include <set>
#include <string>
#include <vector>

// Removes the leftovers in each folder; the names of the removed files.
std::vector<std::string> RemoveStaleTemporaries(const std::set<std::string> &folders);

// Whether a process with this id exists on this host (any process: an id
// taken again by another program keeps the file, on the safe side).
bool ProcessExists(unsigned long processId);

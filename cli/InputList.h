#pragma once
// The inputs of a run: names from the command line and from a list file, and
// the slice of them that one shard of a split run processes.

#include <string>
#include <vector>

// Appends the paths of a list, one per line (empty lines skipped, a
// carriage return before the line feed dropped); "-" reads standard input.
// False with the reason when the list cannot be read.
bool ReadInputList(const std::string &source, std::vector<std::string> &paths, std::string &failure);

// Shard k (1 to n) of n: the inputs at positions k-1, k-1+n, k-1+2n, ...
// Every input belongs to exactly one shard, chosen by its position alone, so
// that n processes given the same list split it without talking to each
// other.
std::vector<std::string> ShardOf(const std::vector<std::string> &inputs, int k, int n);

// Parses "K/N" with 1 <= K <= N; false for anything else.
bool ParseShard(const std::string &text, int &k, int &n);

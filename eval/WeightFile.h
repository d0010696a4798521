#pragma once
// Reading a DIBCO weight file: decimal numbers separated by white space, one
// per pixel of the ground truth in row order.

#include <cstddef>
#include <string>
#include <vector>

// True with values filled when the file holds exactly count finite numbers
// and nothing else; false with the reason otherwise.
bool ReadWeightFile(const std::string &path, std::size_t count, std::vector<double> &values, std::string &failure);

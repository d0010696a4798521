#pragma once
// The choice of Otsu's method on a grey histogram, apart from the counting,
// so that histograms no test image could hold can be checked too.

#include <cstdint>

namespace kivo::detail {

// The level t (1 to 255) whose split into values below t and values from t
// up has the largest between-class variance; among equal variances the
// smallest such level. 1 when no level splits the pixels into two non-empty
// classes (no pixels, or a single grey value). The counts must add up to
// less than 2^31.
int OtsuLevelOfHistogram(const std::uint32_t (&histogram)[256]);
// The same for counts of pictures never whole in memory, which must add up
// to less than 2^38.
int OtsuLevelOfHistogram(const std::uint64_t (&histogram)[256]);

}  // namespace kivo::detail

/*
 * Checks the benchmark rows before they are timed. One check puts counting wrappers into the
 * plug-in's slots, runs each row that names entries and reports entries that were not called or
 * that declined work. The other runs the rows of a group and compares their output bytes with
 * those of the group's first row. Both return one line per failing row and tell the caller how
 * much was checked, so that an empty result can be told from no check at all.
 */
#include "bench/Checks.h"

#include <cstring>
#include <map>

#include "tests/support/PluginSlots.h"

namespace KivoBench {

namespace {

struct Count {
  int calls = 0, taken = 0;
};

// The index k ties together the slots, bits, names, saved entries and counts, and the wrappers use
// the same numbers as literals; a change of order must be made in all of them.
constexpr int kCounted = 4;
constexpr PluginSlot kCountedSlots[kCounted] = {ePluginConvertImage, ePluginThresholdBinarize, ePluginErode3x3,
                                                ePluginDilate3x3};
constexpr unsigned kCountedBits[kCounted] = {eConvertEntry, eThresholdEntry, eErodeEntry, eDilateEntry};
constexpr const char *kCountedNames[kCounted] = {"convert", "threshold", "erode", "dilate"};

PluginEntry realEntries[kCounted] = {};
Count counts[kCounted];

// An entry returns 0 to decline a call. The result is passed on unchanged, so the caller behaves
// as it does without the counter.
int Counted(int k, int result) {
  ++counts[k].calls;
  if (result != 0) ++counts[k].taken;
  return result;
}

int KIVO_CDECL CountConvert(const CRasterImage *in, CRasterImage *out, int approximate, const RegionOfInterest *r) {
  return Counted(0, reinterpret_cast<OptimizedConvertImageEntry>(realEntries[0])(in, out, approximate, r));
}
int KIVO_CDECL CountThreshold(const CRasterImage *in, CRasterImage *out, int threshold) {
  return Counted(1, reinterpret_cast<OptimizedThresholdBinarizeEntry>(realEntries[1])(in, out, threshold));
}
int KIVO_CDECL CountErode(const CRasterImage *in, CRasterImage *out, const RegionOfInterest *r) {
  return Counted(2, reinterpret_cast<OptimizedMorphology3x3Entry>(realEntries[2])(in, out, r));
}
int KIVO_CDECL CountDilate(const CRasterImage *in, CRasterImage *out, const RegionOfInterest *r) {
  return Counted(3, reinterpret_cast<OptimizedMorphology3x3Entry>(realEntries[3])(in, out, r));
}

// Same order as the hooks need: setup and reset come before the body, and each hook may be empty.
void RunOnce(const Row &row) {
  if (row.before) row.before();
  if (row.reset) row.reset();
  row.body();
  if (row.after) row.after();
}

// What the row's calls did, as a line; empty when every named entry took
// all its calls and no call of any entry was declined.
std::string EntryFailures(const Row &row) {
  std::string failures;
  for (int k = 0; k < kCounted; ++k) {
    const bool named = (row.entries & kCountedBits[k]) != 0;
    if (named && counts[k].calls == 0) failures += std::string(" ") + kCountedNames[k] + " not called;";
    // Checked for unnamed entries too. With 3 calls and 2 taken, erode adds " erode declined 1 of
    // 3 calls;".
    if (counts[k].taken != counts[k].calls)
      failures += std::string(" ") + kCountedNames[k] + " declined " +
                  std::to_string(counts[k].calls - counts[k].taken) + " of " + std::to_string(counts[k].calls) +
                  " calls;";
  }
  return failures;
}

std::size_t ByteCount(const CRasterImage &image) {
  return static_cast<std::size_t>(image.width) * image.height * image.bytesPerPixel;
}

// The row's outputs after one run over outputs filled with a pattern, so
// that a row that writes nothing cannot agree by leaving another's bytes.
std::vector<std::uint8_t> OutputsOf(const Row &row) {
  for (CRasterImage *image : row.outputs) std::memset(image->pixels, 0x5A, ByteCount(*image));
  RunOnce(row);
  std::vector<std::uint8_t> bytes;
  for (const CRasterImage *image : row.outputs)
    bytes.insert(bytes.end(), image->pixels, image->pixels + ByteCount(*image));
  return bytes;
}

}  // namespace

std::vector<std::string> RowsWhoseEntriesDecline(const Registry &registry, int &checked) {
  std::vector<std::string> lines;
  checked = 0;
  if (!kivotest::CalledEntriesLoaded()) return {"the plug-in is not loaded"};
  // Saved before the wrappers go in; read afterwards, the slots would hold the wrappers, which
  // would then call themselves without end.
  for (int k = 0; k < kCounted; ++k) realEntries[k] = kivo::detail::pluginTable[kCountedSlots[k]];
  // The counters in the slots until the end of the check.
  const kivotest::ScopedPluginEntry convert(ePluginConvertImage, &CountConvert);
  const kivotest::ScopedPluginEntry threshold(ePluginThresholdBinarize, &CountThreshold);
  const kivotest::ScopedPluginEntry erode(ePluginErode3x3, &CountErode);
  const kivotest::ScopedPluginEntry dilate(ePluginDilate3x3, &CountDilate);
  for (const auto &[name, row] : registry.Rows()) {
    if (row.entries == eNoEntries) continue;
    // Counts start again for each row, so a failure is charged to the row that caused it.
    for (Count &count : counts) count = {};
    RunOnce(row);
    ++checked;
    const std::string failures = EntryFailures(row);
    if (!failures.empty()) lines.push_back(name + ":" + failures);
  }
  return lines;
}

std::vector<std::string> RowsThatDisagree(const Registry &registry, int &compared) {
  // Rows by "<frame>/<size>/<operation>/", in name order.
  std::map<std::string, std::vector<const Row *>> groups;
  // Cuts the name after its last slash: "a/b/c/d" falls in group "a/b/c/". Rows without outputs
  // have nothing to compare.
  for (const auto &[name, row] : registry.Rows())
    if (!row.outputs.empty()) groups[name.substr(0, name.rfind('/') + 1)].push_back(&row);
  std::vector<std::string> lines;
  compared = 0;
  for (const auto &[group, rows] : groups) {
    // A lone row has no partner, so it does not count as a compared group.
    if (rows.size() < 2) continue;
    ++compared;
    // The bytes are copied out, because rows of a group may write to the same images.
    const std::vector<std::uint8_t> first = OutputsOf(*rows[0]);
    for (std::size_t k = 1; k < rows.size(); ++k) {
      if (OutputsOf(*rows[k]) != first) lines.push_back(rows[k]->name + " differs from " + rows[0]->name);
    }
  }
  return lines;
}

}  // namespace KivoBench

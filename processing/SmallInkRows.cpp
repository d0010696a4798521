#include "kivo/processing/detail/SmallInkRows.h"

#include <algorithm>
#include <cstddef>

namespace kivo::detail {

namespace {

constexpr std::uint8_t kInk = 0;
constexpr std::uint8_t kSet = 255;

}  // namespace

CSmallInkRows::CSmallInkRows(int width, int height, int minimumArea, std::function<bool(const std::uint8_t *)> emit)
    : n(width),
      area(minimumArea),
      span(std::min(minimumArea, height)),
      emit(std::move(emit)),
      labels(static_cast<std::size_t>(span) * static_cast<std::size_t>(width), 0),
      parent(1, 0),
      size(1, 0),
      out(static_cast<std::size_t>(width)) {}

std::uint64_t CSmallInkRows::MemoryFor(int width, int height, int minimumArea) {
  // Labels of the rows held, and twice as many union-find entries (parent
  // and size) before a compaction.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(std::min(minimumArea, height)) * static_cast<std::uint64_t>(width);
  return pixels * 4 + 2 * (pixels + static_cast<std::uint64_t>(width)) * 8 + static_cast<std::uint64_t>(width);
}

std::uint32_t *CSmallInkRows::Labels(int y) {
  return labels.data() + static_cast<std::size_t>(y % span) * static_cast<std::size_t>(n);
}

std::uint32_t CSmallInkRows::Root(std::uint32_t label) {
  while (parent[label] != label) {
    parent[label] = parent[parent[label]];
    label = parent[label];
  }
  return label;
}

// Sizes saturate at the area: beyond it a component is kept whatever it
// grows to.
void CSmallInkRows::Join(std::uint32_t a, std::uint32_t b) {
  a = Root(a);
  b = Root(b);
  if (a == b) return;
  if (size[a] < size[b]) std::swap(a, b);
  parent[b] = a;
  size[a] = std::min<std::uint32_t>(size[a] + size[b], static_cast<std::uint32_t>(area));
}

std::uint32_t CSmallInkRows::NewLabel() {
  const auto label = static_cast<std::uint32_t>(parent.size());
  parent.push_back(label);
  size.push_back(0);
  return label;
}

// Each ink pixel joins its ink neighbours on the left and in the row above.
void CSmallInkRows::Label(int y, const std::uint8_t *row) {
  std::uint32_t *current = Labels(y);
  const std::uint32_t *above = y > 0 && span > 1 ? Labels(y - 1) : nullptr;
  for (int x = 0; x < n; ++x) {
    if (row[x] != kInk) {
      current[x] = 0;
      continue;
    }
    std::uint32_t label = 0;
    const auto meet = [&](std::uint32_t neighbour) {
      if (neighbour == 0) return;
      if (label == 0) {
        label = Root(neighbour);
      } else {
        Join(label, neighbour);
        label = Root(label);
      }
    };
    if (x > 0) meet(current[x - 1]);
    if (above != nullptr) {
      if (x > 0) meet(above[x - 1]);
      meet(above[x]);
      if (x + 1 < n) meet(above[x + 1]);
    }
    if (label == 0) label = NewLabel();
    current[x] = label;
    const std::uint32_t root = Root(label);
    size[root] = std::min<std::uint32_t>(size[root] + 1, static_cast<std::uint32_t>(area));
  }
}

// Renumbers the labels of the rows held from 1, dropping those of rows
// already written: the union-find stays within a few entries a pixel held.
void CSmallInkRows::Compact() {
  std::vector<std::uint32_t> renumbered(parent.size(), 0);
  std::vector<std::uint32_t> sizes(1, 0);
  for (int y = emitted; y < taken; ++y) {
    std::uint32_t *row = Labels(y);
    for (int x = 0; x < n; ++x) {
      if (row[x] == 0) continue;
      const std::uint32_t root = Root(row[x]);
      if (renumbered[root] == 0) {
        renumbered[root] = static_cast<std::uint32_t>(sizes.size());
        sizes.push_back(size[root]);
      }
      row[x] = renumbered[root];
    }
  }
  size = std::move(sizes);
  parent.resize(size.size());
  for (std::size_t label = 0; label < parent.size(); ++label) parent[label] = static_cast<std::uint32_t>(label);
}

bool CSmallInkRows::EmitRow(int y) {
  const std::uint32_t *row = Labels(y);
  for (int x = 0; x < n; ++x) {
    // Ink is kept when its component has reached the area.
    out[static_cast<std::size_t>(x)] =
        row[x] != 0 && size[Root(row[x])] >= static_cast<std::uint32_t>(area) ? kInk : kSet;
  }
  ++emitted;
  return emit(out.data());
}

bool CSmallInkRows::Take(const std::uint8_t *row) {
  const int y = taken;
  // The slot of row y is that of row y - span, written by now.
  Label(y, row);
  ++taken;
  if (parent.size() > 2 * (static_cast<std::size_t>(span) * static_cast<std::size_t>(n) + static_cast<std::size_t>(n)))
    Compact();
  const int ready = y - (area - 1);
  return ready < 0 || EmitRow(ready);
}

bool CSmallInkRows::Finish() {
  while (emitted < taken) {
    if (!EmitRow(emitted)) return false;
  }
  return true;
}

}  // namespace kivo::detail

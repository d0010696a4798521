#pragma once
// The step of the keyboard focus along a tab order, the same on every
// window system; each one only finds the focused widget and moves the focus.

namespace kivo::detail {

// The index, in a tab order of count widgets, that the focus moves to from
// index current (-1: a widget outside the order): the next one (forward) or
// the one before for which shown(index) holds, around the end; -1 when no
// widget of the order is shown.
template <class Shown>
int NextInTabOrder(int count, int current, bool forward, Shown shown) {
  if (count <= 0) return -1;
  if (current < 0 || current >= count) current = forward ? count - 1 : 0;
  for (int step = 1; step <= count; ++step) {
    const int index = ((forward ? current + step : current - step) % count + count) % count;
    if (shown(index)) return index;
  }
  return -1;
}

}  // namespace kivo::detail

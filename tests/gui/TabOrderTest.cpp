/*
 * Checks the search for the next widget in tab order, which steps forward or backward from the
 * current index, skips hidden widgets and wraps around at both ends. Each case gives the
 * visibility of the widgets as a list, and a callback answers the search from that list. An index
 * of -1 stands for no widget, both as the starting point and as the result when nothing is shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kivo/gui/TabOrder.h"
#include "tests/support/CaseNames.h"

namespace {

struct StepCase {
  const char *name;
  std::vector<bool> shown;
  int current;
  bool forward;
  int expected;
};

class TabOrderTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TabOrderTest, StepsToTheNextShownWidget) {
  const StepCase &c = GetParam();
  // The callback uses at(), so a probe outside the order, -1 included, throws and fails the test
  // instead of reading stray memory.
  EXPECT_EQ(kivo::detail::NextInTabOrder(static_cast<int>(c.shown.size()), c.current, c.forward,
                                         [&](int i) { return c.shown.at(static_cast<size_t>(i)); }),
            c.expected);
}

// With widgets 1 and 2 of four hidden, going forward from 0 skips to 3, and going backward from 0
// wraps around to 3 as well.
INSTANTIATE_TEST_SUITE_P(Steps, TabOrderTest,
                         ::testing::Values(StepCase{"forward", {true, true, true}, 0, true, 1},
                                           StepCase{"backward", {true, true, true}, 1, false, 0},
                                           StepCase{"around the end", {true, true, true}, 2, true, 0},
                                           StepCase{"around the start", {true, true, true}, 0, false, 2},
                                           StepCase{"over hidden ones", {true, false, false, true}, 0, true, 3},
                                           StepCase{"back over hidden ones", {true, false, false, true}, 0, false, 3},
                                           StepCase{"from outside: the first", {false, true, true}, -1, true, 1},
                                           StepCase{"from outside: the last", {true, true, false}, -1, false, 1},
                                           StepCase{"the only shown one stays", {false, true, false}, 1, true, 1},
                                           StepCase{"none shown", {false, false}, 0, true, -1},
                                           StepCase{"an empty order", {}, -1, true, -1}),
                         kivotest::CaseName());

}  // namespace

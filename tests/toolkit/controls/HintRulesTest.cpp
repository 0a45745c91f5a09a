// Where the toolkit's hint window goes on a monitor, and when it is animated in.
#include <gtest/gtest.h>

#include "toolkit/controls/ZuHint.h"

namespace {

using platform::Rect;

// Both rules are checked as plain functions of their arguments, with no window or real clock
// involved. One test runs a table of rectangles through PlaceHintRect, the other probes the limits
// of HintAnimates.
TEST(HintRules, KeptOnOneMonitor) {
    const Rect monitor{0, 0, 1280, 1024};
    const struct {
        const char* name;
        Rect asked;
        platform::Point cursor;
        // A hint 20 high that would reach 1030 passes the bottom at 1024, so it ends at the
        // cursor's y of 1000 and starts at 980. With the cursor at -20, the bottom is held at 0
        // instead.
        Rect placed;
    } cases[] = {
        {"fits", {100, 120, 300, 140}, {100, 100}, {100, 120, 300, 140}},
        {"below the bottom: ends at the cursor",
         {100, 1010, 300, 1030},
         {110, 1000},
         {100, 980, 300, 1000}},
        {"past the right edge: ends at the cursor",
         {1200, 120, 1400, 140},
         {1210, 100},
         {1010, 120, 1210, 140}},
        {"wider than the monitor: cut to its width",
         {-50, 10, 1500, 30},
         {0, 0},
         {0, 10, 1280, 30}},
        {"left of the monitor", {-30, 10, 70, 30}, {5, 5}, {0, 10, 100, 30}},
        {"moved up past the top: its bottom is still on the monitor",
         {100, 1000, 300, 1100},
         {110, 50},
         {100, -50, 300, 50}},
        {"moved up above the monitor: its bottom at the top",
         {100, 1000, 300, 1100},
         {110, -20},
         {100, -100, 300, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zu::PlaceHintRect(c.asked, monitor, c.cursor), c.placed) << c.name;
    // On a second monitor to the right, its own edges count.
    EXPECT_EQ(zu::PlaceHintRect({1300, 10, 1400, 30}, {1280, 0, 2560, 1024}, {1290, 5}),
              (Rect{1300, 10, 1400, 30}));
}

TEST(HintRules, AnimatedOnlyAfterAPauseAndForShortHints) {
    // Both numbers sit just inside their limits, 250 ms and 100 characters. The lines below fail
    // one condition at a time.
    EXPECT_TRUE(zu::HintAnimates(251, 99, true));
    EXPECT_FALSE(zu::HintAnimates(250, 10, true));  // two hints within 250 ms
    EXPECT_FALSE(zu::HintAnimates(1000, 100, true));
    EXPECT_FALSE(zu::HintAnimates(1000, 10, false));
}

}  // namespace

// The card cycle's gate: one cycle at a time, and no request lost while one runs.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/uHlavni.h"

using app::TCardCycleGate;

TEST(CardCycleGate, RequestsDuringACycleRunOneMoreCycleAfterIt) {
    const struct {
        const char* what;
        int requestsInFirstCycle;  // from a message loop inside the cycle
        int expectedCycles;
    } cases[] = {
        {"a request alone runs one cycle", 0, 1},
        {"one request during it: one more after it", 1, 2},
        {"three during it: still one more, for all of them", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCardCycleGate gate;
        int cycles = 0, depth = 0, deepest = 0;
        std::function<void()> cycle = [&] {
            ++cycles;
            deepest = std::max(deepest, ++depth);
            if (cycles == 1)
                for (int i = 0; i < c.requestsInFirstCycle; ++i) gate.Run(cycle);
            --depth;
        };
        gate.Run(cycle);
        EXPECT_EQ(cycles, c.expectedCycles);
        EXPECT_EQ(deepest, 1);  // never two at once
        EXPECT_FALSE(gate.Running());
    }
}

TEST(CardCycleGate, ACycleThatRaisesLeavesTheGateOpen) {
    TCardCycleGate gate;
    EXPECT_THROW(gate.Run([&] {
        gate.Run([] {});
        throw std::runtime_error("tick failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(gate.Running());
    int cycles = 0;
    gate.Run([&] { ++cycles; });
    EXPECT_EQ(cycles, 1);  // the request left over from the failed cycle is not replayed
}

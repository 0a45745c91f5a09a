/*
 * Checks when a timer runs, what becomes of an exception from its handler, and that the handler
 * may free the timer. Ticks come through the message loop, so each test pumps messages until a
 * count is reached.
 */
#include "platform/Timer.h"

#include <gtest/gtest.h>

#include "WinPump.h"
#include "platform/Exceptions.h"

using namespace platform;

TEST(Timer, TicksOnTheMessageLoopOnlyWhileEnabledWithHandlerAndInterval) {
    Timer timer;
    int ticks = 0;
    timer.SetInterval(10);
    EXPECT_FALSE(timer.Running());  // no handler yet
    timer.SetOnTimer([&](Component* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    EXPECT_TRUE(timer.Running());
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    // Lets a tick that is already queued arrive before the count is taken as final.
    Pump();
    const int stopped = ticks;
    // A disabled timer posts nothing more: a second timer that does tick proves time has passed.
    Timer witness;
    int witnessTicks = 0;
    witness.SetInterval(10);
    witness.SetOnTimer([&](Component*) { ++witnessTicks; });
    ASSERT_TRUE(PumpUntil([&] { return witnessTicks >= 5; }));
    EXPECT_EQ(ticks, stopped);

    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.Running());
    timer.SetInterval(10);
    EXPECT_TRUE(timer.Running());
}

TEST(Timer, HandlerThatRaisesGoesToTheExceptionHandlerAndTheTimerKeepsTicking) {
    int shown = 0;
    App().OnException = [&](const std::u16string& message) {
        EXPECT_EQ(message, u"tick failed");
        ++shown;
    };
    Timer timer;
    int ticks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](Component*) {
        ++ticks;
        throw Exception(u"tick failed");
    });
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    // Each throwing tick reached OnException exactly once.
    EXPECT_EQ(shown, ticks);
    // The lambda refers to the local shown, and App() outlives this test.
    App().OnException = nullptr;
}

TEST(Timer, HandlerMayDisableAndFreeItsTimer) {
    auto* timer = new Timer;
    int ticks = 0;
    timer->SetInterval(10);
    timer->SetOnTimer([&](Component* sender) {
        ++ticks;
        // The count goes up before this call, since the handler and its captures may be destroyed
        // along with the timer.
        Component::Free(sender);
    });
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    Timer witness;
    int witnessTicks = 0;
    witness.SetInterval(10);
    witness.SetOnTimer([&](Component*) { ++witnessTicks; });
    // Three ticks of a second timer with the same interval show that the freed one had time to
    // tick again.
    ASSERT_TRUE(PumpUntil([&] { return witnessTicks >= 3; }));
    EXPECT_EQ(ticks, 1);
}

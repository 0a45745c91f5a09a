/*
 * Checks that steps bound to a scope run when it ends, by return or by exception: each step writes
 * to a log or a flag that outlives the scope, and the test reads it afterwards.
 */
#include "platform/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace platform;

namespace {

// Leaves its scope by return or by exception, with two steps registered on the way.
void LeaveScope(std::string& log, bool fail) {
    // Locals are destroyed in reverse order of declaration, so "second;" is logged before
    // "first;".
    const ScopeExit first([&log] { log += "first;"; });
    const ScopeExit second([&log] { log += "second;"; });
    log += "body;";
    if (fail) throw std::runtime_error("failed");
}

}  // namespace

TEST(ScopeExit, StepsRunOnceInReverseOrderOnReturnAndOnException) {
    for (const bool fail : {false, true}) {
        std::string log;
        try {
            LeaveScope(log, fail);
        } catch (const std::runtime_error&) {
            // Unwinding ends before a handler's body starts, so this entry comes last.
            log += "caught;";
        }
        EXPECT_EQ(log, fail ? "body;second;first;caught;" : "body;second;first;") << fail;
    }
}

TEST(ScopeExit, RaiseForScopeHoldsTheFlagUntilTheScopeEndsHoweverItEnds) {
    bool flag = false;
    bool seenInside = false;
    try {
        const auto raised = RaiseForScope(flag);
        // Carries the value past the throw, which skips the rest of the block.
        seenInside = flag;
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
        EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(seenInside);
    {
        // The result needs a name: a temporary would be destroyed at the end of this statement,
        // before the check below.
        const auto raised = RaiseForScope(flag);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

/*
 * Checks how exceptions become messages and how window messages pass through hooks.
 * ExceptionMessage turns a caught exception into text, and Guarded passes such a text to the
 * OnException handler instead of letting the exception out. The handler and the hooks live in the
 * object that App() returns, which the tests share, so each test removes what it installed.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Exceptions.h"

using namespace platform;

TEST(ApplicationExceptions, MessageOfEachKindOfException) {
    auto of = [](auto&& thrower) {
        try {
            thrower();
        } catch (...) {
            return ExceptionMessage(std::current_exception());
        }
        return std::u16string(u"none");
    };
    EXPECT_EQ(of([] { throw EOSError(u"Přístup odepřen", 5); }), u"Přístup odepřen");
    EXPECT_EQ(of([] { throw std::runtime_error("plain"); }), u"plain");
    // An int is not derived from any exception class, so only the general text is left for it.
    EXPECT_EQ(of([] { throw 42; }), u"Neznámá chyba");
}

TEST(ApplicationExceptions, GuardedHandsTheExceptionToTheHandlerAndGoesOn) {
    std::u16string shown;
    App().OnException = [&](const std::u16string& message) { shown = message; };
    bool after = false;
    Guarded([] { throw Exception(u"chyba v obsluze"); });
    after = true;
    EXPECT_TRUE(after);
    EXPECT_EQ(shown, u"chyba v obsluze");
    // The handler refers to the local `shown`, so it must not stay installed after the test
    // returns.
    App().OnException = nullptr;
}

TEST(ApplicationHooks, HooksRunInOrderUntilOneHandles) {
    std::vector<int> seen;
    const int a = App().HookMainWindow([&](Message&) {
        seen.push_back(1);
        return false;
    });
    const int b = App().HookMainWindow([&](Message& m) {
        seen.push_back(2);
        return m.Msg == 7;
    });
    Message m{7, 0, 0, 0};
    App().WndProc(m);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // Both hooks capture `seen` by reference and have to go before it does; the second WndProc
    // call shows that neither is still called.
    App().UnhookMainWindow(a);
    App().UnhookMainWindow(b);
    seen.clear();
    App().WndProc(m);
    EXPECT_TRUE(seen.empty());
}

#pragma once
// Runs a step when the scope ends, however it ends (return or exception): the resetting of a
// re-entrance flag, the re-enabling of a timer, the ending of a stream. Owners of handles are
// ScopedWin.h's.

#include <utility>

namespace platform {

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F step) : step_(std::move(step)) {}
    ~ScopeExit() { step_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F step_;
};

// Sets a re-entrance flag for the scope: true now, false again however the scope ends.
[[nodiscard]] inline auto RaiseForScope(bool& flag) {
    flag = true;
    return ScopeExit([&flag] { flag = false; });
}

}  // namespace platform

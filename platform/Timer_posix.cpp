#include "platform/Timer.h"

namespace platform {

struct Timer::Impl {};

Timer::Timer(Component* owner) : Component(owner) {}
Timer::~Timer() = default;

// No message loop natively: the timer counts as running but never ticks.
void Timer::StartSystemTimer() {
    running_ = true;
}
void Timer::StopSystemTimer() {
    running_ = false;
}

}  // namespace platform

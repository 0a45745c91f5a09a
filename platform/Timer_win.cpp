/*
 * Drives Timer with SetTimer on a hidden UtilWindow, made at the first start and kept until
 * destruction; its WM_TIMER messages call DoTimer.
 */
#include <windows.h>

#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/Window.h"

namespace platform {

struct Timer::Impl {
    UtilWindow window;
    explicit Impl(Timer* timer)
        : window([timer](Message& m) {
              if (m.Msg != WM_TIMER) return false;
              timer->DoTimer();
              return true;
          }) {}
};

Timer::Timer(Component* owner) : Component(owner) {}

Timer::~Timer() {
    StopSystemTimer();
    impl_.reset();
}

void Timer::StartSystemTimer() {
    if (!impl_) impl_ = std::make_unique<Impl>(this);
    // Each timer has a window of its own, so the id 1 cannot clash; a failed SetTimer leaves
    // running_ false.
    running_ = SetTimer(impl_->window.Handle(), 1, interval_, nullptr) != 0;
}

void Timer::StopSystemTimer() {
    if (running_ && impl_) KillTimer(impl_->window.Handle(), 1);
    running_ = false;
}

}  // namespace platform

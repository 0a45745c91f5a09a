/*
 * Keeps the timer's settings and, when one changes, restarts or stops the system timer through
 * UpdateTimer.
 */
#include "platform/Timer.h"

namespace platform {

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateTimer();
}

void Timer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    UpdateTimer();
}

void Timer::SetOnTimer(NotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void Timer::DoTimer() {
    if (onTimer_) {
        NotifyEvent handler = onTimer_;  // the handler may replace itself or free the timer's owner
        handler(this);
    }
}

// Stopping first makes a new interval count from now; without a handler or interval nothing is
// started again.
void Timer::UpdateTimer() {
    StopSystemTimer();
    if (enabled_ && interval_ != 0 && onTimer_) StartSystemTimer();
}

}  // namespace platform

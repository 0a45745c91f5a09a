#pragma once
// A window-message timer component: it ticks only while Enabled, with a non-zero Interval and an
// OnTimer handler, on the thread's message loop. A tick whose handler raises goes to the
// application's exception handler; the timer keeps running. Natively (no message loop) the timer
// keeps its settings and never ticks.

#include <cstdint>
#include <memory>

#include "platform/Component.h"

namespace platform {

class Timer : public Component {
public:
    explicit Timer(Component* owner = nullptr);
    ~Timer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t ms);
    const NotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(NotifyEvent handler);
    // Whether the system timer is running at the moment.
    bool Running() const { return running_; }

protected:
    // One tick: runs OnTimer.
    virtual void DoTimer();

private:
    struct Impl;
    void UpdateTimer();
    void StartSystemTimer();
    void StopSystemTimer();

    bool enabled_ = true;
    uint32_t interval_ = 1000;
    NotifyEvent onTimer_;
    bool running_ = false;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform

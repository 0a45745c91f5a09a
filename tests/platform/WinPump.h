#pragma once
// Test helper: runs the thread's messages until a condition holds, with a generous bound, so that
// tests wait for what they need instead of sleeping fixed times on a loaded machine.

#include <windows.h>

#include <functional>

#include "platform/Application.h"

inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        platform::App().ProcessMessages();
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Runs the waiting messages once (for what was sent or posted synchronously).
inline void Pump() {
    platform::App().ProcessMessages();
}

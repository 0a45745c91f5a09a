#pragma once
// Pictures of the program's windows as the screen shows them, taken once their paints have
// settled, for the golden-image checks of the black-box tests.

#include "../toolkit/Golden.h"
#include "../toolkit/RealInput_win.h"
#include "ProgramHarness.h"

namespace harness {

// The same picture twice in a row, a quarter of a second apart (paints have settled).
inline platform::Bitmap32 SteadyPicture(const std::function<RECT()>& where) {
    platform::Bitmap32 last;
    WaitFor([&] {
        Sleep(250);
        platform::Bitmap32 now = ScreenPicture(where());
        const bool same = !now.Empty() && now.Width() == last.Width() &&
                          now.Height() == last.Height() &&
                          golden::CountDifferences(now, last, 0) == 0;
        last = std::move(now);
        return same;
    });
    return last;
}

inline RECT ClientOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The pointer where it shows no hint and lights nothing up.
inline void PointerAway() {
    realinput::MoveMouseTo(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
}

}  // namespace harness

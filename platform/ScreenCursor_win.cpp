/*
 * Changes the pointer at once; a window's next WM_SETCURSOR handling may replace it.
 */
#include <windows.h>

#include "platform/ScreenCursor.h"

namespace platform {

void ApplyScreenCursor(TScreenCursor cursor) {
    SetCursor(LoadCursorW(
        nullptr,
        reinterpret_cast<LPCWSTR>(cursor == TScreenCursor::crHandPoint ? IDC_HAND : IDC_ARROW)));
}

}  // namespace platform

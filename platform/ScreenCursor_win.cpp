#include <windows.h>

#include "platform/ScreenCursor.h"

namespace platform {

void ApplyScreenCursor(ScreenCursorShape cursor) {
    SetCursor(LoadCursorW(
        nullptr, reinterpret_cast<LPCWSTR>(cursor == ScreenCursorShape::crHandPoint ? IDC_HAND
                                                                                    : IDC_ARROW)));
}

}  // namespace platform

#include "platform/ScreenCursor.h"

namespace platform {

namespace {
ScreenCursorShape g_screenCursor = ScreenCursorShape::crDefault;
}

ScreenCursorShape ScreenCursor() {
    return g_screenCursor;
}

void SetScreenCursor(ScreenCursorShape cursor) {
    g_screenCursor = cursor;
    ApplyScreenCursor(cursor);
}

}  // namespace platform

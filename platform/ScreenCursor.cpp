/*
 * Holds one process-wide pointer shape, stored before it is applied so that ScreenCursor() already
 * returns it.
 */
#include "platform/ScreenCursor.h"

namespace platform {

namespace {
TScreenCursor g_screenCursor = TScreenCursor::crDefault;
}

TScreenCursor ScreenCursor() {
    return g_screenCursor;
}

void SetScreenCursor(TScreenCursor cursor) {
    g_screenCursor = cursor;
    ApplyScreenCursor(cursor);
}

}  // namespace platform

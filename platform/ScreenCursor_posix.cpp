#include "platform/ScreenCursor.h"

namespace platform {

// No windows here: the state alone is kept.
void ApplyScreenCursor(ScreenCursorShape) {}

}  // namespace platform

#pragma once
// The pointer shape the whole application shows while it is set (the logo's hand pointer): every
// window of the program shows it instead of its own until it is set back to crDefault.

namespace platform {

enum class ScreenCursorShape { crDefault, crHandPoint };
void SetScreenCursor(ScreenCursorShape cursor);
ScreenCursorShape ScreenCursor();
// Shows the cursor at once (per platform; nothing without windows).
void ApplyScreenCursor(ScreenCursorShape cursor);

}  // namespace platform

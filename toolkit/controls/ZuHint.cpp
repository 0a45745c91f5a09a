/*
 * Decides where a hint goes on its monitor and whether it is animated in.
 */
#include "toolkit/controls/ZuHint.h"

#include <algorithm>

namespace zu {

platform::Rect PlaceHintRect(platform::Rect r, const platform::Rect& monitor,
                             platform::Point cursor) {
    const int width = std::min(r.Width(), monitor.Width());
    const int height = std::min(r.Height(), monitor.Height());
    r.right = r.left + width;
    r.bottom = r.top + height;
    if (r.bottom > monitor.bottom) {
        r.top = cursor.Y - height;
        r.bottom = cursor.Y;
    }
    if (r.right > monitor.right) {
        r.left = cursor.X - width;
        r.right = cursor.X;
    }
    // Comes after the move to the cursor, which can overshoot: on a monitor from 0 to 400, a hint
    // 300 wide with the cursor at 200 moves to -100 and ends up at 0 to 300.
    if (r.left < monitor.left) {
        r.left = monitor.left;
        r.right = r.left + width;
    }
    if (r.bottom < monitor.top) {  // moved up above the cursor past the top: its end stays on it
        r.bottom = monitor.top;
        r.top = r.bottom - height;
    }
    return r;
}

bool HintAnimates(uint32_t msSinceLast, size_t hintLength, bool animationOn) {
    return msSinceLast > 250 && hintLength < 100 && animationOn;
}

}  // namespace zu

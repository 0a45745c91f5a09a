#include "app/uForeground.h"

namespace app {

// No window system here: there is never a foreground window.
bool ForegroundCaptionContains(const std::u16string&) {
    return false;
}

bool IsDesktopForeground() {
    return false;
}

bool IsOwnProcessForeground() {
    return false;
}

bool HasDesktopView(WindowHandle) {
    return false;
}

}  // namespace app

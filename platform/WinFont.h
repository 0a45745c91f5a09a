#pragma once
// Windows-only: a system font made from the platform's font description, for controls built on
// system classes that draw their text themselves (WM_SETFONT).

#include "platform/Font.h"
#include "platform/ScopedWin.h"

namespace platform {

ScopedFont MakeFont(const FontSpec& spec);

}  // namespace platform

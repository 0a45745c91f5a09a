#pragma once
// Small routines of the program's start-up.

namespace app {

// Installs the fixed Czech regional format settings for the whole process (dates such as
// 14.12.2024 9:05:07 in the error log). Called once, before the main window exists.
void ApplyFixedFormatSettings();

}  // namespace app

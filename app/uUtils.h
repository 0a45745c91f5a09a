#pragma once
// Small routines of the program's start-up.

namespace app {

// Installs the fixed Czech regional format settings for the whole process (dates such as
// 14.12.2024 9:05:07 in the error log). Called once, before the main window exists.
void ApplyFixedFormatSettings();

}  // namespace app

// ---- The program's message routines over the toolkit's message dialog.

#include <string>

#include "toolkit/controls/ZuMsgDlg.h"

namespace app {

// Shows the text (marked up when it has tags) in the toolkit's message dialog; the modal result.
int ShowMessageDialog(const std::u16string& text, const std::u16string& caption,
                      zu::TMsgDlgButtons buttons, zu::TMsgDlgType type,
                      zu::TMsgDlgBtn defaultButton, zu::TMsgDlgBtn escapeButton, bool autoClose);
// A question; an empty caption becomes the translation of "Otázka".
int AskQuestion(const std::u16string& text, const std::u16string& caption,
                zu::TMsgDlgButtons buttons, zu::TMsgDlgType type, zu::TMsgDlgBtn defaultButton,
                zu::TMsgDlgBtn escapeButton);

}  // namespace app

#pragma once
// Start with Windows: a value under the current user's Run key that starts the program hidden in
// the notification area.

#include <string>

namespace app {

inline constexpr char16_t AutostartRunKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char16_t AutostartValueName[] = u"Dedovo zadav Mifare";

// The start command: the executable's full path in quotation marks (it may hold blanks), a blank
// and "/hide".
std::u16string AutostartCommand(const std::u16string& AExePath);
std::u16string AutostartCommand();  // of the running executable

// The Run value exists and is not empty. A key that cannot be opened gives False; a value of
// another type than string raises platform::ERegistryException.
bool IsAutostartEnabled();

// AEnable: writes ACommand unless a non-empty value is already there (also one naming another
// path). Otherwise deletes the value; a missing key or value is no error. A refused write raises
// platform::ERegistryException. Elsewhere than on Windows there is nothing to change.
void SetAutostart(const std::u16string& ACommand, bool AEnable);

}  // namespace app

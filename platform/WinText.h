#pragma once
// Windows-only helpers for the platform's _win units: UTF-16 strings as the system's wide strings.

#include <windows.h>

#include <string>

namespace platform {

inline const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline std::u16string U(const wchar_t* s) {
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}
inline std::u16string U(const wchar_t* s, size_t n) {
    return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// The system's text for an error code, without the trailing line break.
std::u16string SysErrorMessage(DWORD code);

}  // namespace platform

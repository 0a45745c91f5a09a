#include <windows.h>

#include "platform/IniFile.h"

namespace platform {

namespace {
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
}  // namespace

std::u16string IniFile::ReadString(const std::u16string& ASection, const std::u16string& AIdent,
                                   const std::u16string& ADefault) const {
    // The function cuts a value that does not fit; a larger buffer then reads it whole.
    std::u16string buffer(2048, u'\0');
    for (;;) {
        const DWORD n = GetPrivateProfileStringW(W(ASection), W(AIdent), W(ADefault),
                                                 reinterpret_cast<wchar_t*>(buffer.data()),
                                                 static_cast<DWORD>(buffer.size()), W(fileName_));
        if (n + 1 < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

void IniFile::WriteString(const std::u16string& ASection, const std::u16string& AIdent,
                          const std::u16string& AValue) {
    if (!WritePrivateProfileStringW(W(ASection), W(AIdent), W(AValue), W(fileName_)))
        RaiseWriteError();
}

void IniFile::UpdateFile() const {
    // The documented flush: no section, key or value. It answers false whatever it did.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, W(fileName_));
}

}  // namespace platform

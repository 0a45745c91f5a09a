#include <windows.h>

#include <string>

#include "platform/Exceptions.h"
#include "platform/ScopedWin.h"
#include "platform/TextFile.h"

namespace platform {

namespace {

// Asks for the size first and converts on the second call. The length is passed explicitly, so no
// terminating zero is counted; empty text returns early because the system rejects a length of 0.
// A failed measurement gives an empty string.
std::string ToAnsi(const std::u16string& text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), size, nullptr, nullptr);
    return out;
}

[[noreturn]] void Fail(const char16_t* what, const std::u16string& path, DWORD code) {
    throw EInOutError(std::u16string(what) + path, code);
}

}  // namespace

void AppendTextLine(const std::u16string& path, const std::u16string& line) {
    ScopedFile file(CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), FILE_APPEND_DATA,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) Fail(u"Soubor nelze otevřít: ", path, GetLastError());
    const std::string bytes = ToAnsi(line) + "\r\n";
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        Fail(u"Do souboru nelze zapisovat: ", path, GetLastError());
    }
    // A failing close is reported; the owner closes it on the paths above.
    if (!CloseHandle(file.Release())) Fail(u"Soubor nelze zavřít: ", path, GetLastError());
}

}  // namespace platform

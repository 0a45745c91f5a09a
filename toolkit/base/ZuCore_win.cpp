/*
 * Answers the core's questions about the running system through Win32: screen DPI, icon-title
 * font, text metrics, cursor, focus and the kind of OS. The queries keep no state between calls,
 * and a failed DPI or font query turns into a fallback or a false result.
 */
#include <windows.h>

#include "platform/ScopedWin.h"
#include "platform/Text.h"
#include "platform/WinText.h"
#include "toolkit/base/ZuCore.h"

namespace zu {

namespace sys {

int ScreenDPI() {
    const platform::ScopedGetDC screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}

bool IconTitleFont(std::u16string& name, int& height) {
    LOGFONTW lf{};
    // On failure name and height stay as the caller passed them in.
    if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) return false;
    name = platform::U(lf.lfFaceName);
    height = lf.lfHeight;
    return true;
}

platform::TextMetrics MeasureFont(const platform::FontSpec& font) {
    platform::MemoryCanvas canvas(1, 1);
    canvas.SetFont(font);
    return canvas.Metrics();
}

platform::Point CursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

bool ThreadHasFocus() {
    // GetFocus sees only windows attached to the calling thread's message queue, so focus in
    // another program gives false.
    return GetFocus() != nullptr;
}

}  // namespace sys

int GetOSKind(std::u16string& version) {
    std::u16string productName;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0,
                      KEY_READ, &opened) == ERROR_SUCCESS) {
        const platform::ScopedRegKey key(opened);
        wchar_t buffer[256] = {};
        // One character is held back, so the zeroed buffer still terminates a registry string
        // stored without its own terminator.
        DWORD size = sizeof buffer - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(key.Get(), L"ProductName", nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ))
            productName = platform::U(buffer);
    }
    version.clear();
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        using WineGetVersion = const char*(CDECL*)();
        auto getVersion = reinterpret_cast<WineGetVersion>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
        if (getVersion && GetProcAddress(ntdll, "wine_nt_to_unix_file_name")) {
            if (const char* text = getVersion()) version = platform::AsciiToUtf16(text);
        }
    }
    // Wine is decided before the product name is looked at, so 2 wins over 3.
    if (!version.empty()) return 2;
    if (productName.find(u"ReactOS") != std::u16string::npos) {
        version.assign(1, u'?');
        return 3;
    }
    return 1;
}

}  // namespace zu

// Links open with the shell's "open" verb, the desktop window as parent.

#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "toolkit/htmltext/HtmlCanvas.h"

namespace htmltext {

void OpenLinkWithShell(const std::u16string& url) {
    ShellExecuteW(GetDesktopWindow(), L"open", reinterpret_cast<const wchar_t*>(url.c_str()),
                  nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace htmltext

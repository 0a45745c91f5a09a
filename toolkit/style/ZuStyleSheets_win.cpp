#include <windows.h>

#include "platform/WinText.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

std::vector<uint8_t> LoadStyleSheetData(const std::u16string& name) {
    const HMODULE module = GetModuleHandleW(nullptr);
    // Resources are found, loaded and locked without owning anything: they live with the module.
    HRSRC found = FindResourceW(module, platform::W(name), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw EZuStyleSheet(u"Resource " + name + u" not found");
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + SizeofResource(module, found)};
}

}  // namespace zu

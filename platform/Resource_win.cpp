#include <windows.h>

#include "platform/Resource.h"
#include "platform/WinText.h"

namespace platform {

std::vector<uint8_t> ResourceData(const std::u16string& name) {
    const HMODULE module = GetModuleHandleW(nullptr);
    // Resources are found, loaded and locked without owning anything: they live with the module.
    HRSRC found = FindResourceW(module, W(name), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + SizeofResource(module, found)};
}

}  // namespace platform

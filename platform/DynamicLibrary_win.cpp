#include <windows.h>

#include "platform/DynamicLibrary.h"
#include "platform/ScopedWin.h"

namespace platform {

DynamicLibrary::DynamicLibrary(const std::u16string& path) {
    // No "file not found" dialog box for a missing library or one of its dependencies.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    handle_.reset(LoadLibraryW(reinterpret_cast<const wchar_t*>(path.c_str())));
    SetErrorMode(oldMode);
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_.get()), name));
}

void DynamicLibrary::Unloader::operator()(void* handle) const noexcept {
    scoped_traits::Library::Close(static_cast<HMODULE>(handle));
}

}  // namespace platform

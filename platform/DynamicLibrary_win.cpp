#include <windows.h>

#include "platform/DynamicLibrary.h"

namespace platform {

DynamicLibrary::DynamicLibrary(const std::u16string& path) {
    // No "file not found" dialog box for a missing library or one of its dependencies.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    handle_ = LoadLibraryW(reinterpret_cast<const wchar_t*>(path.c_str()));
    SetErrorMode(oldMode);
}

DynamicLibrary::~DynamicLibrary() {
    Unload();
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void DynamicLibrary::Unload() noexcept {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

}  // namespace platform

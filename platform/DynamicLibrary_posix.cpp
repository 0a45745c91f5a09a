#include <dlfcn.h>

#include "platform/DynamicLibrary.h"
#include "platform/Text.h"

namespace platform {

DynamicLibrary::DynamicLibrary(const std::u16string& path) {
    handle_ = dlopen(Utf16ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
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
    return dlsym(handle_, name);
}

void DynamicLibrary::Unload() noexcept {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace platform

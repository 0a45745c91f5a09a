/*
 * Loads, queries and closes a shared library through dlopen, dlsym and dlclose.
 */
#include <dlfcn.h>

#include "platform/DynamicLibrary.h"
#include "platform/Text.h"

namespace platform {

// RTLD_NOW makes an unresolved symbol fail the load, not a later call.
DynamicLibrary::DynamicLibrary(const std::u16string& path)
    : handle_(dlopen(Utf16ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL)) {}

void* DynamicLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return dlsym(handle_.get(), name);
}

void DynamicLibrary::Unloader::operator()(void* handle) const noexcept {
    dlclose(handle);
}

}  // namespace platform

#pragma once
// A shared library loaded at run time (LoadLibraryW / dlopen), unloaded when the object goes.

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    // Loads the library; Loaded() tells whether that worked. A bare file name is found by the
    // platform's usual library search.
    explicit DynamicLibrary(const std::u16string& path);

    bool Loaded() const { return handle_ != nullptr; }

    // Address of an exported symbol by its narrow name; null when missing or nothing is loaded.
    void* Symbol(const char* name) const;

    template <class Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    // Unloads as the platform's scoped owner does (ScopedLibrary on Windows).
    struct Unloader {
        void operator()(void* handle) const noexcept;
    };
    std::unique_ptr<void, Unloader> handle_;
};

}  // namespace platform

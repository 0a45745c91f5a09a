#pragma once
// A shared library loaded at run time (LoadLibraryW / dlopen), unloaded when the object goes.

#include <string>

namespace platform {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    // Loads the library; Loaded() tells whether that worked. A bare file name is found by the
    // platform's usual library search.
    explicit DynamicLibrary(const std::u16string& path);
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // Address of an exported symbol by its narrow name; null when missing or nothing is loaded.
    void* Symbol(const char* name) const;

    template <class Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void Unload() noexcept;
    void* handle_ = nullptr;
};

}  // namespace platform

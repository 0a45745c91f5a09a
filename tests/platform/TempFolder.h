#pragma once
// Fresh folders for tests, removed again at the end. Names are random per folder, not the process
// id: Wine hands out the same small process ids again within one prefix, and two test runs on one
// machine share the native temp folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// Makes a new, empty folder under the temp folder that nobody else has or had: its path (empty,
// with a test failure, when none could be made).
inline std::filesystem::path MakeFreshTempFolder(const std::string& prefix) {
    std::random_device device;
    std::mt19937_64 random(
        (static_cast<uint64_t>(device()) << 32) ^ device() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = temp / (prefix + "-" + std::to_string(random()));
        std::error_code ec;
        // create_directory reports false when the name is taken: then another name.
        if (std::filesystem::create_directory(candidate, ec)) return candidate;
    }
    ADD_FAILURE() << "no fresh folder under " << temp;
    return {};
}

// A fresh folder (MakeFreshTempFolder), removed with everything in it when the object goes.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::string& prefix = "vuzedo-test")
        : dir_(MakeFreshTempFolder(prefix)) {}
    ~ScopedTempFolder() {
        if (dir_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

// A fixture with a fresh folder of its own for each test.
class TempFolderTest : public testing::Test {
protected:
    std::u16string Path(const char16_t* name) const { return (folder_ / name).u16string(); }
    ScopedTempFolder folder_;
    const std::filesystem::path& dir_ = folder_.Dir();
};

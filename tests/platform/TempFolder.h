#pragma once
// A fixture with a fresh folder of its own for each test, removed again after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vuzedo-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::u16string Path(const char16_t* name) const { return (dir_ / name).u16string(); }
    std::filesystem::path dir_;
};

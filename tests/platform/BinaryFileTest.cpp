/*
 * Writes, reads and removes whole files in the folder of the test fixture. A sample with a
 * predictable pattern is written and compared with what is read back, at sizes from nothing to
 * 200000 bytes. Failures to read or write have to arrive as EInOutError, while removing a missing
 * file is silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"

using namespace platform;

namespace {

using BinaryFileTest = TempFolderTest;

// The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is
// 1792 + 1, which is 1 modulo 256. A block that is read twice or out of place therefore shows.
std::vector<uint8_t> Sample(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    return bytes;
}

}  // namespace

TEST_F(BinaryFileTest, WrittenBytesReadBackWhole) {
    // Empty, one byte, and more than one read's buffer; a non-ASCII name without extension.
    for (size_t size : {size_t{0}, size_t{1}, size_t{200000}}) {
        SCOPED_TRACE(size);
        const std::u16string path = Path(u"soubor č");
        WriteFileBytes(path, Sample(size));
        EXPECT_EQ(ReadFileBytes(path), Sample(size));
        EXPECT_EQ(ReadFileBytes(path, size), Sample(size));  // exactly at the limit
    }
    WriteFileBytes(Path(u"soubor č"), Sample(3));  // replaces a longer file
    EXPECT_EQ(ReadFileBytes(Path(u"soubor č")), Sample(3));
}

TEST_F(BinaryFileTest, WhatCannotBeReadRaisesAnInOutError) {
    WriteFileBytes(Path(u"big"), Sample(1000));
    std::filesystem::create_directories(dir_ / "folder");
    const struct {
        const char* what;
        std::u16string path;
        uint64_t limit;
    } cases[] = {
        {"missing", Path(u"missing"), UINT64_MAX},
        {"a folder", Path(u"folder"), UINT64_MAX},
        {"longer than the limit", Path(u"big"), 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ReadFileBytes(c.path, c.limit), EInOutError);
    }
    EXPECT_THROW(WriteFileBytes(Path(u"no-such-folder/x"), Sample(1)), EInOutError);
}

TEST_F(BinaryFileTest, RemovingDeletesTheFileAndAMissingOneIsNoError) {
    WriteFileBytes(Path(u"x"), Sample(4));
    RemoveFile(Path(u"x"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
    RemoveFile(Path(u"x"));
}

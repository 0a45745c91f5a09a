/*
 * Appends lines to a file under ExeDirectory() and compares its raw bytes, then checks that paths
 * which cannot be opened raise EInOutError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

using namespace platform;

namespace {

std::string Bytes(const std::u16string& path) {
    // Binary mode keeps CR LF as written; text mode on Windows would reduce it to LF.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(TextFile, LinesAreAppendedWithCrLfInTheSystemsEncoding) {
    const std::u16string path = ExeDirectory() + u"textfile_append.txt";
    // Lines are appended, so a leftover file would break the byte comparison.
    std::filesystem::remove(std::filesystem::path(path));
    AppendTextLine(path, u"první řádek č");
    // An empty line still gets its CR LF.
    AppendTextLine(path, u"");
    AppendTextLine(path, u"x");
#ifdef _WIN32
    // The Czech ANSI code page (1250): č is E8, ř F8, í ED.
    EXPECT_EQ(Bytes(path),
              "prvn\xED \xF8\xE1"
              "dek \xE8\r\n\r\nx\r\n");
#else
    EXPECT_EQ(Bytes(path), "první řádek č\r\n\r\nx\r\n");
#endif
    std::filesystem::remove(std::filesystem::path(path));
}

TEST(TextFile, AFileThatCannotBeOpenedRaisesAnInOutError) {
    const std::u16string path = ExeDirectory() + u"no such folder" + PathDelimiter() + u"file.txt";
    EXPECT_THROW(AppendTextLine(path, u"x"), EInOutError);
    EXPECT_THROW(AppendTextLine(ExeDirectory(), u"x"), EInOutError);  // a folder
}

/*
 * Checks that the program's own path and directory exist on disk and that a trailing delimiter is
 * added only where it is missing.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Paths, ExecutableDirectoryEndsWithSeparatorAndHoldsTheProgram) {
    const std::u16string dir = ExeDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), PathDelimiter());
    EXPECT_TRUE(DirectoryExists(dir));
    EXPECT_TRUE(FileExists(ExePath()));
    EXPECT_FALSE(FileExists(dir));
    EXPECT_FALSE(FileExists(dir + u"no such file.txt"));
}

TEST(Paths, TrailingDelimiterIsAddedOnce) {
    const std::u16string sep(1, PathDelimiter());
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"a"), u"a" + sep);
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"a" + sep), u"a" + sep);
    // Even empty text gains a delimiter, which turns it into a root path.
    EXPECT_EQ(IncludeTrailingPathDelimiter(u""), sep);
}

/*
 * Loads a system library, looks up a known and an unknown symbol, and checks that a moved-from,
 * missing or default-made library counts as not loaded.
 */
#include <gtest/gtest.h>

#include "platform/DynamicLibrary.h"

using namespace platform;

#ifdef _WIN32
static const std::u16string kPresent = u"kernel32.dll";
static const char* kSymbol = "GetTickCount";
#else
static const std::u16string kPresent = u"libc.so.6";
static const char* kSymbol = "strlen";
#endif

TEST(DynamicLibrary, LoadsFindsSymbolsAndUnloads) {
    DynamicLibrary library(kPresent);
    ASSERT_TRUE(library.Loaded());
    EXPECT_NE(library.Symbol(kSymbol), nullptr);
    EXPECT_EQ(library.Symbol("NoSuchExportAnywhere"), nullptr);

    // The move hands the loaded library over; the source is left empty, and asking it for a symbol
    // gives null.
    DynamicLibrary moved(std::move(library));
    EXPECT_FALSE(library.Loaded());
    EXPECT_TRUE(moved.Loaded());
    EXPECT_EQ(library.Symbol(kSymbol), nullptr);
}

TEST(DynamicLibrary, MissingLibraryIsNotLoaded) {
    DynamicLibrary missing(u"no-such-library-here.so");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.Symbol(kSymbol), nullptr);
    DynamicLibrary empty;
    EXPECT_FALSE(empty.Loaded());
}

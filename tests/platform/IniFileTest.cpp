/*
 * Covers integer parsing, ini text handling and ini files on disk. IniFindValue and IniSetValue
 * work on the whole contents as a string, so their tables need no file. The IniFile tests write
 * into a temporary folder and read the values back, relying on the same kinds of number text that
 * the parsing table lists.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Exceptions.h"
#include "tests/platform/TempFolder.h"

using namespace platform;
namespace fs = std::filesystem;

TEST(StrToInt, AcceptedAndRejectedTexts) {
    // Leading blanks and a sign are accepted, trailing blanks are not. Decimal text must fit a
    // signed 32-bit integer, whereas hexadecimal may fill all 32 bits, so $FFFFFFFF gives -1 and
    // one more digit is refused.
    const struct {
        const char16_t* Text;
        std::optional<int32_t> Value;
    } cases[] = {
        {u"0", 0},
        {u"42", 42},
        {u"+42", 42},
        {u"-42", -42},
        {u"  7", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        {u"$1F", 31},
        {u"0x1f", 31},
        {u"0X10", 16},
        {u"x10", 16},
        {u"$FFFFFFFF", -1},
        {u"$100000000", std::nullopt},
        {u"-$10", -16},
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"-", std::nullopt},
        {u"$", std::nullopt},
        {u"0x", std::nullopt},
        {u"7 ", std::nullopt},
        {u"1.5", std::nullopt},
        {u"yes", std::nullopt},
        {u"\u0661", std::nullopt},  // other scripts' digits are not digits here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryStrToInt(c.Text), c.Value) << std::u16string(c.Text).size();
        // No row expects -99, so getting it back can only mean the default was used.
        EXPECT_EQ(StrToIntDef(c.Text, -99), c.Value.value_or(-99));
    }
}

TEST(IniText, FindValue) {
    // Mixes all three line endings, blanks around names, a commented-out key, a repeated section
    // and a header without its closing bracket.
    const std::u16string text =
        u"top=1\r\n[a]\r\nk=1\r\n; k=comment\r\n[ B ]\r\n  Key  =  spaced value  \r\nq=\"quoted\"\n"
        u"s='x'\rhalf=\"x\r\neq=a=b\r\nempty=\r\n[a]\r\nlater=2\r\n[c";
    // Names match regardless of case. Quotes are removed only as a pair, so half keeps its single
    // one, and a line splits at its first equals sign, so eq yields a=b. An empty value is an
    // empty string, while a missing key is nullopt.
    const struct {
        const char16_t *Section, *Key;
        std::optional<std::u16string> Value;
    } cases[] = {
        {u"a", u"k", u"1"},
        {u"A", u"K", u"1"},
        {u"a", u"top", std::nullopt},  // keys before any section belong to none
        {u"b", u"key", u"spaced value"},
        {u"b", u"q", u"quoted"},
        {u"b", u"s", u"x"},
        {u"b", u"half", u"\"x"},
        {u"b", u"eq", u"a=b"},
        {u"b", u"empty", u""},
        {u"b", u"missing", std::nullopt},
        {u"a", u"later", u"2"},  // a repeated section is searched too
        {u"c", u"k", std::nullopt},
        {u"zz", u"k", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFindValue(text, c.Section, c.Key), c.Value)
            << std::string(c.Key, c.Key + std::char_traits<char16_t>::length(c.Key)).size();
}

TEST(IniText, SetValue) {
    // An existing key is replaced in place, keeping its spelling in the file but losing the blanks
    // around it. A new key goes right after the section's last key, or after the header if there
    // is none, ahead of blank lines and comments. A missing section is appended at the end, and an
    // unfinished last line is closed first.
    const struct {
        const char16_t *Before, *Section, *Key, *Value, *After;
    } cases[] = {
        {u"", u"s", u"k", u"v", u"[s]\r\nk=v\r\n"},
        {u"[s]\r\nk=1\r\n", u"s", u"k", u"2", u"[s]\r\nk=2\r\n"},
        {u"[s]\r\n K = 1 \r\n", u"S", u"k", u"2", u"[s]\r\nK=2\r\n"},
        {u"[s]\r\na=1\r\n\r\n[t]\r\n", u"s", u"b", u"2", u"[s]\r\na=1\r\nb=2\r\n\r\n[t]\r\n"},
        {u"[s]\r\na=1", u"s", u"b", u"2", u"[s]\r\na=1\r\nb=2\r\n"},
        {u"[s]", u"s", u"b", u"2", u"[s]\r\nb=2\r\n"},
        {u"[t]\r\nx=1", u"s", u"k", u"v", u"[t]\r\nx=1\r\n[s]\r\nk=v\r\n"},
        {u"[s]\nk=1\n[s]\nk=9\n", u"s", u"k", u"2", u"[s]\nk=2\n[s]\nk=9\n"},
        {u"; c\r\n[s]\r\n; k=old\r\n", u"s", u"k", u"v", u"; c\r\n[s]\r\nk=v\r\n; k=old\r\n"},
    };
    for (const auto& c : cases) {
        const std::u16string after = IniSetValue(c.Before, c.Section, c.Key, c.Value);
        EXPECT_EQ(after, c.After);
        // Reading and writing must pick the same occurrence: with [s] present twice, the first k
        // becomes 2 and is the one found, not the later 9.
        EXPECT_EQ(IniFindValue(after, c.Section, c.Key), std::u16string(c.Value));
    }
}

TEST(IniFile, ReadsAndWritesThroughTheProfileFunctions) {
    const ScopedTempFolder dir("vuzedo-inifile");
    const fs::path file = dir / "test.ini";
    IniFile ini(file.u16string());
    EXPECT_EQ(ini.ReadString(u"s", u"k", u"default"), u"default");  // no file yet
    EXPECT_EQ(ini.ReadInteger(u"s", u"k", 5), 5);
    EXPECT_TRUE(ini.ReadBool(u"s", u"k", true));
    ini.WriteString(u"s", u"text", u"a b");
    ini.WriteInteger(u"s", u"number", -17);
    ini.WriteBool(u"s", u"flag", false);
    ini.WriteString(u"t", u"hex", u"0x20");
    EXPECT_EQ(ini.ReadString(u"s", u"text", u""), u"a b");
    EXPECT_EQ(ini.ReadInteger(u"s", u"number", 0), -17);
    // The default is the opposite of the stored value, so a read that fell back to it would fail
    // here.
    EXPECT_FALSE(ini.ReadBool(u"s", u"flag", true));
    // Integers go through hexadecimal parsing too: the stored text 0x20 is read as 32.
    EXPECT_EQ(ini.ReadInteger(u"t", u"hex", 0), 32);
    // The key exists but holds "a b", which is no number, so the default is returned instead of an
    // error.
    EXPECT_EQ(ini.ReadInteger(u"s", u"text", 3), 3);
    const std::u16string longValue(5000, u'x');  // longer than a first read buffer
    ini.WriteString(u"s", u"long", longValue);
    EXPECT_EQ(ini.ReadString(u"s", u"long", u""), longValue);
}

TEST(IniFile, RefusedWriteRaisesWithTheFileName) {
    // The temporary folder object lives only until the end of this statement, and nothing creates
    // the subfolder, so the path names a file in a directory that does not exist.
    const std::u16string path =
        (ScopedTempFolder("vuzedo-inifile") / "no such folder" / "x.ini").u16string();
    IniFile ini(path);
    try {
        ini.WriteString(u"s", u"k", u"v");
        // Without this, a write that failed silently would let the test pass.
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), u"Unable to write to " + path);
    }
}

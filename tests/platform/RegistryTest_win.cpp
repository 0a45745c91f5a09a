// The registry layer against Wine's real registry in the test prefix.
#include "platform/Registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

using namespace platform;

namespace {

// Lies below the VuzedoTest key that Clean removes; a key outside it would survive into later
// tests.
const std::u16string kKey = u"Software\\VuzedoTest\\Registry";

// Starts and ends each test with no test keys. Cleaning in SetUp as well covers a run that was
// stopped before its TearDown.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Results are ignored, because a key that is not there is the usual case.
    // HKEY_LOCAL_MACHINE\Software is separate for 32-bit and 64-bit programs, so both views are
    // cleaned. ScopedRegKey takes over the opened handle for the length of the delete.
    static void Clean() {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VuzedoTest");
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            HKEY software = nullptr;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_ALL_ACCESS | view,
                              &software) == ERROR_SUCCESS)
                RegDeleteTreeW(platform::ScopedRegKey(software).Get(), L"VuzedoTest");
        }
    }
};

// Returns the message of the registry exception. The fallback differs from the texts expected
// below, so a call that raises nothing fails the comparison; other exceptions pass through.
template <typename F>
std::u16string RaisedText(F f) {
    try {
        f();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return u"<nothing raised>";
}

}  // namespace

TEST_F(RegistryTest, StringsAndIntegersRoundTrip) {
    Registry reg;
    EXPECT_FALSE(reg.OpenKey(kKey, false));  // not there yet
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString(u"text", u"C:\\Program Files\\Čtečka\\vuzedo.exe");
    // An empty name addresses the key's default value.
    reg.WriteString(u"", u"default value");
    reg.WriteString(u"empty", u"");
    // A registry DWORD is unsigned, so -2 is held as 0xFFFFFFFE and must come back negative.
    reg.WriteInteger(u"number", -2);
    EXPECT_TRUE(reg.ValueExists(u"text"));
    EXPECT_FALSE(reg.ValueExists(u"missing"));
    EXPECT_EQ(reg.ReadString(u"text"), u"C:\\Program Files\\Čtečka\\vuzedo.exe");
    EXPECT_EQ(reg.ReadString(u""), u"default value");
    EXPECT_EQ(reg.ReadString(u"empty"), u"");
    // A missing string reads as empty, whereas a missing integer raises, as ErrorTexts shows.
    EXPECT_EQ(reg.ReadString(u"missing"), u"");
    EXPECT_EQ(reg.ReadInteger(u"number"), -2);

    Registry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly(kKey));
    EXPECT_EQ(reader.ReadString(u"text"), u"C:\\Program Files\\Čtečka\\vuzedo.exe");
}

TEST_F(RegistryTest, ErrorTexts) {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteInteger(u"dword", 1);
    reg.WriteString(u"string", u"1");
    EXPECT_EQ(RaisedText([&] { reg.ReadString(u"dword"); }), u"Invalid data type for 'dword'");
    EXPECT_EQ(RaisedText([&] { reg.ReadInteger(u"string"); }), u"Invalid data type for 'string'");
    EXPECT_EQ(RaisedText([&] { reg.ReadInteger(u"missing"); }),
              u"Failed to get data for 'missing'");

    Registry readOnly;
    ASSERT_TRUE(readOnly.OpenKeyReadOnly(kKey));
    EXPECT_EQ(RaisedText([&] { readOnly.WriteString(u"x", u"y"); }), u"Failed to set data for 'x'");
    EXPECT_EQ(RaisedText([&] { readOnly.WriteInteger(u"n", 1); }), u"Failed to set data for 'n'");
    // Deleting reports failure by its result where writing raises.
    EXPECT_FALSE(readOnly.DeleteValue(u"string"));

    // No key has been opened, and the text is the same as for a refused write.
    Registry closed;
    EXPECT_EQ(RaisedText([&] { closed.WriteString(u"x", u"y"); }), u"Failed to set data for 'x'");
}

TEST_F(RegistryTest, DeleteValue) {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteString(u"gone", u"soon");
    EXPECT_TRUE(reg.DeleteValue(u"gone"));
    EXPECT_FALSE(reg.ValueExists(u"gone"));
    EXPECT_FALSE(reg.DeleteValue(u"gone"));
}

TEST_F(RegistryTest, LongStringValue) {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    // 40,000 bytes of UTF-16, too much for a small fixed read buffer.
    const std::u16string text(20000, u'v');
    reg.WriteString(u"long", text);
    EXPECT_EQ(reg.ReadString(u"long"), text);
}

TEST_F(RegistryTest, The32BitViewIsTheWow6432NodeOf64BitWindows) {
    {
        // The inner block ends the 32-bit object before the 64-bit view looks for its key.
        Registry reg(RegRoot::LocalMachine, RegView::View32);
        ASSERT_TRUE(reg.OpenKey(u"Software\\VuzedoTest", true));
        reg.WriteInteger(u"seen", 32);
    }
    Registry native(RegRoot::LocalMachine, RegView::View64);
    ASSERT_TRUE(native.OpenKeyReadOnly(u"Software\\Wow6432Node\\VuzedoTest"));
    EXPECT_EQ(native.ReadInteger(u"seen"), 32);
    // The key must be absent from the plain path, which holds only because Clean emptied both
    // views.
    EXPECT_FALSE(native.OpenKeyReadOnly(u"Software\\VuzedoTest"));
}

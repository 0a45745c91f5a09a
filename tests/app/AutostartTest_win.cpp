// Start with Windows against the Run key of the private Wine prefix.
#include "app/uAutostart.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/uNastaveni.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"

using namespace app;

namespace {

// wchar_t is 16 bits wide on Windows, like char16_t, so the cast needs no conversion. The pointer
// lives only as long as the string it came from.
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// Any failed read gives nullopt, be it a missing key, a missing value or data over the 4096-byte
// buffer. A value that exists but is empty gives an empty string instead, so the two cases stay
// distinct.
std::optional<std::u16string> RunValue() {
    wchar_t buffer[2048] = {};
    DWORD size = sizeof(buffer), type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, W(AutostartRunKey), W(AutostartValueName), RRF_RT_ANY,
                     &type, buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

void SetRunValue(const std::u16string& value) {
    // The size is in bytes and includes the terminating zero: an empty string is written as (0 +
    // 1) * 2 = 2 bytes. The call creates the key if it is missing.
    RegSetKeyValueW(HKEY_CURRENT_USER, W(AutostartRunKey), W(AutostartValueName), REG_SZ,
                    W(value), static_cast<DWORD>((value.size() + 1) * 2));
}

void DeleteRunValue() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, W(AutostartRunKey), W(AutostartValueName));
}

const std::u16string kCommand = u"\"C:\\Program Files\\HKZ\\Dedovo zadav\\vuzedo.exe\" /hide";

// Each test starts without the value, because enabling leaves a filled one untouched and a
// leftover would change the result.
class Autostart : public ::testing::Test {
protected:
    void SetUp() override { DeleteRunValue(); }
    void TearDown() override { DeleteRunValue(); }
};

}  // namespace

TEST_F(Autostart, StartCommandQuotesThePath) {
    EXPECT_EQ(AutostartCommand(u"C:\\Program Files\\HKZ\\Dedovo zadav\\vuzedo.exe"), kCommand);
    EXPECT_EQ(AutostartCommand(), AutostartCommand(platform::ExePath()));
    // The quotes are expected even around a path without spaces.
    EXPECT_EQ(AutostartCommand(u"C:\\vuzedo.exe"), u"\"C:\\vuzedo.exe\" /hide");
}

TEST_F(Autostart, EnableWritesDisableDeletes) {
    EXPECT_FALSE(IsAutostartEnabled());
    SetAutostart(kCommand, true);
    EXPECT_EQ(RunValue(), kCommand);
    EXPECT_TRUE(IsAutostartEnabled());
    SetAutostart(kCommand, false);
    EXPECT_EQ(RunValue(), std::nullopt);
    EXPECT_FALSE(IsAutostartEnabled());
    SetAutostart(kCommand, false);  // nothing to delete: no error
}

TEST_F(Autostart, PresentValueIsLeftAloneEvenWithAnotherPath) {
    const std::u16string old = u"\"D:\\Stara slozka\\vuzedo.exe\" /hide";
    SetRunValue(old);
    SetAutostart(kCommand, true);
    EXPECT_EQ(RunValue(), old);
    EXPECT_TRUE(IsAutostartEnabled());
    // Unchecking and checking again corrects the path.
    SetAutostart(kCommand, false);
    // The new path gets in only because the disable before it deleted the old value.
    SetAutostart(kCommand, true);
    EXPECT_EQ(RunValue(), kCommand);
}

TEST_F(Autostart, EmptiedValueCountsAsAbsent) {
    SetRunValue(u"");
    EXPECT_FALSE(IsAutostartEnabled());
    SetAutostart(kCommand, true);
    EXPECT_EQ(RunValue(), kCommand);
}

TEST_F(Autostart, MissingRunKeyIsCreated) {
    // RegDeleteKeyW refuses a key that still has subkeys, so the tree goes first.
    RegDeleteTreeW(HKEY_CURRENT_USER, W(AutostartRunKey));
    RegDeleteKeyW(HKEY_CURRENT_USER, W(AutostartRunKey));
    EXPECT_FALSE(IsAutostartEnabled());
    SetAutostart(kCommand, false);  // missing key: no error
    SetAutostart(kCommand, true);
    EXPECT_EQ(RunValue(), kCommand);
}

TEST_F(Autostart, ValueOfAnotherTypeIsARegistryError) {
    // A number under the expected name must raise, not read as "disabled".
    const DWORD one = 1;
    RegSetKeyValueW(HKEY_CURRENT_USER, W(AutostartRunKey), W(AutostartValueName), REG_DWORD, &one,
                    sizeof(one));
    try {
        IsAutostartEnabled();
        FAIL() << "no exception";
    } catch (const platform::ERegistryException& e) {
        EXPECT_EQ(e.Message(), u"Invalid data type for 'Dedovo zadav Mifare'");
    }
}

TEST_F(Autostart, FirstStartRegistersTheProgramOnce) {
    const std::filesystem::path ini(SettingsFilePath());
    std::filesystem::remove(ini);
    TNastaveni n;
    LoadSettings(n);  // no settings file beside the program: first start
    // The registered path is that of the running test executable.
    EXPECT_EQ(RunValue(), AutostartCommand());

    // With a settings file it is no first start: an unchecked box stays unchecked.
    std::ofstream(ini) << "[nast]\r\n";
    // The first load left the value behind. It must go before the second load, or the check for
    // nullopt could not tell whether LoadSettings wrote it.
    DeleteRunValue();
    LoadSettings(n);
    EXPECT_EQ(RunValue(), std::nullopt);
    std::filesystem::remove(ini);
}

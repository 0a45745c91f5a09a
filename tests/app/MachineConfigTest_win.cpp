// TCardReader's machine configuration against the registry of the private Wine prefix (where
// everything runs as administrator), with the installer start watched through the machine probe
// and once for real.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "card/uCardReader.h"
#include "card/uCardReaderMachine.h"
#include "platform/Paths.h"
#include "platform/ScopedWin.h"
#include "tests/platform/TempFolder.h"

using namespace card;
namespace fs = std::filesystem;

namespace {

// Works because wchar_t is 16 bits wide on Windows. The pointer is valid only while the string
// lives; a temporary passed inside a call lasts until that full expression ends.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

// The view is a KEY_WOW64 flag that picks the 32-bit or 64-bit registry view; 0 leaves the choice
// to the process's own default. An empty handle means the key could not be opened.
platform::ScopedRegKey OpenRead(HKEY root, const std::u16string& key, REGSAM view) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(root, W(key), 0, KEY_READ | view, &k) != ERROR_SUCCESS) return {};
    return platform::ScopedRegKey(k);
}

std::optional<std::u16string> ReadSz(HKEY root, const std::u16string& key,
                                     const std::u16string& name, REGSAM view = 0) {
    const platform::ScopedRegKey k = OpenRead(root, key, view);
    if (!k) return std::nullopt;
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer), type = 0;
    const LONG status = RegQueryValueExW(k.Get(), name.empty() ? nullptr : W(name), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::optional<DWORD> ReadDword(const std::u16string& key, REGSAM view = 0) {
    const platform::ScopedRegKey k = OpenRead(HKEY_LOCAL_MACHINE, key, view);
    if (!k) return std::nullopt;
    DWORD value = 0, size = sizeof(value), type = 0;
    const LONG status = RegQueryValueExW(k.Get(), W(std::u16string(ScPnPPolicyValue)), nullptr,
                                         &type, reinterpret_cast<BYTE*>(&value), &size);
    if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
}

// Writes the key's default value. The size is in bytes and includes the terminator: "a.wav" has 5
// characters, so (5 + 1) * 2 = 12. A missing key is created, so one test can delete it without
// hindering the next.
void SetSound(const std::u16string& key, const std::u16string& value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, W(key), nullptr, REG_SZ, W(value),
                    static_cast<DWORD>((value.size() + 1) * 2));
}

// Called before and after the policy tests because the registry outlives them. Results are
// ignored, since a key that is already gone is just as good. The Wow64 key is deleted through both
// views, so it does not matter through which one it was written.
void DeletePolicyKeys() {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, W(std::u16string(ScPnPPolicyKey)), KEY_WOW64_64KEY, 0);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, W(std::u16string(ScPnPPolicyKeyWow64)), KEY_WOW64_32KEY, 0);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, W(std::u16string(ScPnPPolicyKeyWow64)), KEY_WOW64_64KEY, 0);
}

// The text in the system's ANSI code page, as the error log holds it.
std::string Ansi(const std::u16string& text) {
    // A length of -1 makes the count include the terminator, which is cut off again below: "ok"
    // gives 3, and the text keeps 2 characters.
    const int n = WideCharToMultiByte(CP_ACP, 0, W(text), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, W(text), -1, out.data(), n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return out;
}

class MachineConfig : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = dir_ / "error_log.txt";
        reader_ = std::make_unique<TCardReader>();
        reader_->SetLogErrorToFile(true);
        reader_->SetLogErrorFilePath(log_.u16string());
        lastError_ = reader_->LastError();
    }
    void TearDown() override {
        SetMachineProbe({});
        if (reader_) {
            EXPECT_EQ(reader_->LastError(), lastError_);  // the log lines only
        }
        reader_.reset();
    }

    // The log's report texts (what follows the time stamp's ": ").
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        // A log that was never written gives an empty list. Binary mode leaves the line ends as
        // they are, so the carriage return is taken off by hand.
        std::ifstream in(log_, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The cut is at the first colon followed by a space; colons without a space, as in
            // 12:30:05, do not end the stamp.
            const size_t sep = line.find(": ");
            texts.push_back(sep == std::string::npos ? line : line.substr(sep + 2));
        }
        return texts;
    }

    ScopedTempFolder folder_{"vuzedo-machine"};
    const fs::path& dir_ = folder_.Dir();
    fs::path log_;
    std::unique_ptr<TCardReader> reader_;
    std::u16string lastError_;
};

// Holds copies of the texts, so a start can be examined after the call that made it has returned.
struct TLaunch {
    std::u16string File, Parameters;
    WindowHandle Parent;
};

}  // namespace

TEST_F(MachineConfig, DeviceSoundsSilencedTwiceAndRestored) {
    const std::u16string path = u"C:\\windows\\media\\Windows Hardware Insert.wav";
    SetSound(DeviceConnectSoundKey, path);
    // An empty sound still gets the suffix, so silencing leaves just "_cr", and restoring must
    // bring back an empty value rather than remove it.
    SetSound(DeviceDisconnectSoundKey, u"");
    EXPECT_TRUE(reader_->SetPlugUnplugDeviceSound(false));
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceConnectSoundKey, u""), path + u"_cr");
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceDisconnectSoundKey, u""), u"_cr");
    EXPECT_TRUE(reader_->SetPlugUnplugDeviceSound(false));  // the suffix is added once
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceConnectSoundKey, u""), path + u"_cr");
    EXPECT_TRUE(reader_->SetPlugUnplugDeviceSound(true));
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceConnectSoundKey, u""), path);
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceDisconnectSoundKey, u""), u"");
    EXPECT_TRUE(reader_->SetPlugUnplugDeviceSound(true));  // never silenced: unchanged
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceConnectSoundKey, u""), path);
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(MachineConfig, MissingSoundKeyIsSkipped) {
    SetSound(DeviceConnectSoundKey, u"a.wav");
    // With one of the two keys missing, the call must still succeed, change the other key and not
    // create the missing one.
    RegDeleteKeyW(HKEY_CURRENT_USER, W(std::u16string(DeviceDisconnectSoundKey)));
    EXPECT_TRUE(reader_->SetPlugUnplugDeviceSound(false));
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceConnectSoundKey, u""), u"a.wav_cr");
    EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, DeviceDisconnectSoundKey, u""), std::nullopt);
    // Takes the suffix off again, because the registry keeps its state after the test.
    reader_->SetPlugUnplugDeviceSound(true);
}

TEST_F(MachineConfig, PolicyWrittenAndLoggedAsAdministrator) {
    DeletePolicyKeys();
    // Wine runs everything as administrator; a 64-bit process is no WOW64 process.
    EXPECT_TRUE(reader_->SetSmartCardPlugAndPlay(false));
    EXPECT_EQ(ReadDword(ScPnPPolicyKey), 0u);
    EXPECT_TRUE(reader_->SetSmartCardPlugAndPlay(true));
    EXPECT_EQ(ReadDword(ScPnPPolicyKey), 1u);
    // Two calls give two lines in call order; the log is appended to, not replaced.
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{Ansi(ScPnPLogLine(false, true)),
                                                    Ansi(ScPnPLogLine(true, true))}));
    // The check above takes its expected text from ScPnPLogLine and would not notice a change of
    // wording there. This one compares with the literal text.
    EXPECT_EQ(LogTexts()[0],
              Ansi(u"Aplikace spuštěna s právem administrátora - deaktivace Smart Card Plug and "
                   u"Play - ok"));
    DeletePolicyKeys();
}

TEST_F(MachineConfig, PolicyOn64BitWindowsAlsoInThe32BitView) {
    DeletePolicyKeys();
    int asked = 0;
    TMachineProbe probe;
    // The comma expression counts the question and then answers true, so a 64-bit test process is
    // treated as a 32-bit one on 64-bit Windows. The other members of the probe keep their
    // defaults.
    probe.IsWow64 = [&] { return ++asked, true; };
    SetMachineProbe(probe);
    EXPECT_TRUE(reader_->SetSmartCardPlugAndPlay(false));
    EXPECT_EQ(asked, 1);
    // Windows 7 and later (and Wine) share the policy key between both views, so both reads see
    // the same value; the point is that the second write in the 32-bit view succeeds.
    EXPECT_EQ(ReadDword(ScPnPPolicyKey), 0u);
    EXPECT_EQ(ReadDword(ScPnPPolicyKeyWow64, KEY_WOW64_32KEY), 0u);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{Ansi(ScPnPLogLine(false, true))});
    DeletePolicyKeys();
}

TEST_F(MachineConfig, PolicyWithoutAdministratorRightsDoesNothing) {
    DeletePolicyKeys();
    TMachineProbe probe;
    // Without the right the call must end before it writes or logs: no policy value and no log
    // file.
    probe.IsAdministrator = [] { return false; };
    SetMachineProbe(probe);
    EXPECT_FALSE(reader_->SetSmartCardPlugAndPlay(false));
    EXPECT_EQ(ReadDword(ScPnPPolicyKey), std::nullopt);
    EXPECT_FALSE(fs::exists(log_));
}

TEST_F(MachineConfig, PolicyErrorIsCaughtAndLogged) {
    DeletePolicyKeys();
    TMachineProbe probe;
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and would not fit a probe that returns bool. The exception must not leave
    // SetSmartCardPlugAndPlay; it becomes a False result and a failure line.
    probe.IsWow64 = []() -> bool { throw std::runtime_error("IsWow64Process failed"); };
    SetMachineProbe(probe);
    EXPECT_FALSE(reader_->SetSmartCardPlugAndPlay(true));
    EXPECT_EQ(LogTexts(), std::vector<std::string>{Ansi(ScPnPLogLine(true, false))});
    DeletePolicyKeys();
}

TEST_F(MachineConfig, DriverInstallerStartedWithItsExactParameters) {
    const fs::path inf = dir_ / "hkz_card.inf";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // reader looks for it.
    std::ofstream(inf) << "[Version]\r\n";
    std::vector<TLaunch> launches;
    intptr_t answer = 42;
    TMachineProbe probe;
    // The answer is captured by reference, so changing the variable later changes the reply
    // without installing a new probe.
    probe.ShellExecute = [&](const std::u16string& f, const std::u16string& p, WindowHandle h) {
        launches.push_back({f, p, h});
        return answer;
    };
    SetMachineProbe(probe);
    // Just a recognisable number to compare; the replaced ShellExecute never uses it as a window.
    const auto parent = reinterpret_cast<WindowHandle>(static_cast<intptr_t>(0x1234));
    EXPECT_TRUE(reader_->InstallDefaultCardDriver(inf.u16string(), parent));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].File, u"rundll32.exe");
    // The path is the last part of the command line and follows the 132 after one space, without
    // quotes.
    EXPECT_EQ(launches[0].Parameters,
              u"setupapi,InstallHinfSection DefaultInstall 132 " + inf.u16string());
    EXPECT_EQ(launches[0].Parent, parent);

    // ShellExecute reports success with values above 32, so 42 was a success and 2 is a failure.
    // Both attempts are logged.
    answer = 2;  // what the shell gives for a file it cannot find
    EXPECT_FALSE(reader_->InstallDefaultCardDriver(inf.u16string(), nullptr));
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{Ansi(DriverLogLine(true)), Ansi(DriverLogLine(false))}));
}

TEST_F(MachineConfig, DriverDefaultPathBesideTheProgram) {
    const fs::path infDir = fs::path(platform::ExeDirectory()) / "inf";
    std::vector<std::u16string> parameters;
    TMachineProbe probe;
    probe.ShellExecute = [&](const std::u16string&, const std::u16string& p, WindowHandle) {
        parameters.push_back(p);
        // 33 is the smallest value that ShellExecute counts as success.
        return intptr_t{33};
    };
    SetMachineProbe(probe);
    // An empty path means the default INF beside the program. With the folder gone, the call must
    // fail before it starts the installer, yet still log the failure.
    fs::remove_all(infDir);
    EXPECT_FALSE(reader_->InstallDefaultCardDriver(u"", nullptr));  // missing INF
    EXPECT_TRUE(parameters.empty());
    fs::create_directories(infDir);
    std::ofstream(infDir / "hkz_card.inf") << "[Version]\r\n";
    EXPECT_TRUE(reader_->InstallDefaultCardDriver(u"", nullptr));
    // Removed before the ASSERT below, which would leave the test early on failure and keep the
    // folder.
    fs::remove_all(infDir);
    ASSERT_EQ(parameters.size(), 1u);
    // The folder name is joined on directly, so this relies on ExeDirectory ending with a
    // separator.
    EXPECT_EQ(parameters[0], u"setupapi,InstallHinfSection DefaultInstall 132 " +
                                 platform::ExeDirectory() + u"inf\\hkz_card.inf");
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{Ansi(DriverLogLine(false)), Ansi(DriverLogLine(true))}));
}

TEST_F(MachineConfig, DriverOnlyForAdministratorsOnWindows7Or8) {
    const fs::path inf = dir_ / "hkz_card.inf";
    std::ofstream(inf) << "[Version]\r\n";
    int launches = 0;
    // Tried is at once the expected result, the number of starts and whether a log exists. A
    // refused case is silent: False, no start, no log.
    const struct {
        bool Admin;
        TPlatformVersion Version;
        bool Tried;
    } cases[] = {
        {true, {TPlatformFamily::NT, 5, 1}, false},  // XP
        {true, {TPlatformFamily::NT, 6, 0}, false},  // Vista
        {false, {TPlatformFamily::NT, 6, 1}, false}, {true, {TPlatformFamily::NT, 6, 1}, true},
        {true, {TPlatformFamily::NT, 6, 2}, true},
    };
    for (const auto& c : cases) {
        TMachineProbe probe;
        // The lambdas refer to the row in cases, which lives until the test ends, so the last
        // probe stays usable after the loop.
        probe.IsAdministrator = [&] { return c.Admin; };
        probe.Version = [&] { return c.Version; };
        probe.ShellExecute = [&](const std::u16string&, const std::u16string&, WindowHandle) {
            ++launches;
            return intptr_t{33};
        };
        SetMachineProbe(probe);
        launches = 0;
        // Has to go before each row, or the log of an earlier row would look like an attempt by
        // this one.
        fs::remove(log_);
        EXPECT_EQ(reader_->InstallDefaultCardDriver(inf.u16string(), nullptr), c.Tried);
        EXPECT_EQ(launches, c.Tried ? 1 : 0);
        EXPECT_EQ(fs::exists(log_), c.Tried);
    }
    // Windows 8 with the INF missing: tried, failed and logged.
    launches = 0;
    // The last row's probe is still installed, so the call passes as administrator on version 6.2
    // and only the missing file can stop it.
    fs::remove(inf);
    fs::remove(log_);
    EXPECT_FALSE(reader_->InstallDefaultCardDriver(inf.u16string(), nullptr));
    EXPECT_EQ(launches, 0);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{Ansi(DriverLogLine(false))});
}

TEST_F(MachineConfig, DriverReallyInstalledByTheSetupLibrary) {
    // The INF that ships beside the program (copied into the build by the assets target).
    const fs::path inf = fs::weakly_canonical(fs::path(platform::ExeDirectory()) / ".." / ".." /
                                              "app" / "inf" / "hkz_card.inf");
    ASSERT_TRUE(fs::exists(inf)) << inf.string();
    const std::u16string cardKey =
        u"SOFTWARE\\Microsoft\\Cryptography\\Calais\\SmartCards\\HKZ ctecka - bezkontaktni karta";
    // Removes the entry of an earlier run; otherwise the loop below could find the old ATR and
    // pass without the installer having done anything.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, W(cardKey));
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, W(cardKey));
    // The prefix reports a version this program counts as Windows 7 or 8, and runs as admin.
    ASSERT_TRUE(reader_->InstallDefaultCardDriver(inf.u16string(), nullptr));
    EXPECT_EQ(LogTexts(), std::vector<std::string>{Ansi(DriverLogLine(true))});
    // The installer runs on its own; wait for its effect.
    std::vector<BYTE> atr(64);
    DWORD size = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        // RegGetValueW takes the buffer size in this variable and overwrites it with the data
        // size, so it must be set again for each try.
        size = static_cast<DWORD>(atr.size());
        if (RegGetValueW(HKEY_LOCAL_MACHINE, W(cardKey), L"ATR", RRF_RT_REG_BINARY, nullptr,
                         atr.data(), &size) == ERROR_SUCCESS)
            break;
        // A failed query may leave another number here. Zero makes the size check below fail if
        // time runs out.
        size = 0;
        Sleep(100);
    }
    ASSERT_EQ(size, 20u);
    EXPECT_EQ(atr[0], 0x3B);
    EXPECT_EQ(atr[12], 0x03);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, W(cardKey));
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, W(cardKey));
}

// The installer as a user runs it: silently into the user's programs folder, again over the
// running program, and its uninstaller; the installed program reads a card in between.

#include <shlobj.h>

#include <algorithm>
#include <filesystem>

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReader = "Sim Reader 0";
const std::string kReaderLine = "reader=" + kReader;
const wchar_t kUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DedovoZadav";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)) ? path : L"";
}

// Every file under the folder, by its path inside it, sorted.
std::vector<std::wstring> FilesUnder(const std::wstring& dir) {
    std::vector<std::wstring> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(dir).wstring());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Joined(const std::vector<std::wstring>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + WideToUtf8(n);
    return text;
}

std::wstring UninstallString(const wchar_t* name) {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return L"(none)";
    return buffer;
}

bool UninstallEntryThere() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Where the shortcut leads: "<target>|<working folder>", empty when it cannot be read.
std::wstring ShortcutTarget(const std::wstring& link) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring result;
    IShellLinkW* shell = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shell)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"";
            if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) &&
                SUCCEEDED(shell->GetPath(target, MAX_PATH, nullptr, 0)) &&
                SUCCEEDED(shell->GetWorkingDirectory(folder, MAX_PATH)))
                result = std::wstring(target) + L"|" + folder;
            file->Release();
        }
        shell->Release();
    }
    CoUninitialize();
    return result;
}

std::wstring ImageOf(DWORD processId) {
    const platform::ScopedKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    if (!process || !QueryFullProcessImageNameW(process.Get(), 0, path, &size)) return {};
    return std::wstring(path, size);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The program's running instance (started by someone else), to wait for its end.
Process Adopt(HWND window) {
    Process p;
    GetWindowThreadProcessId(window, &p.id);
    p.handle.Reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION,
                               FALSE, p.id));
    return p;
}

HWND RunningInstance(int seconds = 60) {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTopWindow(L"TfrmHlavni", ProgramTitle())); }, seconds);
    return found;
}

// The user's installation: where the installer puts it, and nothing of it before or after a test.
class Installation {
public:
    Installation()
        : dir_(Folder(CSIDL_LOCAL_APPDATA) + L"\\Programs\\Dedovo zadav\\"),
          shortcut_(Folder(CSIDL_PROGRAMS) + L"\\Dedovo zadav.lnk") {
        Clear();
    }
    ~Installation() { Clear(); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::wstring& Dir() const { return dir_; }
    std::wstring Exe() const { return dir_ + L"vuzedo.exe"; }
    const std::wstring& Shortcut() const { return shortcut_; }

    static long Install() { return Start(FromBuild(INSTALLER), L"/S", L"").ExitCode(120); }
    // The uninstaller hands over to a copy of itself and ends at once; the copy has finished when
    // the uninstall entry, which it removes last, is gone.
    ::testing::AssertionResult Uninstall() const {
        const long code = Start(dir_ + L"uninstall.exe", L"/S", L"").ExitCode(60);
        if (code != 0) return ::testing::AssertionFailure() << "uninstaller exit code " << code;
        if (!WaitFor([] { return !UninstallEntryThere(); }, 120))
            return ::testing::AssertionFailure() << "the uninstall entry stays";
        return ::testing::AssertionSuccess();
    }

private:
    void Clear() const {
        if (HWND w = FindTopWindow(L"TfrmHlavni", ProgramTitle())) Adopt(w).Kill();
        RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
        DeleteRunKeyValue();
        DeleteFileW(shortcut_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::wstring dir_;
    std::wstring shortcut_;
};

void ExpectInstalledAsReleased(const Installation& installation) {
    const std::wstring release = FromBuild(RELEASE_DIR);
    std::vector<std::wstring> expected = FilesUnder(release);
    ASSERT_FALSE(expected.empty());
    for (const auto& f : expected)
        EXPECT_EQ(ReadFileBytes(installation.Dir() + f), ReadFileBytes(release + L"\\" + f))
            << WideToUtf8(f);
    expected.push_back(L"uninstall.exe");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Joined(FilesUnder(installation.Dir())), Joined(expected));
}

void ExpectUninstallEntry(const Installation& installation) {
    const std::wstring folder = installation.Dir().substr(0, installation.Dir().size() - 1);
    const std::wstring uninstaller = L"\"" + installation.Dir() + L"uninstall.exe\"";
    const struct {
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {L"DisplayName", L"Dedovo zadav"},
        {L"DisplayVersion", reinterpret_cast<const wchar_t*>(app::ProgramVersion)},
        {L"Publisher", L"HKZ"},
        {L"DisplayIcon", installation.Exe() + L",0"},
        {L"InstallLocation", folder},
        {L"UninstallString", uninstaller},
        {L"QuietUninstallString", uninstaller + L" /S"},
    };
    for (const auto& v : values)
        EXPECT_EQ(WideToUtf8(UninstallString(v.name)), WideToUtf8(v.value)) << WideToUtf8(v.name);
    // The size in KiB of what was installed, as the installer counted it.
    uint64_t bytes = 0;
    for (const auto& f : FilesUnder(installation.Dir()))
        bytes += std::filesystem::file_size(installation.Dir() + f);
    DWORD kib = 0;
    DWORD size = sizeof kib;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, L"EstimatedSize", RRF_RT_REG_DWORD,
                           nullptr, &kib, &size),
              ERROR_SUCCESS);
    EXPECT_LE(uint64_t{kib} * 1024, bytes + 4096);
    EXPECT_GE(uint64_t{kib} * 1024 + 4096, bytes);
}

}  // namespace

TEST(Installer, InstallsReplacesTheRunningProgramAndUninstallsWhatItInstalled) {
    Installation installation;

    // A silent installation, as an administrator deploys it.
    ASSERT_EQ(Installation::Install(), 0);
    ExpectInstalledAsReleased(installation);
    EXPECT_EQ(WideToUtf8(ShortcutTarget(installation.Shortcut())),
              WideToUtf8(installation.Exe() + L"|" +
                         installation.Dir().substr(0, installation.Dir().size() - 1)));
    ExpectUninstallEntry(installation);

    // The installed program's first start enters it into start with Windows.
    ProgramFolder folder(installation.Dir());
    folder.Script({kReaderLine});
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow()) << "the installed program did not start";
    EXPECT_EQ(WideToUtf8(RunKeyValue()), WideToUtf8(L"\"" + installation.Exe() + L"\" /hide"));
    ASSERT_TRUE(folder.Exit());

    // With a reader chosen, a card laid on it is typed.
    folder.Settings(SettingsIni(kReader, 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    folder.Script({kReaderLine, "card=Sim Reader 0|04A21B3C"});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));

    // Installing again while it runs: it is ended through its own window (exit code 0, settings
    // saved) instead of the installation failing on its locked files, which are all replaced;
    // then it runs again as it ran, shown.
    const std::wstring sound = installation.Dir() + L"sound\\karta.wav";
    WriteFileBytes(sound, "spoiled");
    ASSERT_EQ(Installation::Install(), 0);
    EXPECT_EQ(folder.Program().ExitCode(30), 0);
    EXPECT_EQ(ReadFileBytes(sound), ReadFileBytes(FromBuild(RELEASE_DIR) + L"\\sound\\karta.wav"));
    EXPECT_NE(ReadFileBytes(folder.Path(L"nastaveni.ini")).find("vuzedo=" + kReader),
              std::string::npos)
        << "the settings did not stay";
    HWND again = RunningInstance();
    ASSERT_TRUE(again) << "the program does not run again";
    Process restarted = Adopt(again);
    EXPECT_NE(restarted.id, folder.Program().id);
    EXPECT_TRUE(SamePath(ImageOf(restarted.id), installation.Exe()))
        << WideToUtf8(ImageOf(restarted.id));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(again) != FALSE; }));

    // And it types the next card.
    folder.Script({kReaderLine});
    ASSERT_TRUE(
        WaitFor([&] { return WindowText(GetDlgItem(again, idChipID)).find(L"přiložte") == 0; }));
    ASSERT_TRUE(BringToForeground(target));
    folder.Script({kReaderLine, "card=Sim Reader 0|9C4F210A"});
    EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n9C4F210A\r\n"; }))
        << WideToUtf8(folder.Typed(target));

    // Uninstalling while it runs: the program is ended the same way, and what the installer put
    // there goes, with what the program wrote beside itself (settings, error log, scaled sprite
    // copies), the shortcut, the uninstall entry and the start-with-Windows value. The folder
    // stays only for the files this test added (the simulated reader library and its files).
    ASSERT_TRUE(installation.Uninstall());
    EXPECT_EQ(restarted.ExitCode(30), 0);
    EXPECT_EQ(Joined(FilesUnder(installation.Dir())), "Winscard.dll, simscard.log, simscard.txt");
    EXPECT_FALSE(FileThere(installation.Shortcut()));
    EXPECT_EQ(WideToUtf8(RunKeyValue()), "");
}

TEST(Installer, UninstallingLeavesAnotherCopysStartWithWindowsAndNoFolder) {
    Installation installation;
    ASSERT_EQ(Installation::Install(), 0);
    const std::wstring another = L"\"C:\\Jinde\\Dedovo zadav\\vuzedo.exe\" /hide";
    RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Dedovo zadav Mifare", REG_SZ, another.c_str(),
                    static_cast<DWORD>((another.size() + 1) * sizeof(wchar_t)));
    ASSERT_TRUE(installation.Uninstall());
    EXPECT_EQ(WideToUtf8(RunKeyValue()), WideToUtf8(another));
    EXPECT_FALSE(FileThere(installation.Dir()));
    EXPECT_FALSE(FileThere(installation.Shortcut()));
}

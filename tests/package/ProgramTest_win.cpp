// The built program as its manifest makes it behave: drawn at the screen's DPI, and seeing the
// Windows version that it always saw.

#include <cstdio>
#include <functional>

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReader = "Sim Reader 0";

std::string DriverLine() {
    const std::wstring line =
        L"Aplikace spuštěna s právem administrátora - instalace výchozího ovladače pro čipové "
        L"karty - ok";
    const int n = WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, line.c_str(), static_cast<int>(line.size()), ansi.data(), n,
                        nullptr, nullptr);
    return ansi;
}

// Replaces the manifest of the executable by what `change` makes of it.
bool ChangeManifest(const std::wstring& exe, const std::function<bool(std::string&)>& change) {
    std::string manifest;
    {
        const platform::ScopedLibrary module(
            LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        HRSRC found = FindResourceW(module.Get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
        HGLOBAL loaded = found ? LoadResource(module.Get(), found) : nullptr;
        if (!loaded) return false;
        manifest.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(module.Get(), found));
    }
    if (!change(manifest)) return false;
    HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
    if (!update) return false;
    const bool replaced = UpdateResourceW(update, RT_MANIFEST, MAKEINTRESOURCEW(1),
                                          MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                          manifest.data(), static_cast<DWORD>(manifest.size()));
    return EndUpdateResourceW(update, !replaced) && replaced;
}

// A compatibility section that declares Windows 10 supported.
bool DeclareWindows10(std::string& manifest) {
    const size_t end = manifest.rfind("</assembly>");
    if (end == std::string::npos) return false;
    manifest.insert(end,
                    "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">"
                    "<application><supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"
                    "</application></compatibility>");
    return true;
}

}  // namespace

// The window and its controls at the screen's DPI: designed at 96 dpi, scaled by the program,
// which the system tells that it is DPI-aware and the screen's DPI (as its test build notes). Wine
// treats every program as aware of each monitor's DPI and stretches none, so what the manifest
// declares is read from it (ResourcesTest); here the program has to draw at the DPI itself.
TEST(ProgramDpi, WindowAndControlsAtTheScreensDpi) {
    SeeWindowsAsTheyAre();
    const struct {
        DWORD dpi;
        const char* client;
        const char* refreshButton;  // at 425,4, 75x40 when designed
        int statusHeight;           // 15 when designed, along the bottom
    } cases[] = {
        {96, "0,0 504x293", "425,4 75x40", 15},
        {120, "0,0 630x366", "531,5 94x50", 19},
        {144, "0,0 756x440", "638,6 113x60", 23},
        {192, "0,0 1008x586", "850,8 150x80", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Read by each process as it starts.
        const ScopedUserValue logPixels(L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &c.dpi,
                                        sizeof c.dpi);
        ProgramFolder folder(Build::Probe);
        folder.Script({"reader=" + kReader});
        folder.Settings(SettingsIni(kReader, 2, true));
        folder.Launch();
        HWND window = folder.MainWindow();
        ASSERT_TRUE(window) << "the program did not start";

        int awareness = -1;
        unsigned noted = 0;
        const std::string note = ReadFileBytes(folder.Path(L"vuzedo_probe_dpi.txt"));
        EXPECT_EQ(std::sscanf(note.c_str(), "dpi %d %u", &awareness, &noted), 2) << note;
        EXPECT_NE(awareness, 0) << "DPI-unaware";
        EXPECT_EQ(noted, c.dpi);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(Describe(client), c.client);
        EXPECT_EQ(Describe(PlaceOf(window, ControlById(window, idObnovSeznamKaret))),
                  c.refreshButton);
        const RECT status = PlaceOf(window, GetDlgItem(window, idChipID));
        EXPECT_EQ(status.bottom - status.top, c.statusHeight);
        EXPECT_EQ(status.bottom, client.bottom);
        EXPECT_TRUE(folder.Exit());
    }
}

// The machine configuration decides by the Windows version reported to the program: run as
// administrator (as every Wine process is) on Windows 7 or 8 it installs the default card driver.
// Without supported systems in the manifest, Windows 10 reports itself as Windows 8 to the program
// and the driver is installed there too; a manifest that declared Windows 10 would change that.
TEST(ProgramWindowsVersion, TheVersionReportedToTheProgramIsAsWithoutAManifest) {
    const struct {
        const wchar_t* windows;  // the Windows that Wine plays for the program
        bool declaresWindows10;
        bool driverInstalled;
    } cases[] = {
        {L"win7", false, true},
        {L"win10", false, true},
        {L"win10", true, false},  // the difference a compatibility section would make
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.windows) + (c.declaresWindows10 ? " declared" : ""));
        const ScopedUserValue windows(L"Software\\Wine\\AppDefaults\\vuzedo.exe", L"Version",
                                      REG_SZ, c.windows,
                                      static_cast<DWORD>((wcslen(c.windows) + 1) * 2));
        ProgramFolder folder;
        CreateDirectoryW(folder.Path(L"inf").c_str(), nullptr);
        CopyFileW(FromBuild(DRIVER_INF).c_str(), folder.Path(L"inf\\hkz_card.inf").c_str(), FALSE);
        if (c.declaresWindows10) {
            ASSERT_TRUE(ChangeManifest(folder.Path(L"vuzedo.exe"), DeclareWindows10));
        }
        std::string settings = SettingsIni(kReader, 2, true);
        settings.replace(settings.find("inf=1"), 5, "inf=0");
        folder.Settings(settings);
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow()) << "the program did not start";
        ASSERT_TRUE(folder.Exit());
        const std::string log = ReadFileBytes(folder.Path(L"error_log.txt"));
        EXPECT_EQ(log.find(DriverLine()) != std::string::npos, c.driverInstalled) << log;
    }
}

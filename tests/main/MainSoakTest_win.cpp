// The program left running while the simulated reader library changes state at random: readers
// plugged in and out, cards laid, lifted and swapped, the service gone, cards that leave in the
// middle of a read, failing status words. Samples the process's GDI and USER objects, its windows,
// handles and private memory, and wants them flat from the end of the warm-up to the end.
//
// Short by default (ctest); for the long run:
//   VUZEDO_SOAK_SECONDS=3600 VUZEDO_SOAK_SAMPLE_SECONDS=60 tools/wine/run STATE
//   main_mainsoak_test.exe
// With VUZEDO_SOAK_USE_SECONDS=N the program is also used as at a desk every N seconds: the
// pointer on a control until its hint shows, the window put away into the notification area and
// brought back through the tray menu (an hour of use: VUZEDO_SOAK_USE_SECONDS=20).
// The samples are printed as they are taken.

#include <windows.h>

#include <psapi.h>

#include "../toolkit/RealInput_win.h"
#include "ProgramHarness.h"
#include "ScreenPictures.h"

#include <cstdio>
#include <cstdlib>
#include <random>

using namespace harness;

namespace {

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

struct Sample {
    DWORD gdi = 0, user = 0, windows = 0, handles = 0, files = 0;
    SIZE_T privateBytes = 0;
};

// Wine answers GetGuiResources, GetProcessHandleCount and the private usage of another process
// with nothing; there the GDI objects are counted in the process's own GDI handle table (which
// the PEB points to, as on Windows), and its memory and open files are read from /proc through
// drive Z:, under the Unix process that is this Windows process.
struct GdiHandleEntry {  // a cell of the GDI handle table of 64-bit processes
    UINT64 object;
    ULONG owner;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    UINT64 user;
};

DWORD CountGdiObjects(HANDLE process) {
    using QueryInformation = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<QueryInformation>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    struct {
        void* reserved1;
        void* peb;
        void* reserved2[4];
    } basic{};
    ULONG got = 0;
    if (!query || query(process, 0, &basic, sizeof basic, &got) != 0 || !basic.peb) return 0;
    void* table = nullptr;
    SIZE_T read = 0;
    // PEB.GdiSharedHandleTable of 64-bit processes.
    if (!ReadProcessMemory(process, static_cast<char*>(basic.peb) + 0xF8, &table, sizeof table,
                           &read) ||
        !table)
        return 0;
    static std::vector<GdiHandleEntry> cells(0x10000);
    if (!ReadProcessMemory(process, table, cells.data(), cells.size() * sizeof cells[0], &read))
        return 0;
    DWORD count = 0;
    for (size_t i = 0; i < read / sizeof cells[0]; ++i)
        if (cells[i].type != 0 && cells[i].object != 0) ++count;
    return count;
}

// The /proc folder (as a Windows path) of the Unix process whose command line names the folder.
std::wstring UnixProcess(const std::wstring& folderName) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &fd);
    if (find == INVALID_HANDLE_VALUE) return {};
    std::wstring found;
    do {
        if (fd.cFileName[0] < L'0' || fd.cFileName[0] > L'9') continue;
        const std::wstring dir = std::wstring(L"Z:\\proc\\") + fd.cFileName + L"\\";
        std::string cmd = ReadFileBytes(dir + L"cmdline");
        if (cmd.find(WideToUtf8(folderName)) != std::string::npos &&
            cmd.find("vuzedo.exe") != std::string::npos)
            found = dir;
    } while (found.empty() && FindNextFileW(find, &fd));
    FindClose(find);
    return found;
}

// A "Name:   value kB" line of /proc/PID/status, in bytes.
SIZE_T StatusBytes(const std::string& status, const std::string& name) {
    const size_t at = status.find(name + ":");
    return at == std::string::npos ? 0
                                   : static_cast<SIZE_T>(std::strtoull(
                                         status.c_str() + at + name.size() + 1, nullptr, 10)) *
                                         1024;
}

DWORD CountFiles(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    DWORD count = 0;
    do {
        if (fd.cFileName[0] != L'.') ++count;
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<DWORD*>(count);
    return TRUE;
}

struct WindowCount {
    DWORD process;
    DWORD count;
};

BOOL CALLBACK CountTop(HWND w, LPARAM data) {
    auto* c = reinterpret_cast<WindowCount*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == c->process) {
        ++c->count;
        EnumChildWindows(w, CountChild, reinterpret_cast<LPARAM>(&c->count));
    }
    return TRUE;
}

Sample Take(const Process& p, const std::wstring& unixProcess) {
    Sample s;
    s.gdi = GetGuiResources(p.handle.Get(), GR_GDIOBJECTS);
    s.user = GetGuiResources(p.handle.Get(), GR_USEROBJECTS);
    WindowCount c{p.id, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&c));
    s.windows = c.count;
    GetProcessHandleCount(p.handle.Get(), &s.handles);
    PROCESS_MEMORY_COUNTERS_EX m{};
    m.cb = sizeof m;
    if (GetProcessMemoryInfo(p.handle.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m),
                             sizeof m))
        s.privateBytes = m.PrivateUsage;
    if (s.gdi == 0) s.gdi = CountGdiObjects(p.handle.Get());
    if (!unixProcess.empty()) {
        if (s.privateBytes == 0)
            s.privateBytes = StatusBytes(ReadFileBytes(unixProcess + L"status"), "RssAnon");
        s.files = CountFiles(unixProcess + L"fd\\");
    }
    return s;
}

void Print(int seconds, const Sample& s, int changes) {
    std::printf(
        "%5d s: GDI %lu, USER %lu, windows %lu, handles %lu, open files %lu, private %.2f MB, %d "
        "changes\n",
        seconds, s.gdi, s.user, s.windows, s.handles, s.files, s.privateBytes / 1048576.0, changes);
    std::fflush(stdout);
}

// A random state of the simulated library.
std::vector<std::string> RandomScript(std::mt19937& random) {
    static const char* const uids[] = {"04A21B3C", "9C4F210A", "04526A1A2B3C80",
                                       "7FFFFFFF", "80000000", "0102030405060708090A"};
    const std::string reader = "reader=Sim Reader 0";
    const std::string card = std::string("card=Sim Reader 0|") + uids[random() % 6];
    switch (random() % 10) {
        case 0:
            return {};  // unplugged
        case 1:
            return {"noservice=1", reader, card};  // the service is gone
        case 2:
            return {reader, card, "flaky=1"};  // leaves in the middle of a read
        case 3:
            return {reader, card, "sw=6A81"};  // the card refuses
        case 4:
            return {"reader=Sim Reader 1", reader, card};  // another reader beside it
        case 5:
        case 6:
            return {reader};  // lifted
        default:
            return {reader, card};  // laid or swapped
    }
}

// One round of use; how far it came is counted, not checked (the flat samples decide).
struct UseCounts {
    int rounds = 0, hints = 0, menus = 0, shown = 0;
};

void UseOnce(ProgramFolder& folder, std::mt19937& random, UseCounts& counts) {
    static const int controls[] = {
        idObnovSeznamKaret, idWindows, idUpozorneni, idDisableSystemSounds, idCRLF,
        idBallon,           idFormat};
    const DWORD program = folder.Program().id;
    HWND main = folder.MainWindow();
    ++counts.rounds;
    if (!main || !BringToForeground(main)) return;
    RECT r{};
    GetWindowRect(ControlById(main, controls[random() % std::size(controls)]), &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    realinput::MoveMouseTo(x - 2, y);
    realinput::MoveMouseTo(x, y);
    if (WaitFor([&] { return ShownWindowOf(L"THintWindow", program) != nullptr; }, 15))
        ++counts.hints;
    PointerAway();
    PostMessageW(main, WM_CLOSE, 0, 0);  // into the notification area
    if (!WaitFor([&] { return !IsWindowVisible(main); })) return;
    if (HWND menu = OpenTrayMenu(program)) {
        ++counts.menus;
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);  // "Zobrazit"
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
    if (!WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 10)) {
        PostMessageW(main, app::WM_SHOWMAINWINDOW, 0, 0);
        if (!WaitFor([&] { return IsWindowVisible(main) != FALSE; })) return;
    }
    ++counts.shown;
}

}  // namespace

TEST(MainSoak, ObjectsAndMemoryStayFlat) {
    const int seconds = Setting("VUZEDO_SOAK_SECONDS", 60);
    const int sampleEvery = Setting("VUZEDO_SOAK_SAMPLE_SECONDS", 10);
    const int useEvery = Setting("VUZEDO_SOAK_USE_SECONDS", 0);
    const unsigned seed = static_cast<unsigned>(Setting("VUZEDO_SOAK_SEED", GetTickCount()));
    std::printf("seed %u, %d s, a sample every %d s, used every %d s\n", seed, seconds, sampleEvery,
                useEvery);
    std::mt19937 random(seed);

    ProgramFolder folder(Build::Probe);
    folder.AddSound();
    folder.Settings(SettingsIni("Sim Reader 0", 2, true));
    folder.Launch();
    ASSERT_TRUE(folder.MainWindow());
    HWND target = folder.OpenTarget();
    ASSERT_TRUE(target);
    // One card read through first: what the system loads once, on the first sound (its audio
    // output: a few more open files), is then in before the first sample, whenever the random
    // changes below come to their first card.
    folder.Script({"reader=Sim Reader 0", "card=Sim Reader 0|04A21B3C"});
    ASSERT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
        << WideToUtf8(folder.Typed(target));
    ASSERT_TRUE(WaitFor([&] { return !folder.Sounds().empty(); })) << "no sound was played";
    folder.Script({"reader=Sim Reader 0"});
    ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    // Likewise one round of use, when the run uses the program: what the first hint and the
    // first menu load once is in before the first sample.
    UseCounts used;
    if (useEvery > 0) UseOnce(folder, random, used);

    std::wstring folderName = folder.Dir();
    folderName.pop_back();
    folderName = folderName.substr(folderName.rfind(L'\\') + 1);
    const std::wstring unixProcess = UnixProcess(folderName);
    std::printf("the program's Unix process: %s\n", WideToUtf8(unixProcess).c_str());
    std::vector<Sample> samples;
    std::vector<std::string> lastScript;
    int changes = 0;
    const DWORD start = GetTickCount();
    DWORD nextSample = start, nextChange = start, nextUse = start;
    for (;;) {
        const DWORD now = GetTickCount();
        if (static_cast<int>(now - nextSample) >= 0) {
            samples.push_back(Take(folder.Program(), unixProcess));
            Print(static_cast<int>((now - start) / 1000), samples.back(), changes);
            nextSample += static_cast<DWORD>(sampleEvery) * 1000;
            if (now - start >= static_cast<DWORD>(seconds) * 1000) break;
        }
        if (static_cast<int>(now - nextChange) >= 0) {
            lastScript = RandomScript(random);
            folder.Script(lastScript);
            ++changes;
            nextChange = now + 300 + random() % 2700;
        }
        if (useEvery > 0 && static_cast<int>(now - nextUse) >= 0) {
            UseOnce(folder, random, used);
            nextUse = GetTickCount() + static_cast<DWORD>(useEvery) * 1000;
        }
        if (!folder.Program().Running()) {
            std::string script;
            for (const auto& line : lastScript) script += line + "; ";
            FAIL() << "the program ended with the exit code 0x" << std::hex
                   << folder.Program().ExitCode(1) << " after " << std::dec << changes
                   << " changes; the library's last script: " << script << "its last calls:\n"
                   << LastLines(ReadFileBytes(folder.Path(L"simscard.log")), 20);
        }
        WaitFor([] { return false; }, 0);
        Sleep(50);
    }
    if (useEvery > 0)
        std::printf("use rounds %d: hint shown %d, tray menu opened %d, window shown again %d\n",
                    used.rounds, used.hints, used.menus, used.shown);
    // Still answering: the status line follows the library.
    folder.Script({"reader=Sim Reader 0"});
    EXPECT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
    EXPECT_TRUE(folder.Exit());

    // Flat: the last sample against the first one after the warm-up (the program has shown
    // every state by then). Slack for what the system caches on its own side.
    ASSERT_GE(samples.size(), 3u);
    const Sample& warm = samples[1];
    const Sample& last = samples.back();
    EXPECT_LE(last.gdi, warm.gdi + 4);
    EXPECT_LE(last.user, warm.user + 4);
    EXPECT_LE(last.windows, warm.windows + 2);  // a balloon may be up
    EXPECT_LE(last.handles, warm.handles + 16);
    EXPECT_LE(last.files, warm.files + 4);
    EXPECT_LE(last.privateBytes, warm.privateBytes + 4 * 1048576);
    (void)target;
}

// A full paint of the program's main window under Wine: the window built in this process from
// the app library as the program builds it, shown with the settings of the golden pictures, then
// painted whole (frame, background and every child control, synchronously):
//   BM_MainPaint_Cold/dpi:N   the toolkit's caches emptied before each paint: style sheets
//                             decoded, their pieces scaled and the image lists' cells decoded
//                             again, as in the first paint after the start
//   BM_MainPaint_Warm/dpi:N   every paint after the first
//   (counters: pieces scaled per paint, cells decoded by one paint)
// N is the DPI the process started with: Wine takes it from the user's LogPixels at the start,
// so `--dpi N` sets that value, runs the program again and puts the value back.
//
// Before timing, each kind of paint is checked: the window is first painted over (magenta), then
// painted once the way the benchmark does, and the screen's picture of its client area read
// back; no magenta may be left, and the cold and warm pictures must be the same. The label
// shows their digest and how far the picture is from the golden picture of the window at that
// DPI (tests/main/golden, taken from the real program).

#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/uHlavni.h"
#include "app/uUpdate.h"
#include "app/uUtils.h"
#include "platform/Application.h"
#include "platform/BinaryFile.h"
#include "platform/Bitmap32.h"
#include "platform/Paths.h"
#include "platform/Png.h"
#include "platform/ScopeExit.h"
#include "platform/ScopedWin.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "tests/toolkit/GoldenPictures.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuImage.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kRestartedVariable[] = L"VUZEDO_BENCH_DPI_RESTARTED";
constexpr platform::Color32 kScribble = platform::MakeColor32(255, 0, 255);

// Ends the run at once: the window and the toolkit are not taken down on the way.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench_mainpaint: %s\n", what.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

// ---- The DPI: the user's LogPixels, read by Wine when a process starts

// "--dpi N" or "--dpi=N", taken out of the arguments; 0 when not given.
int TakeDpiArgument(int& argc, char** argv) {
    int dpi = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dpi") == 0 && i + 1 < argc) {
            dpi = std::atoi(argv[++i]);
        } else if (std::strncmp(argv[i], "--dpi=", 6) == 0) {
            dpi = std::atoi(argv[i] + 6);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return dpi;
}

// The user's LogPixels; none when it is not set.
std::optional<DWORD> ReadLogPixels() {
    DWORD dpi = 0, size = sizeof dpi;
    if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &dpi,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return dpi;
}

void WriteLogPixels(std::optional<DWORD> dpi) {
    if (!dpi) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    } else if (RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &*dpi,
                               sizeof *dpi) != ERROR_SUCCESS) {
        Fail("LogPixels cannot be set");
    }
}

// The same command line once more with LogPixels at `dpi`, its output on ours; its exit code.
int RunAgainAtDpi(int dpi) {
    const std::optional<DWORD> was = ReadLogPixels();
    WriteLogPixels(static_cast<DWORD>(dpi));
    const platform::ScopeExit restore([&] { WriteLogPixels(was); });
    SetEnvironmentVariableW(kRestartedVariable, L"1");
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started))
        Fail("the program cannot start itself again");
    const platform::ScopedKernelHandle process(started.hProcess), thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
}

// ---- The window

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The settings of the window's golden pictures: no reader, hexadecimal, every option on.
void WriteSettings() {
    const std::string ini =
        "[nast]\r\nbaloon=1\r\nzvuk=1\r\nsystem=1\r\ncrlf=1\r\ninf=1\r\nvuzedo=\r\nformat=2\r\n";
    platform::WriteFileBytes(platform::ExeDirectory() + u"nastaveni.ini",
                             std::vector<uint8_t>(ini.begin(), ini.end()));
}

// The window's image controls, whose pictures keep a copy scaled to their boxes.
std::vector<const zu::TZuImage*> gImages;

// The main window as the program's entry makes it, with its first card cycle run and the
// card timer stopped, so that nothing on it changes while it is painted. The update check asks
// a closed local port (it fails at once: no network is needed).
app::TfrmHlavni* ShowMainWindow() {
    WriteSettings();
    app::SetUpdateServer({u"127.0.0.1", 9, 2000});
    platform::Application& application = platform::App();
    application.OnException = [](const std::u16string& message) {
        Fail("the window failed: " + platform::Utf16ToUtf8(message));
    };
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(app::ProgramTitle());
    auto* form = new app::TfrmHlavni(&application);
    application.CreateForm(form);
    form->SetCaption(app::ProgramTitle());
    form->tmrCardReadTimer(nullptr);  // and the timer started again after it: stopped here
    for (platform::Component* c : form->Components()) {
        if (c->Name() == u"tmrCardRead") static_cast<platform::Timer*>(c)->SetEnabled(false);
        if (const auto* image = dynamic_cast<const zu::TZuImage*>(c)) gImages.push_back(image);
    }
    form->Show();
    // The pointer where it lights nothing up and shows no hint.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    PumpMessages();
    return form;
}

HWND MainHandle(app::TfrmHlavni* form) {
    return static_cast<HWND>(form->Handle());
}

// The paint that is timed: the whole window and every child, frame included, now.
void PaintWhole(HWND main) {
    RedrawWindow(main, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
}

// What a first paint finds: no style sheet decoded, no piece scaled, no cell decoded.
void EmptyToolkitCaches() {
    zu::ClearStyleSheetCache();
    for (zu::TCoreImageListType type : {zu::ilt16, zu::ilt24, zu::ilt64})
        if (zu::TZuImageList* list = zu::SharedImageListOrNull(type)) list->ForgetDecodedCells();
    for (const zu::TZuImage* image : gImages) image->Picture().ForgetScaled();
}

// ---- Checking the pixels

BOOL CALLBACK ScribbleOver(HWND window, LPARAM) {
    RECT r{};
    GetWindowRect(window, &r);
    const platform::ScopedGetWindowDC dc(window);
    const platform::ScopedBrush brush(CreateSolidBrush(RGB(255, 0, 255)));
    const RECT whole{0, 0, r.right - r.left, r.bottom - r.top};
    FillRect(dc.Get(), &whole, brush.Get());
    return TRUE;
}

// Paints magenta over the window and each of its children, so that a paint that leaves
// something out shows.
void ScribbleOverWindow(HWND main) {
    ScribbleOver(main, 0);
    EnumChildWindows(main, &ScribbleOver, 0);
    GdiFlush();
}

platform::Bitmap32 ClientOnScreen(HWND main) {
    RECT r{};
    GetClientRect(main, &r);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&r), 2);
    platform::Bitmap32 shot(r.right - r.left, r.bottom - r.top);
    const platform::ScopedGetDC screen(nullptr);
    if (shot.Empty() || !shot.CopyFrom(screen.Get(), r.left, r.top)) return {};
    return shot;
}

bool SamePixels(const platform::Bitmap32& a, const platform::Bitmap32& b) {
    return !a.Empty() && a.Width() == b.Width() && a.Height() == b.Height() &&
           golden::CountDifferences(a, b, 0) == 0;
}

// The screen's picture once Wine has shown what was painted: the same twice in a row, with the
// window's messages handled in between (up to 20 s).
platform::Bitmap32 SettledPicture(HWND main) {
    platform::Bitmap32 last;
    for (int round = 0; round < 80; ++round) {
        PumpMessages();
        Sleep(250);
        platform::Bitmap32 now = ClientOnScreen(main);
        if (SamePixels(now, last)) return now;
        last = std::move(now);
    }
    Fail("the window's picture did not settle within 20 s");
}

int CountPixels(const platform::Bitmap32& picture, platform::Color32 color) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            n += (picture.Pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return n;
}

// FNV-1a over the colours, row by row.
uint64_t Digest(const platform::Bitmap32& picture) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const platform::Color32 p = picture.Pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                h ^= (p >> shift) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// How the picture stands to the golden one: "golden same", "golden: N pixels differ", ...
std::string AgainstGolden(const platform::Bitmap32& picture, int dpi) {
    platform::Bitmap32 golden;
    try {
        golden =
            platform::LoadPngFile(golden::PathOf("main_window_" + std::to_string(dpi) + ".png"));
    } catch (const std::exception&) {
        return "no golden picture";
    }
    if (golden.Width() != picture.Width() || golden.Height() != picture.Height())
        return "golden: other size";
    const int differing = golden::CountDifferences(golden, picture, 0);
    return differing == 0 ? "golden same" : "golden: " + std::to_string(differing) + " px differ";
}

// The picture one paint of the kind leaves, from a window painted over first.
platform::Bitmap32 PictureOfPaint(HWND main, bool cold) {
    ScribbleOverWindow(main);
    if (cold) EmptyToolkitCaches();
    PaintWhole(main);
    platform::Bitmap32 picture = SettledPicture(main);
    if (const int left = CountPixels(picture, kScribble))
        Fail(std::string(cold ? "cold" : "warm") + " paint left " + std::to_string(left) +
             " pixels unpainted");
    return picture;
}

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The label of both benchmarks; fails when the cold and warm pictures differ.
std::string CheckedLabel(HWND main, int dpi) {
    const platform::Bitmap32 cold = PictureOfPaint(main, true);
    const platform::Bitmap32 warm = PictureOfPaint(main, false);
    if (!SamePixels(cold, warm))
        Fail("the cold and warm paints differ: " + Hex(Digest(cold)) + " and " + Hex(Digest(warm)));
    return "digest " + Hex(Digest(warm)) + ", " + AgainstGolden(warm, dpi);
}

// ---- The benchmarks

int DecodedCells() {
    int cells = 0;
    for (zu::TCoreImageListType type : {zu::ilt16, zu::ilt24, zu::ilt64})
        if (const zu::TZuImageList* list = zu::SharedImageListOrNull(type))
            cells += list->DecodedCells();
    return cells;
}

// What one paint made afresh: pieces scaled and image-list cells decoded.
void CountWork(benchmark::State& state, size_t piecesBefore, int cellsDecoded) {
    const double paints = static_cast<double>(state.iterations());
    const double pieces = static_cast<double>(zu::StyleSheetCacheStats().PiecesMade - piecesBefore);
    state.counters["pieces_scaled"] = pieces / paints;
    state.counters["cells_decoded"] = cellsDecoded;
}

void PaintCold(benchmark::State& state, HWND main, const std::string& label) {
    const size_t pieces = zu::StyleSheetCacheStats().PiecesMade;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyToolkitCaches();
        state.ResumeTiming();
        PaintWhole(main);
    }
    CountWork(state, pieces, DecodedCells());  // every cell there was decoded by the last paint
    state.SetLabel(label);
}

void PaintWarm(benchmark::State& state, HWND main, const std::string& label) {
    PaintWhole(main);
    const size_t pieces = zu::StyleSheetCacheStats().PiecesMade;
    const int cells = DecodedCells();
    for (auto _ : state) PaintWhole(main);
    CountWork(state, pieces, DecodedCells() - cells);
    state.SetLabel(label);
}

void Register(HWND main, int dpi, const std::string& label) {
    const std::string at = "/dpi:" + std::to_string(dpi);
    benchmark::RegisterBenchmark(("BM_MainPaint_Cold" + at).c_str(), &PaintCold, main, label)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_MainPaint_Warm" + at).c_str(), &PaintWarm, main, label)
        ->Unit(benchmark::kMillisecond);
}

int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    app::ApplyFixedFormatSettings();
    zu::InstallTextEnvironment();
    const zu::TZuToolkitUnit toolkit;
    app::TfrmHlavni* form = ShowMainWindow();
    const int dpi = zu::GetCore().DPIActual();
    Register(MainHandle(form), dpi, CheckedLabel(MainHandle(form), dpi));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::Component::Free(form);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int dpi = TakeDpiArgument(argc, argv);
    if (dpi > 0 && zu::sys::ScreenDPI() != dpi) {
        if (GetEnvironmentVariableW(kRestartedVariable, nullptr, 0) > 0)
            Fail("started again at " + std::to_string(dpi) + " dpi, the system still says " +
                 std::to_string(zu::sys::ScreenDPI()));
        return RunAgainAtDpi(dpi);
    }
    return RunBenchmarks(argc, argv);
}

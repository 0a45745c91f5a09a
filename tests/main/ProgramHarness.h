#pragma once
// Runs vuzedo.exe from a folder of its own, beside the simulated reader library and the resource
// folder as released, and looks at it from outside: its windows and their texts, the simulated
// library's call log, what it hands to the notification area and the keys it synthesises (see
// Observer.h), the pointer it shows, the settings file, the registry, and a separate window that
// receives the typed numbers. Only the sounds cannot be seen from outside: the program's test
// build notes them in a file (see app/uCardSound.h). Everything waits for a condition with a
// generous bound instead of sleeping.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Observer.h"
#include "app/uHlavni.h"
#include "platform/Bitmap32.h"
#include "platform/ScopedWin.h"
#include "tests/platform/StartProcess_win.h"
#include "tests/platform/TempFolder.h"

namespace harness {

// Paths of the build, given by CMake as Unix paths; Wine maps "/" to drive Z:.
inline std::wstring FromBuild(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* p = unixPath; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return path;
}

inline std::wstring Utf8ToWide(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

inline std::string WideToUtf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

// Polls until the condition holds or the bound passes; returns the last answer.
inline bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

inline std::wstring WindowText(HWND window) {
    if (!window) return {};
    wchar_t buffer[4096];
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, 2000, &got))
        return {};
    return std::wstring(buffer, got);
}

inline std::string ReadFileBytes(const std::wstring& path) {
    const platform::ScopedFile file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

inline bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    const platform::ScopedFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

inline bool FileThere(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline int CountLines(const std::string& text, const std::string& line) {
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l == line) ++count;
        start = end + 1;
    }
    return count;
}

inline std::string LastLines(const std::string& text, int n) {
    size_t at = text.size();
    for (int i = 0; i <= n && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

inline int CountOf(const std::wstring& text, const std::wstring& part) {
    int count = 0;
    for (size_t at = text.find(part); !part.empty() && at != std::wstring::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The text a label shows of its caption: tags dropped, entities decoded (the label's window text
// may be its raw marked-up caption).
inline std::wstring PlainText(const std::wstring& markup) {
    static const struct {
        const wchar_t* name;
        wchar_t c;
    } entities[] = {{L"amp", L'&'},  {L"lt", L'<'},    {L"gt", L'>'},
                    {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", L'\u00A0'}};
    std::wstring out;
    for (size_t i = 0; i < markup.size();) {
        if (markup[i] == L'<') {
            const size_t end = markup.find(L'>', i);
            if (end == std::wstring::npos) break;
            i = end + 1;
            continue;
        }
        const size_t semicolon = markup[i] == L'&' ? markup.find(L';', i) : std::wstring::npos;
        if (semicolon != std::wstring::npos && semicolon - i <= 10) {
            const std::wstring name = markup.substr(i + 1, semicolon - i - 1);
            wchar_t c = 0;
            if (name.size() > 1 && name[0] == L'#')
                c = static_cast<wchar_t>(name[1] == L'x' || name[1] == L'X'
                                             ? std::wcstoul(name.c_str() + 2, nullptr, 16)
                                             : std::wcstoul(name.c_str() + 1, nullptr, 10));
            for (const auto& e : entities)
                if (name == e.name) c = e.c;
            if (c) {
                out += c;
                i = semicolon + 1;
                continue;
            }
        }
        out += markup[i++];
    }
    return out;
}

// The registry keys of the system's device connect and disconnect sounds, and the sounds each
// folder sets up so that switching them is visible: silenced, the program appends "_cr".
inline const wchar_t kConnectKey[] = L"AppEvents\\Schemes\\Apps\\.Default\\DeviceConnect\\.Current";
inline const wchar_t kDisconnectKey[] =
    L"AppEvents\\Schemes\\Apps\\.Default\\DeviceDisconnect\\.Current";
inline const wchar_t kConnectSound[] = L"C:\\connect.wav";
inline const wchar_t kDisconnectSound[] = L"C:\\disconnect.wav";

inline std::wstring DefaultValue(HKEY root, const wchar_t* key) {
    wchar_t buffer[512];
    DWORD size = sizeof buffer;
    if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return L"(missing)";
    return buffer;
}

inline void SetDefaultValue(const wchar_t* key, const wchar_t* value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, nullptr, REG_SZ, value,
                    static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// When the key was last written, and its value: unchanged exactly when nobody wrote to it.
inline std::string KeyStamp(const wchar_t* key) {
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return "missing";
    FILETIME written{};
    RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, &written);
    RegCloseKey(h);
    return std::to_string(written.dwLowDateTime) + "/" + std::to_string(written.dwHighDateTime) +
           "/" + WideToUtf8(DefaultValue(HKEY_CURRENT_USER, key));
}

// The state the program last gave the device sounds: "1" on, "0" silenced, "?" anything else.
inline std::string DeviceSounds() {
    const std::wstring connect = DefaultValue(HKEY_CURRENT_USER, kConnectKey);
    const std::wstring disconnect = DefaultValue(HKEY_CURRENT_USER, kDisconnectKey);
    if (connect == kConnectSound && disconnect == kDisconnectSound) return "1";
    if (connect == std::wstring(kConnectSound) + L"_cr" &&
        disconnect == std::wstring(kDisconnectSound) + L"_cr")
        return "0";
    return "?";
}

// The Smart Card Plug and Play policy (0xFFFF: not set); the program switches it off while it runs.
inline DWORD ScPnPPolicy() {
    DWORD value = 0xFFFF;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Policies\\Microsoft\\Windows\\ScPnP",
                     L"EnableScPnP", RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return 0xFFFF;
    return value;
}

// Which of the program's three tray pictures an icon shows (-1: none of them).
inline int TrayPictureIndex(const TrayRecord& r) {
    for (int index = 0; index < 3; ++index) {
        const platform::Bitmap32 want = app::TrayPicture(index);
        if (r.width != want.Width() || r.height != want.Height()) continue;
        bool same = true;
        for (int y = 0; y < r.height && same; ++y) {
            for (int x = 0; x < r.width && same; ++x) {
                const platform::Color32 w = want.Pixel(x, y);
                if (platform::AlphaOf(w) != 255) continue;
                const uint32_t got = r.pixels[static_cast<size_t>(y) * r.width + x];
                const int channels[][2] = {
                    {platform::BlueOf(w), static_cast<int>(got & 0xFF)},
                    {platform::GreenOf(w), static_cast<int>((got >> 8) & 0xFF)},
                    {platform::RedOf(w), static_cast<int>((got >> 16) & 0xFF)}};
                for (const auto& c : channels) same = same && std::abs(c[0] - c[1]) <= 8;
            }
        }
        if (same) return index;
    }
    return -1;
}

// Makes the window the foreground one (another process may hold it for a moment).
inline bool BringToForeground(HWND window) {
    return WaitFor([&] {
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    });
}

// The pointer that the foreground window's thread shows.
inline HCURSOR CursorShown() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// A started process; ended (if still running) and its handle closed when it goes.
struct Process {
    platform::ScopedKernelHandle handle;
    DWORD id = 0;
    DWORD startError = 0;  // CreateProcess's error when it did not start
    Process() = default;
    Process(Process&&) noexcept = default;
    Process& operator=(Process&& other) noexcept {
        Kill();
        handle = std::move(other.handle);
        id = other.id;
        startError = other.startError;
        return *this;
    }
    ~Process() { Kill(); }

    bool Running() const { return handle && WaitForSingleObject(handle.Get(), 0) == WAIT_TIMEOUT; }
    // How it stands, for a failure message: running, its exit code in hex, or why it never ran.
    std::string State() const {
        char said[64];
        DWORD code = 0;
        if (!handle)
            std::snprintf(said, sizeof said, "did not start, error %lu", startError);
        else if (Running())
            std::snprintf(said, sizeof said, "running");
        else if (GetExitCodeProcess(handle.Get(), &code))
            std::snprintf(said, sizeof said, "ended with exit code 0x%08lx", code);
        else
            std::snprintf(said, sizeof said, "ended, exit code unknown");
        return said;
    }
    // Waits for the end; -1 when it did not end in time.
    long ExitCode(int seconds = 30) {
        if (!handle ||
            WaitForSingleObject(handle.Get(), static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(handle.Get(), &code);
        return static_cast<long>(code);
    }
    void Kill() {
        if (Running()) {
            // Ended before the next test starts: a window left behind by a process still dying
            // would be taken by the next start for a running instance to wake.
            TerminateProcess(handle.Get(), 9);
            WaitForSingleObject(handle.Get(), 60000);
        }
        handle.Reset();
    }
};

// Wine's Unix path of a Windows path ("" when Wine cannot say).
inline std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = toUnix ? toUnix(path.c_str()) : nullptr;
    if (!unix) return {};
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Runs a shell command on the Unix side (Wine starts Unix programs as well) and waits for it: its
// exit status, or -1 when it could not start or did not end in time. The command must not contain
// double quotes.
inline int RunUnix(const std::string& command, int seconds = 30) {
    wchar_t temp[MAX_PATH], marker[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    GetTempFileNameW(temp, L"unx", 0, marker);
    DeleteFileW(marker);
    const std::string status = UnixPath(marker);
    std::wstring line =
        L"Z:\\bin\\sh -c \"" + Utf8ToWide(command + "; echo $? > '" + status + "'") + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (status.empty() || !CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                          nullptr, &si, &pi))
        return -1;
    const platform::ScopedKernelHandle process(pi.hProcess), thread(pi.hThread);
    if (!WaitFor([&] { return !ReadFileBytes(marker).empty(); }, seconds)) return -1;
    const int result = std::atoi(ReadFileBytes(marker).c_str());
    DeleteFileW(marker);
    return result;
}

// Under Wine: what each thread of process `id` is doing, as Wine's debugger prints it (its
// "bt all" of every process, cut to that one's threads); "" elsewhere or when it could not say.
// For a program that stopped answering: the frames name the call it waits in.
inline std::string WineBacktrace(DWORD id) {
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return {};
    wchar_t temp[MAX_PATH], out[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    if (!GetTempFileNameW(temp, L"wbt", 0, out)) return {};
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    {
        const platform::ScopedKernelHandle file(
            CreateFileW(out, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = file.Get();
        PROCESS_INFORMATION pi{};
        std::wstring line = L"winedbg.exe --command \"bt all\"";
        if (file && CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &si, &pi)) {
            const platform::ScopedKernelHandle process(pi.hProcess), thread(pi.hThread);
            if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0)
                TerminateProcess(process.Get(), 1);
        }
    }
    const std::string dump = ReadFileBytes(out);
    DeleteFileW(out);
    // Blocks start "Backtracing for thread 0110 in process 010c (...)" and end at a blank line.
    char mark[32];
    std::snprintf(mark, sizeof mark, " in process %04lx ", static_cast<unsigned long>(id));
    std::string own;
    size_t at = 0;
    while ((at = dump.find("Backtracing for thread", at)) != std::string::npos) {
        const size_t eol = dump.find('\n', at);
        size_t end = dump.find("\n\n", at);
        end = end == std::string::npos ? dump.size() : end + 1;
        if (dump.substr(at, eol - at).find(mark) != std::string::npos)
            own += dump.substr(at, end - at);
        at = end;
    }
    return own;
}

inline Process Start(const std::wstring& exe, const std::wstring& args,
                     const std::wstring& directory) {
    // Wine takes the simulated library beside the program instead of its own only when told to:
    // for vuzedo.exe alone, through the prefix's per-program overrides.
    static const bool overridden = [] {
        return RegSetKeyValueW(HKEY_CURRENT_USER,
                               L"Software\\Wine\\AppDefaults\\vuzedo.exe\\DllOverrides",
                               L"winscard", REG_SZ, L"native,builtin",
                               sizeof L"native,builtin") == ERROR_SUCCESS;
    }();
    (void)overridden;
    std::wstring command = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    PROCESS_INFORMATION pi{};
    Process p;
    if (StartTestProcess(exe.c_str(), command, directory.empty() ? nullptr : directory.c_str(), pi,
                         p.startError)) {
        const platform::ScopedKernelHandle thread(pi.hThread);
        p.handle.Reset(pi.hProcess);
        p.id = pi.dwProcessId;
    }
    return p;
}

// A value of the current user's registry for the test's length; the old one comes back after.
class ScopedUserValue {
public:
    ScopedUserValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data,
                    DWORD size)
        : key_(key), name_(name) {
        BYTE old[512];
        DWORD oldSize = sizeof old;
        had_ = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &oldType_, old,
                            &oldSize) == ERROR_SUCCESS;
        if (had_) old_.assign(old, old + oldSize);
        RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, data, size);
    }
    ~ScopedUserValue() {
        if (had_)
            RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, oldType_, old_.data(),
                            static_cast<DWORD>(old_.size()));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, name_);
    }
    ScopedUserValue(const ScopedUserValue&) = delete;
    ScopedUserValue& operator=(const ScopedUserValue&) = delete;

private:
    const wchar_t* key_;
    const wchar_t* name_;
    bool had_ = false;
    DWORD oldType_ = 0;
    std::vector<BYTE> old_;
};

// Undistorted coordinates of other programs' windows, whatever this program's own DPI: a thread
// aware of each monitor's DPI (a function of Windows 10, looked up).
void SeeWindowsAsTheyAre() {
    using Context = HANDLE;
    const auto set = reinterpret_cast<Context(WINAPI*)(Context)>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    if (set) set(reinterpret_cast<Context>(-3));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE
}

// A child's place in its window's client area.
RECT PlaceOf(HWND window, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The program's icon in the notification area (Wine's own tray windows on a bare display).
HWND TrayIcon() {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    return tray ? FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr) : nullptr;
}

// A shown top-level window of a process by its class: "#32768" its popup menu, "#32770" its
// message box.
HWND ShownWindowOf(const wchar_t* cls, DWORD processId) {
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w;
         w = FindWindowExW(nullptr, w, cls, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == processId && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// The top-level windows of a process by class and text, a message box with its texts ("none"
// when it has none); hidden ones too when asked, marked so.
inline std::string WindowsOf(DWORD processId, bool hiddenToo = false) {
    std::string found;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        const bool shown = IsWindowVisible(w);
        if (pid != processId || (!shown && !hiddenToo)) continue;
        wchar_t cls[128] = {};
        GetClassNameW(w, cls, 128);
        found += WideToUtf8(cls) + " '" + WideToUtf8(WindowText(w)) + "'";
        for (HWND c = FindWindowExW(w, nullptr, L"Static", nullptr); c;
             c = FindWindowExW(w, c, L"Static", nullptr))
            found += " '" + WideToUtf8(WindowText(c)) + "'";
        found += shown ? "; " : " (hidden); ";
    }
    return found.empty() ? "none" : found;
}

// Opens the program's tray menu with a right click on its icon; the menu (nullptr: it did not
// open).
inline HWND OpenTrayMenu(DWORD processId) {
    HWND icon = nullptr;
    if (!WaitFor([&] { return (icon = TrayIcon()) != nullptr; })) return nullptr;
    HWND menu = nullptr;
    WaitFor([&] {
        PostMessageW(icon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4));
        PostMessageW(icon, WM_RBUTTONUP, 0, MAKELPARAM(4, 4));
        return WaitFor([&] { return (menu = ShownWindowOf(L"#32768", processId)) != nullptr; }, 3);
    });
    return menu;
}

// What the screen shows in a rectangle (empty when it cannot be read).
inline platform::Bitmap32 ScreenPicture(const RECT& r) {
    platform::Bitmap32 shot(r.right - r.left, r.bottom - r.top);
    const platform::ScopedGetDC screen(nullptr);
    if (shot.Empty() || !shot.CopyFrom(screen.Get(), r.left, r.top)) return {};
    return shot;
}

struct ControlSearch {
    int id;
    HWND found;
};

inline BOOL CALLBACK MatchControlId(HWND child, LPARAM data) {
    auto* s = reinterpret_cast<ControlSearch*>(data);
    if (GetDlgCtrlID(child) != s->id) return TRUE;
    s->found = child;
    return FALSE;
}

// A control of a window by its id, at any depth (the main window's controls sit on its panels).
inline HWND ControlById(HWND window, int id) {
    ControlSearch search{id, nullptr};
    EnumChildWindows(window, &MatchControlId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND FindTopWindow(const wchar_t* cls, const std::wstring& title, DWORD processId = 0) {
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w;
         w = FindWindowExW(nullptr, w, cls, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (processId && pid != processId) continue;
        if (title.empty() || WindowText(w) == title) return w;
    }
    return nullptr;
}

inline const std::wstring& ProgramTitle() {
    static const std::wstring title = L"Dedovo zadav ver.: 2013.1.10";
    return title;
}

// Control ids of the main window (as the program gives them).
enum ControlId : int {
    idVyberCtecku = 101,
    idObnovSeznamKaret,
    idWindows,
    idUpozorneni,
    idDisableSystemSounds,
    idCRLF,
    idBallon,
    idFormat,
    idLogo,
    idVuzedo,
    idHelp,
    idChipID,
    idBevel1,
    idBevel2,
    idPanelVyberCtecky,
    idPanelZvuk,
    idImgAutostart,
    idImgSound,
    idImgCRLF,
    idImgBaloon,
    idImgFormat,
};

inline std::wstring RunKeyValue() {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                     L"Dedovo zadav Mifare", RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

inline void DeleteRunKeyValue() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                       L"Dedovo zadav Mifare");
}

// Which program a folder runs: the released one, or its test build that also notes its sounds.
enum class Build { Release, Probe };
// Which simulated library: one that can wait for reader events, or one without those entry points.
enum class Library { Waits, PollOnly };

// A fresh folder of the prefix's temp folder (not named by the process id: Wine hands out the
// same small ids again within one prefix). The path ends in a separator ("" when none could be
// made).
inline std::wstring FreshTempFolder(const std::string& prefix) {
    const std::filesystem::path dir = MakeFreshTempFolder(prefix);
    return dir.empty() ? std::wstring() : dir.wstring() + L"\\";
}

// A folder with vuzedo.exe, the simulated library and the resource folder, removed at the end
// with everything the program and the test wrote there.
class ProgramFolder {
public:
    explicit ProgramFolder(Build build = Build::Release, Library library = Library::Waits)
        : dir_(FreshTempFolder("vuzedo-test")), owned_(true) {
        EXPECT_TRUE(
            CopyFileW(FromBuild(build == Build::Probe ? VUZEDO_PROBE_EXE : VUZEDO_EXE).c_str(),
                      (dir_ + L"vuzedo.exe").c_str(), FALSE))
            << "the program was not copied to " << WideToUtf8(dir_) << ": error " << GetLastError();
        CopyResources();
        Prepare(library);
    }
    // A folder where the program already is (an installed copy, say): only the simulated library
    // and its script are added. `dir` ends in a separator.
    explicit ProgramFolder(const std::wstring& dir) : dir_(dir) { Prepare(); }
    ~ProgramFolder() {
        // What runs from the folder holds its files open: end it first.
        program_.Kill();
        target_.Kill();
        if (libraryDir_ != dir_) {
            SetEnvironmentVariableW(L"VUZEDO_SIMSCARD_DIR", nullptr);
            RemoveAll(libraryDir_);
        }
        if (owned_) RemoveAll(dir_);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    const std::wstring& Dir() const { return dir_; }
    std::wstring Path(const std::wstring& name) const { return dir_ + name; }

    // Replaces the simulated library's script at once.
    void Script(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        WriteFileBytes(libraryDir_ + L"simscard.tmp", text);
        // The library has the script open now and then (a status-change wait looks at it every
        // 20 ms); a file that is open cannot be replaced, so the replacement is tried again.
        EXPECT_TRUE(WaitFor([&] {
            return MoveFileExW((libraryDir_ + L"simscard.tmp").c_str(),
                               (libraryDir_ + L"simscard.txt").c_str(),
                               MOVEFILE_REPLACE_EXISTING) != FALSE;
        })) << "the script could not be replaced";
    }
    // The simulated library's script and log in a folder of their own (for a program folder that
    // cannot be written), for the programs this test process starts from now on.
    void KeepLibraryFilesApart() {
        libraryDir_ = FreshTempFolder("vuzedo-test-library");
        SetEnvironmentVariableW(L"VUZEDO_SIMSCARD_DIR", libraryDir_.c_str());
        Script({});
    }
    void Settings(const std::string& ini) { WriteFileBytes(dir_ + L"nastaveni.ini", ini); }
    // The test build's card timer in milliseconds instead of a second (read at its start).
    void CardTimer(int ms) {
        WriteFileBytes(dir_ + L"vuzedo_probe.ini",
                       "[probe]\r\nCardTimer=" + std::to_string(ms) + "\r\n");
    }
    void AddSound() {
        CreateDirectoryW((dir_ + L"sound").c_str(), nullptr);
        CopyFileW(FromBuild(SOUND_FILE).c_str(), (dir_ + L"sound\\karta.wav").c_str(), FALSE);
    }

    Process& Launch(const std::wstring& args = L"") {
        program_ = Start(dir_ + L"vuzedo.exe", args, dir_);
        if (!program_.handle) ADD_FAILURE() << Describe();
        return program_;
    }
    Process& Program() { return program_; }

    // What became of the program, for a bound that ran out: running or its exit code, and the
    // top-level windows it has (a message box instead of the window, a window of another title).
    std::string Describe() {
        if (!program_.handle) return program_.State() + "; folder: " + FolderListing();
        std::string said = program_.State();
        said += "; windows: " + WindowsOf(program_.id, true);
        // Another process's main window makes a start wake that one and end.
        const HWND other = FindTopWindow(L"TfrmHlavni", ProgramTitle());
        DWORD otherId = 0;
        if (other) GetWindowThreadProcessId(other, &otherId);
        if (other && otherId != program_.id)
            said += "; a main window of process " + std::to_string(otherId);
        said += "; error log: " + ReadFileBytes(dir_ + L"error_log.txt");
        if (program_.Running())
            said += "; its threads (tools/wine/symbolize names the program's frames):\n" +
                    WineBacktrace(program_.id);
        return said;
    }
    // The running instance's main window once it has its full title.
    // The bound is generous: the window appears only after the smart-card service check of the
    // reader object, which a loaded machine may take long for.
    HWND MainWindow(int seconds = 60) {
        HWND found = nullptr;
        if (!WaitFor(
                [&] { return (found = FindTopWindow(L"TfrmHlavni", ProgramTitle(), program_.id)); },
                seconds))
            std::printf("no main window within %d s: %s\n", seconds, Describe().c_str());
        return found;
    }
    std::wstring ControlText(int id) { return WindowText(Control(id)); }
    // A control of the main window by its id.
    HWND Control(int id) { return ControlById(MainWindow(), id); }
    // The system control inside a stand-in control's host (n: its place among the children).
    HWND Inner(int id, int n = 0) {
        HWND c = GetWindow(Control(id), GW_CHILD);
        for (int i = 0; c && i < n; ++i) c = GetWindow(c, GW_HWNDNEXT);
        return c;
    }
    // The status line's window text is its caption, markup included.
    std::wstring StatusMarkup() { return ControlText(idChipID); }
    // The status line as shown.
    std::wstring Status() { return PlainText(StatusMarkup()); }
    ::testing::AssertionResult WaitStatus(const std::wstring& text, int seconds = 30) {
        if (WaitFor([&] { return Status() == text; }, seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "status line \"" << WideToUtf8(Status()) << "\", wanted \"" << WideToUtf8(text)
               << "\"; error log: " << ReadFileBytes(dir_ + L"error_log.txt")
               << "; the library's last calls:\n"
               << LastLines(ReadFileBytes(libraryDir_ + L"simscard.log"), 40);
    }

    // The keys synthesised since the folder was made, as the text they type.
    std::wstring KeysTyped() const { return Observer::Get().Keys().substr(keysSeen_); }
    // The program's notify calls to the notification area.
    std::vector<TrayRecord> Tray() const { return Observer::Get().Records(program_.id); }
    bool TrayIconAdded() const {
        for (const auto& r : Tray())
            if (r.message == NIM_ADD) return true;
        return false;
    }
    // The picture of the last icon handed over (-2: none yet).
    int TrayPicture() const {
        int picture = -2;
        for (const auto& r : Tray())
            if (r.flags & NIF_ICON) picture = TrayPictureIndex(r);
        return picture;
    }
    // The last hint handed over ("(none)" when none yet).
    std::wstring TrayHint() const {
        std::wstring hint = L"(none)";
        for (const auto& r : Tray())
            if (r.flags & NIF_TIP) hint = r.tip;
        return hint;
    }
    int Balloons(const std::wstring& text) const {
        int count = 0;
        for (const auto& r : Tray())
            if ((r.flags & NIF_INFO) && r.info == text) ++count;
        return count;
    }
    // What the test build noted of its sounds: "beep" or "sound <file>", a line each.
    // What the probe build noted, a line each: the sounds it played and how the update check
    // ended ("update ...").
    std::string ProbeNotes() { return ReadFileBytes(dir_ + L"vuzedo_probe.txt"); }
    // The sounds alone.
    std::string Sounds() {
        std::string sounds;
        const std::string notes = ProbeNotes();
        size_t start = 0;
        while (start < notes.size()) {
            size_t end = notes.find('\n', start);
            end = end == std::string::npos ? notes.size() : end + 1;
            if (notes.compare(start, 7, "update ") != 0) sounds += notes.substr(start, end - start);
            start = end;
        }
        return sounds;
    }

    // The resource folder as released; tests that start without it or with odd files change it.
    // (A build whose resource folder is an absolute path has none beside the program.)
    static bool HasResourceFolder() { return VUZEDO_RESOURCE_FOLDER[0] != 0; }
    std::wstring ResourcePath(const std::wstring& name = L"") const {
        return dir_ + Utf8ToWide(VUZEDO_RESOURCE_FOLDER) + L"\\" + name;
    }
    void RemoveResources() { RemoveAll(ResourcePath()); }
    int CardCalls(const std::string& call) {
        return CountLines(ReadFileBytes(libraryDir_ + L"simscard.log"), call);
    }
    // Waits until the program has read the card n more times (one read a tick while it lies there).
    bool WaitReads(int n, int seconds = 30) {
        const int base = CardCalls("SCardTransmit");
        return WaitFor([&] { return CardCalls("SCardTransmit") >= base + n; }, seconds);
    }
    // Waits until n more polls have reached the reader (a connect at least once a tick).
    bool WaitPolls(int n, int seconds = 30) {
        const int base = CardCalls("SCardConnectW");
        return WaitFor([&] { return CardCalls("SCardConnectW") >= base + n; }, seconds);
    }

    // A window of its own that takes the foreground and collects what is typed.
    HWND OpenTarget(const std::wstring& title = L"Cíl psaní", const std::wstring& extra = L"") {
        target_ = Start(FromBuild(TYPETARGET_EXE), L"\"" + title + L"\"" + extra, dir_);
        HWND w = nullptr;
        if (!WaitFor([&] { return (w = FindTopWindow(L"VuzedoTypeTarget", title, target_.id)); }))
            std::printf("no typing target's window: %s\n", target_.State().c_str());
        if (w) {
            WaitFor([&] {
                SetForegroundWindow(w);
                return GetForegroundWindow() == w;
            });
        }
        return w;
    }
    std::wstring Typed(HWND target) {
        return WindowText(FindWindowExW(target, nullptr, L"Edit", nullptr));
    }

    // Close request twice (hide, then end), the way a user leaves through the tray menu.
    bool Exit() {
        HWND w = MainWindow(5);
        if (!w) return false;
        PostMessageW(w, WM_CLOSE, 0, 0);
        if (!WaitFor([&] { return !IsWindowVisible(w); })) return false;
        PostMessageW(w, WM_CLOSE, 0, 0);
        return program_.ExitCode(30) == 0;
    }

private:
    // The folder's file names, for a program that did not start.
    std::string FolderListing() const {
        std::string names = "\"" + WideToUtf8(dir_) + "\":";
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
            names += " " + e.path().filename().string();
        return ec ? names + " (cannot be listed: " + ec.message() + ")" : names;
    }

    void Prepare(Library library = Library::Waits) {
        libraryDir_ = dir_;
        CopyFileW(FromBuild(library == Library::Waits ? SIMSCARD_DLL : SIMSCARD_NOWAIT_DLL).c_str(),
                  (dir_ + L"Winscard.dll").c_str(), FALSE);
        Script({});
        SetDefaultValue(kConnectKey, kConnectSound);
        SetDefaultValue(kDisconnectKey, kDisconnectSound);
        keysSeen_ = Observer::Get().Keys().size();
        EXPECT_TRUE(Observer::Get().Watching()) << "the tray spy or the key hook is not in place";
    }

    void CopyResources() {
        if (!HasResourceFolder()) return;
        const std::wstring from = FromBuild(VUZEDO_RESOURCES_BUILT) + L"\\";
        CreateDirectoryW(ResourcePath().c_str(), nullptr);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((from + L"*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                CopyFileW((from + fd.cFileName).c_str(), ResourcePath(fd.cFileName).c_str(), FALSE);
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }

    static void RemoveAll(const std::wstring& dir) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::wstring dir_;
    bool owned_ = false;       // made here, so removed here (not an installed copy's folder)
    std::wstring libraryDir_;  // where the simulated library's script and log are
    size_t keysSeen_ = 0;
    Process program_;
    Process target_;
};

inline std::string SettingsIni(const std::string& reader, int format, bool crlf,
                               bool balloon = true, bool sound = true, bool system = true) {
    return "[nast]\r\nbaloon=" + std::string(balloon ? "1" : "0") +
           "\r\nzvuk=" + (sound ? "1" : "0") + "\r\nsystem=" + (system ? "1" : "0") +
           "\r\ncrlf=" + (crlf ? "1" : "0") + "\r\ninf=1\r\nvuzedo=" + reader +
           "\r\nformat=" + std::to_string(format) + "\r\n";
}

}  // namespace harness

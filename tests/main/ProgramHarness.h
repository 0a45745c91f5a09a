#pragma once
// Runs vuzedo.exe from a folder of its own, beside the simulated reader library, and looks at it
// from outside: its windows and their texts, the simulated library's call log, the program's
// feedback trace, the settings file, the registry, and a separate window that receives the typed
// numbers. Everything waits for a condition with a generous bound instead of sleeping.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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

// A marked-up text as it reads without its tags.
inline std::wstring WithoutTags(const std::wstring& markup) {
    std::wstring text;
    bool inTag = false;
    for (wchar_t c : markup) {
        if (c == L'<') inTag = true;
        if (!inTag) text += c;
        if (c == L'>') inTag = false;
    }
    return text;
}

inline std::string ReadFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(file);
    return ok;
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

struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept : handle(other.handle), id(other.id) {
        other.handle = nullptr;
    }
    Process& operator=(Process&& other) noexcept {
        std::swap(handle, other.handle);
        std::swap(id, other.id);
        return *this;
    }
    ~Process() { Kill(); }

    bool Running() const { return handle && WaitForSingleObject(handle, 0) == WAIT_TIMEOUT; }
    // Waits for the end; -1 when it did not end in time.
    long ExitCode(int seconds = 30) {
        if (!handle ||
            WaitForSingleObject(handle, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(handle, &code);
        return static_cast<long>(code);
    }
    void Kill() {
        if (!handle) return;
        if (Running()) {
            TerminateProcess(handle, 9);
            WaitForSingleObject(handle, 10000);
        }
        CloseHandle(handle);
        handle = nullptr;
    }
};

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
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Process p;
    if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       directory.empty() ? nullptr : directory.c_str(), &si, &pi)) {
        CloseHandle(pi.hThread);
        p.handle = pi.hProcess;
        p.id = pi.dwProcessId;
    }
    return p;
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
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, L"Dedovo zadav Mifare");
        RegCloseKey(key);
    }
}

// A folder with vuzedo.exe and the simulated library, removed at the end.
class ProgramFolder {
public:
    ProgramFolder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static int serial = 0;
        dir_ = std::wstring(temp) + L"vuzedo-test-" + std::to_wstring(GetCurrentProcessId()) +
               L"-" + std::to_wstring(++serial) + L"\\";
        CreateDirectoryW(dir_.c_str(), nullptr);
        CopyFileW(FromBuild(VUZEDO_EXE).c_str(), (dir_ + L"vuzedo.exe").c_str(), FALSE);
        CopyFileW(FromBuild(SIMSCARD_DLL).c_str(), (dir_ + L"Winscard.dll").c_str(), FALSE);
        WriteFileBytes(dir_ + L"vuzedo_trace.txt", "");
        Script({});
    }
    ~ProgramFolder() {
        program_.Kill();
        target_.Kill();
        RemoveAll(dir_);
    }

    const std::wstring& Dir() const { return dir_; }
    std::wstring Path(const std::wstring& name) const { return dir_ + name; }

    // Replaces the simulated library's script at once.
    void Script(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        WriteFileBytes(dir_ + L"simscard.tmp", text);
        MoveFileExW((dir_ + L"simscard.tmp").c_str(), (dir_ + L"simscard.txt").c_str(),
                    MOVEFILE_REPLACE_EXISTING);
    }
    void Settings(const std::string& ini) { WriteFileBytes(dir_ + L"nastaveni.ini", ini); }
    void AddSound() {
        CreateDirectoryW((dir_ + L"sound").c_str(), nullptr);
        CopyFileW(FromBuild(SOUND_FILE).c_str(), (dir_ + L"sound\\karta.wav").c_str(), FALSE);
    }

    Process& Launch(const std::wstring& args = L"") {
        program_ = Start(dir_ + L"vuzedo.exe", args, dir_);
        return program_;
    }
    Process& Program() { return program_; }

    // The running instance's main window once it has its full title.
    HWND MainWindow(int seconds = 30) {
        HWND found = nullptr;
        WaitFor([&] { return (found = FindTopWindow(L"TfrmHlavni", ProgramTitle(), program_.id)); },
                seconds);
        return found;
    }
    std::wstring ControlText(int id) { return WindowText(GetDlgItem(MainWindow(), id)); }
    // The system control inside a stand-in control's host (n: its place among the children).
    HWND Inner(int id, int n = 0) {
        HWND c = GetWindow(GetDlgItem(MainWindow(), id), GW_CHILD);
        for (int i = 0; c && i < n; ++i) c = GetWindow(c, GW_HWNDNEXT);
        return c;
    }
    // The status line's window text is its caption, markup included.
    std::wstring StatusMarkup() { return ControlText(idChipID); }
    std::wstring Status() { return WithoutTags(StatusMarkup()); }
    ::testing::AssertionResult WaitStatus(const std::wstring& text, int seconds = 30) {
        if (WaitFor([&] { return Status() == text; }, seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "status line \"" << WideToUtf8(Status()) << "\", wanted \"" << WideToUtf8(text)
               << "\"; error log: " << ReadFileBytes(dir_ + L"error_log.txt");
    }

    std::string Trace() { return ReadFileBytes(dir_ + L"vuzedo_trace.txt"); }
    int TraceCount(const std::string& line) { return CountLines(Trace(), line); }
    int CardCalls(const std::string& call) {
        return CountLines(ReadFileBytes(dir_ + L"simscard.log"), call);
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
        WaitFor([&] { return (w = FindTopWindow(L"VuzedoTypeTarget", title, target_.id)); });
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
    static void RemoveAll(const std::wstring& dir) {
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"*").c_str(), &fd);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = fd.cFileName;
                if (name == L"." || name == L"..") continue;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveAll(dir + name + L"\\");
                else
                    DeleteFileW((dir + name).c_str());
            } while (FindNextFileW(find, &fd));
            FindClose(find);
        }
        RemoveDirectoryW(dir.c_str());
    }

    std::wstring dir_;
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

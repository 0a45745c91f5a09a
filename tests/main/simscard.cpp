// A simulated PC/SC library for demos and the program's black-box tests. Built as a DLL and put
// beside vuzedo.exe under the name Winscard.dll (Wine needs WINEDLLOVERRIDES="winscard=n,b" to
// prefer it to its own stub). It never ships with the program.
//
// The script is the text file "simscard.txt" beside the DLL, read again at every call, so a test
// or the demo changes the readers and cards while the program runs. One setting per line:
//   reader=<name>              an attached reader (repeatable, listed in file order)
//   card=<reader>|<uid hex>    a card lies on that reader (its UID as hexadecimal bytes)
//   sw=<4 hex digits>          status word of GET DATA answers (default 9000)
//   flaky=1                    the card leaves after every probe: the connect that follows a
//                              successful status call finds the card removed
//   noservice=1                the resource manager is not running
// Writers replace the file atomically (write another file, then rename it over this one).
//
// Every connect, status and transmit call is appended to "simscard.log" beside the DLL (one name a
// line), so a test can count polls instead of sleeping; so is every status-change wait, and its
// end when it reports a change ("SCardGetStatusChangeW changed").
//
// Status-change waits (SCardGetStatusChangeW, ended early by SCardCancel) look at the script every
// 20 ms and report as Windows does: a reader that is not attached as unknown, an attached one as
// empty or present (and in use while a connection to it is open), the readers-changed
// notification with the number of readers in the high 16 bits. A cancel reaches only a wait under
// way. The build without these two exports (simscard_nowait.def) is a library that cannot wait.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ScopedWin.h"

namespace {

using Status = LONG;
constexpr Status kSuccess = 0;
constexpr Status kInvalidHandle = static_cast<Status>(0x80100003);
constexpr Status kInvalidParameter = static_cast<Status>(0x80100004);
constexpr Status kUnknownReader = static_cast<Status>(0x80100009);
constexpr Status kInsufficientBuffer = static_cast<Status>(0x80100008);
constexpr Status kNoService = static_cast<Status>(0x8010001D);
constexpr Status kServiceStopped = static_cast<Status>(0x8010001E);
constexpr Status kCancelled = static_cast<Status>(0x80100002);
constexpr Status kTimeout = static_cast<Status>(0x8010000A);
constexpr Status kNoReaders = static_cast<Status>(0x8010002E);
constexpr Status kRemovedCard = static_cast<Status>(0x80100069);
constexpr DWORD kAutoAllocate = 0xFFFFFFFF;
constexpr DWORD kSpecific = 6;
constexpr DWORD kProtocolT1 = 2;
constexpr DWORD kStateChanged = 0x0002, kStateUnknown = 0x0004, kStateIgnore = 0x0001,
                kStateEmpty = 0x0010, kStatePresent = 0x0020, kStateInUse = 0x0100;
constexpr wchar_t kPnPNotification[] = L"\\\\?PnP?\\Notification";

// SCARD_READERSTATEW, declared here as the other records.
struct ReaderStateW {
    LPCWSTR szReader;
    void* pvUserData;
    DWORD dwCurrentState;
    DWORD dwEventState;
    DWORD cbAtr;
    BYTE rgbAtr[36];
};

struct Script {
    std::vector<std::wstring> readers;
    std::map<std::wstring, std::vector<uint8_t>> cards;  // by reader name
    uint16_t sw = 0x9000;
    bool flaky = false;
    bool noService = false;
};

struct Connection {
    ULONG_PTR context = 0;  // released with it
    std::wstring reader;
    std::vector<uint8_t> uid;
    uint16_t sw = 0x9000;
};

// A context's cancel event, set by SCardCancel only while the context waits.
struct Context {
    platform::ScopedKernelHandle cancel{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    bool waiting = false;
};

std::mutex g_lock;
HMODULE g_module = nullptr;
ULONG_PTR g_nextHandle = 0x1000;
std::map<ULONG_PTR, Connection> g_connections;
std::map<ULONG_PTR, Context> g_contexts;
bool g_probed = false;  // a status call succeeded since the last connect (for flaky=1)

std::wstring Beside(const wchar_t* name) {
    // A test whose program folder cannot be written keeps the script and the log elsewhere.
    wchar_t elsewhere[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(L"VUZEDO_SIMSCARD_DIR", elsewhere, MAX_PATH * 2);
    if (length > 0 && length < MAX_PATH * 2) return std::wstring(elsewhere, length) + name;
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH * 2);
    std::wstring dir(path, n);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    return dir + name;
}

std::wstring FromUtf8(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::vector<uint8_t> ParseHex(const std::wstring& text) {
    std::vector<uint8_t> bytes;
    int high = -1;
    for (wchar_t c : text) {
        int v;
        if (c >= L'0' && c <= L'9')
            v = c - L'0';
        else if (c >= L'a' && c <= L'f')
            v = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            v = c - L'A' + 10;
        else
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

Script ReadScript() {
    Script script;
    const platform::ScopedFile file(
        CreateFileW(Beside(L"simscard.txt").c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return script;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);

    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::wstring line = FromUtf8(bytes.substr(start, end - start));
        start = end + 1;
        while (!line.empty() && (line.back() == L'\r' || line.back() == L' ')) line.pop_back();
        const size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) continue;
        const std::wstring key = line.substr(0, eq);
        const std::wstring value = line.substr(eq + 1);
        if (key == L"reader") {
            script.readers.push_back(value);
        } else if (key == L"card") {
            const size_t bar = value.rfind(L'|');
            if (bar != std::wstring::npos)
                script.cards[value.substr(0, bar)] = ParseHex(value.substr(bar + 1));
        } else if (key == L"sw") {
            const std::vector<uint8_t> sw = ParseHex(value);
            if (sw.size() == 2) script.sw = static_cast<uint16_t>(sw[0] << 8 | sw[1]);
        } else if (key == L"flaky") {
            script.flaky = value == L"1";
        } else if (key == L"noservice") {
            script.noService = value == L"1";
        }
    }
    return script;
}

void Log(const char* call) {
    const platform::ScopedFile file(
        CreateFileW(Beside(L"simscard.log").c_str(), FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    std::string line = std::string(call) + "\r\n";
    DWORD written = 0;
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool IsAttached(const Script& script, const std::wstring& reader) {
    for (const auto& r : script.readers)
        if (r == reader) return true;
    return false;
}

// Copies bytes into a caller's buffer, or into one we allocate when the caller asks us to.
Status GiveBytes(const void* data, DWORD size, void* out, DWORD* length) {
    if (!length) return out ? kInvalidParameter : kSuccess;
    if (*length == kAutoAllocate) {
        if (!out) return kInvalidParameter;
        void* block = HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
        if (!block) return static_cast<Status>(0x80100006);  // SCARD_E_NO_MEMORY
        std::memcpy(block, data, size);
        *static_cast<void**>(out) = block;
        *length = size;
        return kSuccess;
    }
    if (!out) {
        *length = size;
        return kSuccess;
    }
    if (*length < size) {
        *length = size;
        return kInsufficientBuffer;
    }
    std::memcpy(out, data, size);
    *length = size;
    return kSuccess;
}

bool InUse(const std::wstring& reader) {
    for (const auto& [handle, connection] : g_connections)
        if (connection.reader == reader) return true;
    return false;
}

// The reader's state now, as a status-change wait reports it.
DWORD StateOf(const Script& script, const std::wstring& reader) {
    if (reader == kPnPNotification) return static_cast<DWORD>(script.readers.size()) << 16;
    if (!IsAttached(script, reader)) return kStateUnknown | kStateIgnore;
    const DWORD card = script.cards.count(reader) ? kStatePresent : kStateEmpty;
    return card | (InUse(reader) ? kStateInUse : 0);
}

// Fills the event states; true when one differs from what the caller knows.
bool Compare(const Script& script, ReaderStateW* states, DWORD count) {
    bool changed = false;
    for (DWORD i = 0; i < count; ++i) {
        if (!states[i].szReader) continue;
        const DWORD now = StateOf(script, states[i].szReader);
        const DWORD known = states[i].dwCurrentState & ~kStateChanged;
        states[i].dwEventState = now;
        if (now != known) {
            states[i].dwEventState |= kStateChanged;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

LONG WINAPI SCardEstablishContext(DWORD, LPCVOID, LPCVOID, ULONG_PTR* context) {
    if (!context) return kInvalidParameter;
    std::lock_guard<std::mutex> guard(g_lock);
    if (ReadScript().noService) return kNoService;
    *context = g_nextHandle++;
    g_contexts[*context];
    return kSuccess;
}

LONG WINAPI SCardReleaseContext(ULONG_PTR context) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_contexts.erase(context);
    std::erase_if(g_connections, [&](const auto& c) { return c.second.context == context; });
    return kSuccess;
}

LONG WINAPI SCardCancel(ULONG_PTR context) {
    std::lock_guard<std::mutex> guard(g_lock);
    const auto it = g_contexts.find(context);
    if (it == g_contexts.end()) return kInvalidHandle;
    if (it->second.waiting) SetEvent(it->second.cancel.Get());
    return kSuccess;
}

LONG WINAPI SCardGetStatusChangeW(ULONG_PTR context, DWORD timeout, ReaderStateW* states,
                                  DWORD count) {
    if (!states && count > 0) return kInvalidParameter;
    HANDLE cancel = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        const auto it = g_contexts.find(context);
        if (it == g_contexts.end()) return kInvalidHandle;
        it->second.waiting = true;
        cancel = it->second.cancel.Get();
        ResetEvent(cancel);
        Log("SCardGetStatusChangeW");
    }
    const ULONGLONG start = GetTickCount64();
    Status status = kSuccess;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(g_lock);
            const Script script = ReadScript();
            if (script.noService) {
                status = kServiceStopped;
                break;
            }
            if (Compare(script, states, count)) {
                Log("SCardGetStatusChangeW changed");
                break;
            }
        }
        const ULONGLONG waited = GetTickCount64() - start;
        if (timeout != INFINITE && waited >= timeout) {
            status = kTimeout;
            break;
        }
        const DWORD pause = timeout == INFINITE
                                ? 20
                                : static_cast<DWORD>(std::min<ULONGLONG>(20, timeout - waited));
        if (WaitForSingleObject(cancel, pause) == WAIT_OBJECT_0) {
            status = kCancelled;
            break;
        }
    }
    std::lock_guard<std::mutex> guard(g_lock);
    const auto it = g_contexts.find(context);
    if (it != g_contexts.end()) it->second.waiting = false;
    return status;
}

LONG WINAPI SCardFreeMemory(ULONG_PTR, LPCVOID memory) {
    if (memory) HeapFree(GetProcessHeap(), 0, const_cast<void*>(memory));
    return kSuccess;
}

LONG WINAPI SCardListReadersW(ULONG_PTR, LPCWSTR, LPWSTR readers, DWORD* length) {
    std::lock_guard<std::mutex> guard(g_lock);
    const Script script = ReadScript();
    if (script.noService) return kNoService;
    if (script.readers.empty()) return kNoReaders;
    std::wstring multi;
    for (const auto& r : script.readers) multi += r + L'\0';
    multi += L'\0';
    DWORD chars = length ? *length : 0;
    DWORD bytes = chars == kAutoAllocate ? kAutoAllocate : chars * sizeof(wchar_t);
    const Status status =
        GiveBytes(multi.data(), static_cast<DWORD>(multi.size() * sizeof(wchar_t)), readers,
                  length ? &bytes : nullptr);
    if (length) *length = bytes / sizeof(wchar_t);
    return status;
}

LONG WINAPI SCardConnectW(ULONG_PTR context, LPCWSTR reader, DWORD, DWORD, ULONG_PTR* card,
                          DWORD* protocol) {
    if (!reader || !card) return kInvalidParameter;
    std::lock_guard<std::mutex> guard(g_lock);
    const Script script = ReadScript();
    Log("SCardConnectW");
    if (script.noService) return kNoService;
    if (!IsAttached(script, reader)) return kUnknownReader;
    const auto it = script.cards.find(reader);
    const bool lifted = script.flaky && g_probed;
    g_probed = false;
    if (it == script.cards.end() || lifted) return kRemovedCard;
    *card = g_nextHandle++;
    g_connections[*card] = Connection{context, reader, it->second, script.sw};
    if (protocol) *protocol = kProtocolT1;
    return kSuccess;
}

LONG WINAPI SCardDisconnect(ULONG_PTR card, DWORD) {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_connections.erase(card) ? kSuccess : kInvalidHandle;
}

LONG WINAPI SCardStatusW(ULONG_PTR card, LPWSTR readerName, DWORD* readerLength, DWORD* state,
                         DWORD* protocol, LPBYTE atr, DWORD* atrLength) {
    std::lock_guard<std::mutex> guard(g_lock);
    const auto it = g_connections.find(card);
    if (it == g_connections.end()) return kInvalidHandle;
    Log("SCardStatusW");
    if (state) *state = kSpecific;
    if (protocol) *protocol = kProtocolT1;
    const std::wstring name = it->second.reader + L'\0' + L'\0';
    if (readerLength) {
        DWORD chars = *readerLength;
        DWORD bytes = chars == kAutoAllocate ? kAutoAllocate : chars * sizeof(wchar_t);
        const Status status = GiveBytes(
            name.data(), static_cast<DWORD>(name.size() * sizeof(wchar_t)), readerName, &bytes);
        *readerLength = bytes / sizeof(wchar_t);
        if (status != kSuccess) return status;
    }
    static const uint8_t kAtr[] = {0x3B, 0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00,
                                   0x03, 0x06, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x6A};
    if (atrLength) {
        const Status status = GiveBytes(kAtr, sizeof kAtr, atr, atrLength);
        if (status != kSuccess) return status;
    }
    g_probed = true;
    return kSuccess;
}

LONG WINAPI SCardTransmit(ULONG_PTR card, const void*, const BYTE* send, DWORD sendLength, void*,
                          BYTE* receive, DWORD* receiveLength) {
    if (!send || !receive || !receiveLength) return kInvalidParameter;
    std::lock_guard<std::mutex> guard(g_lock);
    const auto it = g_connections.find(card);
    if (it == g_connections.end()) return kInvalidHandle;
    Log("SCardTransmit");
    static const uint8_t kGetUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
    std::vector<uint8_t> answer;
    if (sendLength == sizeof kGetUid && std::memcmp(send, kGetUid, sizeof kGetUid) == 0) {
        answer = it->second.uid;
        answer.push_back(static_cast<uint8_t>(it->second.sw >> 8));
        answer.push_back(static_cast<uint8_t>(it->second.sw & 0xFF));
    } else {
        answer = {0x6D, 0x00};  // instruction not supported
    }
    if (*receiveLength < answer.size()) return kInsufficientBuffer;
    std::memcpy(receive, answer.data(), answer.size());
    *receiveLength = static_cast<DWORD>(answer.size());
    return kSuccess;
}

}  // extern "C"

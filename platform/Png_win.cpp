/*
 * Moves whole PNG images between disk and memory through Win32 file handles. Loading gathers all
 * bytes before DecodePng sees them; saving runs EncodePng before the file is touched. Both hold
 * their handle in a File, so it is closed even when FailIo throws.
 */
#include <windows.h>

#include <algorithm>

#include "platform/Png.h"

namespace platform {

namespace {

class File {
public:
    explicit File(HANDLE h) : h_(h) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    HANDLE Get() const { return h_; }
    // Gives up ownership, so the destructor will not close the handle a second time.
    HANDLE Release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }

private:
    HANDLE h_;
};

// The caller reads GetLastError as an argument, before building the text or closing a File could
// change it.
[[noreturn]] void FailIo(const char16_t* what, const std::u16string& path, DWORD error) {
    throw EInOutError(std::u16string(what) + path, error);
}

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

Bitmap32 LoadPngFile(const std::u16string& path) {
    // Shared reading: another program may have the sheet open at the same time.
    File f(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (f.Get() == INVALID_HANDLE_VALUE) FailIo(u"Soubor nelze otevřít: ", path, GetLastError());
    std::vector<uint8_t> data;
    uint8_t buf[1 << 16];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(f.Get(), buf, sizeof buf, &n, nullptr))
            FailIo(u"Soubor nelze přečíst: ", path, GetLastError());
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    return DecodePng(data);
}

void SavePngFile(const std::u16string& path, const Bitmap32& bitmap) {
    // Encoding comes first because CREATE_ALWAYS empties an existing file; if encoding throws, the
    // old contents survive.
    const std::vector<uint8_t> data = EncodePng(bitmap);
    File f(CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
    if (f.Get() == INVALID_HANDLE_VALUE) FailIo(u"Soubor nelze vytvořit: ", path, GetLastError());
    size_t done = 0;
    while (done < data.size()) {
        // At most 1 MiB per call: 2.5 MiB goes out as 1, 1 and 0.5 when each write is complete.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(f.Get(), data.data() + done, chunk, &n, nullptr) || n == 0)
            FailIo(u"Soubor nelze zapsat: ", path, GetLastError());
        done += n;
    }
    // Closed by hand because the destructor would ignore a failed close.
    if (!CloseHandle(f.Release())) FailIo(u"Soubor nelze zapsat: ", path, GetLastError());
}

}  // namespace platform

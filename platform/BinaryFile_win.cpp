#include <windows.h>

#include <algorithm>

#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
#include "platform/ScopedWin.h"

namespace platform {

namespace {

[[noreturn]] void FailIo(const char16_t* what, const std::u16string& path, DWORD error) {
    throw EInOutError(std::u16string(what) + path, error);
}

// wchar_t is 16 bits wide on Windows, so the text is passed without conversion; the pointer is
// valid only while s lives unchanged.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::u16string& path, uint64_t maxBytes) {
    ScopedFile f(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) FailIo(u"Soubor nelze otevřít: ", path, GetLastError());
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f.Get(), &size)) FailIo(u"Soubor nelze přečíst: ", path, GetLastError());
    if (static_cast<uint64_t>(size.QuadPart) > maxBytes)
        FailIo(u"Soubor je příliš velký: ", path, ERROR_FILE_TOO_LARGE);
    std::vector<uint8_t> data;
    uint8_t buf[1 << 16];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(f.Get(), buf, sizeof buf, &n, nullptr))
            FailIo(u"Soubor nelze přečíst: ", path, GetLastError());
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    return data;
}

void WriteFileBytes(const std::u16string& path, const std::vector<uint8_t>& data) {
    ScopedFile f(CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f) FailIo(u"Soubor nelze vytvořit: ", path, GetLastError());
    size_t done = 0;
    while (done < data.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(f.Get(), data.data() + done, chunk, &n, nullptr) || n == 0)
            FailIo(u"Soubor nelze zapsat: ", path, GetLastError());
        done += n;
    }
    // The last of the data may reach the disk only now: a failing close is a failed write.
    if (!CloseHandle(f.Release())) FailIo(u"Soubor nelze zapsat: ", path, GetLastError());
}

std::optional<uint64_t> FileSize(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(W(path), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

namespace {

// The answers of a replace refused only because another program has the file open for now.
bool HeldByAnother(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

}  // namespace

void MoveFileOver(const std::u16string& source, const std::u16string& target,
                  std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (MoveFileExW(W(source), W(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return;
        const DWORD error = GetLastError();
        if (!HeldByAnother(error) || std::chrono::steady_clock::now() >= until)
            FailIo(u"Soubor nelze nahradit: ", target, error);
        Sleep(20);
    }
}

void RemoveFile(const std::u16string& path) {
    DeleteFileW(W(path));
}

}  // namespace platform

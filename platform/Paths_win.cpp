/*
 * Answers path questions with Windows calls on UTF-16 paths.
 */
#include <windows.h>

#include "platform/Paths.h"

namespace platform {

namespace {
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
}  // namespace

std::u16string ExePath() {
    std::u16string buffer(MAX_PATH, u'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer.data()),
                                           static_cast<DWORD>(buffer.size()));
        // A path that does not fit returns the full buffer size, so only a smaller result is
        // complete. A failure returns 0 and gives an empty path.
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);  // long path: try a larger buffer
    }
}

bool FileExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(W(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(W(path));
    // The invalid value has all bits set, so without the first test a missing path would pass as a
    // directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

char16_t PathDelimiter() {
    return u'\\';
}

}  // namespace platform

/*
 * Answers path questions through stat and the /proc link to the running program, with paths
 * converted to UTF-8.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform {

std::u16string ExePath() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) return {};
    // readlink adds no terminator; its result is the length.
    buffer.resize(static_cast<size_t>(n));
    return Utf8ToUtf16(buffer);
}

bool FileExists(const std::u16string& path) {
    struct stat st {};
    // stat follows links, so a link to a file counts.
    return stat(Utf16ToUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::u16string& path) {
    struct stat st {};
    return stat(Utf16ToUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

char16_t PathDelimiter() {
    return u'/';
}

}  // namespace platform

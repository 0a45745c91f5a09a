/*
 * Appends one UTF-8 line to a file, writing until all bytes are out and turning a failed open,
 * write or close into EInOutError.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const char16_t* what, const std::u16string& path, int code) {
    throw EInOutError(std::u16string(what) + path, static_cast<uint32_t>(code));
}

}  // namespace

void AppendTextLine(const std::u16string& path, const std::u16string& line) {
    const int fd = open(Utf16ToUtf8(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) Fail(u"Soubor nelze otevřít: ", path, errno);
    const std::string bytes = Utf16ToUtf8(line) + "\r\n";
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A signal before any byte was written is no failure; the same rest is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Taken before close can change errno; a write of 0 bytes sets none, so EIO stands in.
            const int code = n < 0 ? errno : EIO;
            close(fd);
            Fail(u"Do souboru nelze zapisovat: ", path, code);
        }
        done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) Fail(u"Soubor nelze zavřít: ", path, errno);
}

}  // namespace platform

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace platform {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

[[noreturn]] void FailIo(const char16_t* what, const std::u16string& path, int error) {
    throw EInOutError(std::u16string(what) + path, static_cast<uint32_t>(error));
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::u16string& path, uint64_t maxBytes) {
    Fd fd(::open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) FailIo(u"Soubor nelze otevřít: ", path, errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) FailIo(u"Soubor nelze přečíst: ", path, errno);
    // open with O_RDONLY succeeds on a directory, so the type is checked here; anything but a
    // regular file is reported as EISDIR.
    if (!S_ISREG(st.st_mode)) FailIo(u"Soubor nelze přečíst: ", path, EISDIR);
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        FailIo(u"Soubor je příliš velký: ", path, EFBIG);
    std::vector<uint8_t> data;
    uint8_t buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before anything was read; try again.
            if (errno == EINTR) continue;
            FailIo(u"Soubor nelze přečíst: ", path, errno);
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    return data;
}

void WriteFileBytes(const std::u16string& path, const std::vector<uint8_t>& data) {
    Fd fd(::open(Utf16ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.Get() < 0) FailIo(u"Soubor nelze vytvořit: ", path, errno);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd.Get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailIo(u"Soubor nelze zapsat: ", path, errno);
        }
        // write may take only part of the data; the next round continues after it.
        done += static_cast<size_t>(n);
    }
    // Release comes first, so the destructor does not close the same number again, which another
    // thread might have been given by then.
    if (::close(fd.Release()) != 0) FailIo(u"Soubor nelze zapsat: ", path, errno);
}

std::optional<uint64_t> FileSize(const std::u16string& path) {
    struct stat st {};
    if (::stat(Utf16ToUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

// A file open elsewhere never stops a rename here: there is nothing to wait for.
void MoveFileOver(const std::u16string& source, const std::u16string& target,
                  std::chrono::milliseconds /*patience*/) {
    if (std::rename(Utf16ToUtf8(source).c_str(), Utf16ToUtf8(target).c_str()) != 0)
        FailIo(u"Soubor nelze nahradit: ", target, errno);
}

void RemoveFile(const std::u16string& path) {
    ::unlink(Utf16ToUtf8(path).c_str());
}

}  // namespace platform

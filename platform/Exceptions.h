#pragma once
// The exceptions of the platform layer. Failures of files, the registry and the operating system
// raise these; the application's exception handler shows Message() and the program keeps running.

#include <cstdint>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// A file could not be opened, written or closed.
class EInOutError : public Exception {
public:
    EInOutError(std::u16string message, uint32_t osError)
        : Exception(std::move(message)), osError_(osError) {}
    uint32_t OsError() const noexcept { return osError_; }

private:
    uint32_t osError_;
};

// A registry key or value could not be opened, read or written.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// A settings (INI) file could not be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// An operating-system call failed; the message is the system's text for the error code.
class EOSError : public Exception {
public:
    EOSError(std::u16string message, uint32_t code) : Exception(std::move(message)), code_(code) {}
    uint32_t Code() const noexcept { return code_; }

private:
    uint32_t code_;
};

// A list was used wrongly: an index or capacity out of bounds, a duplicate refused, an operation
// that a sorted list does not allow. The message is the platform's list message.
class EListError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform

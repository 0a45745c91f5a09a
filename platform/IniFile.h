#pragma once
// Settings files in the Windows INI format, read and written key by key. On Windows the profile
// functions of the system do the work; elsewhere a small implementation of the same rules does,
// so that settings behave alike in the native tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Integer text as the profile readers accept it: leading blanks, an optional sign, decimal digits
// or hexadecimal ones after "$", "x" or "0x"; nothing may follow. Decimal values must fit 32 bits;
// hexadecimal ones may use all 32 bits (0xFFFFFFFF is -1).
std::optional<int32_t> TryStrToInt(std::u16string_view text);
int32_t StrToIntDef(std::u16string_view text, int32_t def);

// INI text as the native profile functions keep it. Section and key names compare without regard
// to ASCII letter case; blanks around names and values do not count; a value enclosed in a pair of
// matching quotes is read without them.
std::optional<std::u16string> IniFindValue(std::u16string_view content, std::u16string_view section,
                                           std::u16string_view key);
// The content with the key set: its line replaced, or a new line after the section's last key, or a
// new section at the end. Every other line is kept as it was.
std::u16string IniSetValue(std::u16string_view content, std::u16string_view section,
                           std::u16string_view key, std::u16string_view value);

class IniFile {
public:
    explicit IniFile(std::u16string AFileName) : fileName_(std::move(AFileName)) {}

    const std::u16string& FileName() const { return fileName_; }

    // A missing file, section or key gives the default.
    std::u16string ReadString(const std::u16string& ASection, const std::u16string& AIdent,
                              const std::u16string& ADefault) const;
    // Text that is not an integer gives the default.
    int32_t ReadInteger(const std::u16string& ASection, const std::u16string& AIdent,
                        int32_t ADefault) const;
    // Read as an integer: non-zero is true.
    bool ReadBool(const std::u16string& ASection, const std::u16string& AIdent,
                  bool ADefault) const;

    // The file is created by the first write. A refused write raises EIniFileException
    // "Unable to write to <file>".
    void WriteString(const std::u16string& ASection, const std::u16string& AIdent,
                     const std::u16string& AValue);
    void WriteInteger(const std::u16string& ASection, const std::u16string& AIdent, int32_t AValue);
    void WriteBool(const std::u16string& ASection, const std::u16string& AIdent, bool AValue);
    // Lets go of the file: what the system keeps of it (its cached copy, an open handle) is
    // written and closed, so that the file can be moved or replaced.
    void UpdateFile() const;

private:
    [[noreturn]] void RaiseWriteError() const;

    std::u16string fileName_;
};

}  // namespace platform

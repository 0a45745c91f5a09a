#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace platform {

namespace {

// The whole file as text (UTF-8, a byte order mark skipped); a missing file reads as empty.
std::u16string ReadContent(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    if (!in) return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return Utf8ToUtf16(bytes);
}

}  // namespace

std::u16string TIniFile::ReadString(const std::u16string& ASection, const std::u16string& AIdent,
                                    const std::u16string& ADefault) const {
    const auto value = IniFindValue(ReadContent(FFileName), ASection, AIdent);
    return value ? *value : ADefault;
}

void TIniFile::WriteString(const std::u16string& ASection, const std::u16string& AIdent,
                           const std::u16string& AValue) {
    const std::string bytes =
        Utf16ToUtf8(IniSetValue(ReadContent(FFileName), ASection, AIdent, AValue));
    std::ofstream out(Utf16ToUtf8(FFileName), std::ios::binary | std::ios::trunc);
    if (!out) RaiseWriteError();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) RaiseWriteError();
}

}  // namespace platform

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace platform {

namespace {

// How a settings file is stored; a write keeps it (as the system's profile functions do).
enum class Encoding { Utf8, Utf8WithMark, Utf16Le };

struct Content {
    std::u16string text;
    Encoding encoding = Encoding::Utf8;
};

// The whole file as text: UTF-8, with or without a byte order mark, or UTF-16 with one (as
// Windows editors save it). A missing file reads as empty.
Content ReadContent(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    if (!in) return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.rfind("\xFF\xFE", 0) == 0) {
        Content content{{}, Encoding::Utf16Le};
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            content.text.push_back(
                static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8));
        return content;
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return {Utf8ToUtf16(std::string_view(bytes).substr(3)), Encoding::Utf8WithMark};
    return {Utf8ToUtf16(bytes), Encoding::Utf8};
}

std::string Encode(const std::u16string& text, Encoding encoding) {
    if (encoding == Encoding::Utf8) return Utf16ToUtf8(text);
    if (encoding == Encoding::Utf8WithMark) return "\xEF\xBB\xBF" + Utf16ToUtf8(text);
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace

std::u16string IniFile::ReadString(const std::u16string& ASection, const std::u16string& AIdent,
                                   const std::u16string& ADefault) const {
    const auto value = IniFindValue(ReadContent(fileName_).text, ASection, AIdent);
    return value ? *value : ADefault;
}

void IniFile::WriteString(const std::u16string& ASection, const std::u16string& AIdent,
                          const std::u16string& AValue) {
    const Content content = ReadContent(fileName_);
    const std::string bytes =
        Encode(IniSetValue(content.text, ASection, AIdent, AValue), content.encoding);
    std::ofstream out(Utf16ToUtf8(fileName_), std::ios::binary | std::ios::trunc);
    if (!out) RaiseWriteError();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) RaiseWriteError();
}

void IniFile::UpdateFile() const {
    // Every read and write here opens and closes the file itself.
}

}  // namespace platform

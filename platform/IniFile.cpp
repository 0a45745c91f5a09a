/*
 * Finds and replaces values in INI text held in memory, and turns integer text into numbers.
 * Lookup and update both cut the content into line ranges and sort each line into header, entry or
 * neither. The update then splices by those offsets, so text outside the changed line is copied
 * through untouched. The typed accessors of IniFile go through its string ones, so numbers and
 * flags are stored as plain text.
 */
#include "platform/IniFile.h"

#include <vector>

#include "platform/Exceptions.h"

namespace platform {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    // The result still points into the caller's text, which must outlive it.
    return s;
}

// Letters outside A to Z pass unchanged, so names that differ in the case of an accented letter
// stay different.
char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Gives -1 for a character that is no hexadecimal digit, which the number parser takes as a
// refusal.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// One line of INI text: [begin, textEnd) is the text, [textEnd, end) its line break.
struct Line {
    // Offsets into the whole content, so that an update can cut and insert there.
    size_t begin, textEnd, end;
};

// Empty content gives no lines, and a final line break adds no empty line after it. A last line
// without a break has textEnd equal to end.
std::vector<Line> SplitLines(std::u16string_view content) {
    std::vector<Line> lines;
    size_t i = 0;
    while (i < content.size()) {
        const size_t begin = i;
        while (i < content.size() && content[i] != u'\r' && content[i] != u'\n') ++i;
        const size_t textEnd = i;
        // CR LF, a lone CR and a lone LF each end one line: "a\r\n\n" gives {0, 1, 3} and {3, 3,
        // 4}.
        if (i < content.size() && content[i] == u'\r') ++i;
        if (i < content.size() && content[i] == u'\n' && (i == textEnd || content[i - 1] == u'\r'))
            ++i;
        lines.push_back({begin, textEnd, i});
    }
    return lines;
}

// "[name]" gives the name; other lines give nothing.
std::optional<std::u16string_view> SectionName(std::u16string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != u'[') return std::nullopt;
    const size_t close = line.find(u']');
    // A header that lacks its closing bracket still counts, with the rest of the line as its name.
    if (close == std::u16string_view::npos) return Trim(line.substr(1));
    return Trim(line.substr(1, close - 1));
}

struct KeyValue {
    std::u16string_view key, value;
};

// Blank lines, comments, headers and lines without "=" give nothing. Only the first "=" splits, so
// "a=b=c" has the key "a" and the value "b=c".
std::optional<KeyValue> Entry(std::u16string_view line) {
    const std::u16string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == u';' || trimmed.front() == u'[') return std::nullopt;
    const size_t eq = trimmed.find(u'=');
    if (eq == std::u16string_view::npos) return std::nullopt;
    return KeyValue{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

}  // namespace

std::optional<int32_t> TryStrToInt(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    bool hex = false;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a prefix with no digit after it is not a number.
    if (i == text.size()) return std::nullopt;
    uint64_t magnitude = 0;
    const uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < text.size(); ++i) {
        const int digit =
            hex ? HexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit) return std::nullopt;
    }
    // Hexadecimal text covers the whole 32 bits; the sign then applies to the wrapped value.
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    // Unsigned negation is defined for every value: "-2147483648" has the magnitude 0x80000000,
    // which negates to itself and converts to the lowest int32_t.
    const uint32_t value = negative ? 0u - bits : bits;
    return static_cast<int32_t>(value);
}

int32_t StrToIntDef(std::u16string_view text, int32_t def) {
    const auto value = TryStrToInt(text);
    return value ? *value : def;
}

std::optional<std::u16string> IniFindValue(std::u16string_view content, std::u16string_view section,
                                           std::u16string_view key) {
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        const std::u16string_view text = content.substr(line.begin, line.textEnd - line.begin);
        if (const auto name = SectionName(text)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = Entry(text); entry && SameName(entry->key, key)) {
            std::u16string_view value = entry->value;
            // Needing two characters keeps a lone quote from matching itself. Blanks inside the
            // quotes survive, since trimming came before, and only one pair is taken off.
            if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return std::u16string(value);
        }
    }
    return std::nullopt;
}

std::u16string IniSetValue(std::u16string_view content, std::u16string_view section,
                           std::u16string_view key, std::u16string_view value) {
    const std::vector<Line> lines = SplitLines(content);
    std::u16string newLine = std::u16string(key) + u"=" + std::u16string(value);
    bool inSection = false;
    std::optional<size_t> insertAt;  // end of the section's last key line (or of its header)
    for (const Line& line : lines) {
        const std::u16string_view text = content.substr(line.begin, line.textEnd - line.begin);
        if (const auto name = SectionName(text)) {
            if (inSection) break;  // the first section of that name is the one used
            inSection = SameName(*name, section);
            if (inSection) insertAt = line.end;
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = Entry(text)) {
            if (SameName(entry->key, key)) {
                std::u16string out(content.substr(0, line.begin));
                // The key keeps the spelling it has in the file, while blanks around it and around
                // the old value are dropped.
                out += std::u16string(entry->key) + u"=" + std::u16string(value);
                // Starting at textEnd keeps the line's own break, whichever kind it is.
                out += content.substr(line.textEnd);
                return out;
            }
            // Only entries move the insertion point, so comments and blank lines after the last
            // key stay below the new line.
            insertAt = line.end;
        }
    }
    std::u16string out(content);
    if (insertAt) {
        // A section header or key on the file's last line may lack its line break.
        const bool needsBreak =
            *insertAt > 0 && content[*insertAt - 1] != u'\n' && content[*insertAt - 1] != u'\r';
        out.insert(*insertAt, (needsBreak ? u"\r\n" : u"") + newLine + u"\r\n");
        return out;
    }
    // Without this break the new header would run on from an unfinished last line.
    if (!out.empty() && out.back() != u'\n' && out.back() != u'\r') out += u"\r\n";
    out.append(u"[").append(section).append(u"]\r\n").append(newLine).append(u"\r\n");
    return out;
}

int32_t IniFile::ReadInteger(const std::u16string& ASection, const std::u16string& AIdent,
                             int32_t ADefault) const {
    return StrToIntDef(ReadString(ASection, AIdent, u""), ADefault);
}

bool IniFile::ReadBool(const std::u16string& ASection, const std::u16string& AIdent,
                       bool ADefault) const {
    // The default travels as 1 or 0, so text that is no integer, such as "true", gives ADefault.
    return ReadInteger(ASection, AIdent, ADefault ? 1 : 0) != 0;
}

void IniFile::WriteInteger(const std::u16string& ASection, const std::u16string& AIdent,
                           int32_t AValue) {
    const std::string digits = std::to_string(AValue);
    // The digits and sign are ASCII, so copying them one by one into UTF-16 units is exact.
    WriteString(ASection, AIdent, std::u16string(digits.begin(), digits.end()));
}

void IniFile::WriteBool(const std::u16string& ASection, const std::u16string& AIdent, bool AValue) {
    WriteString(ASection, AIdent, AValue ? u"1" : u"0");
}

// Shared by the platform versions of WriteString and never returns to them.
void IniFile::RaiseWriteError() const {
    throw EIniFileException(u"Unable to write to " + fileName_);
}

}  // namespace platform

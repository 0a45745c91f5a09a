/*
 * Turns named variables into one line of settings text and back. On writing, a value is escaped
 * through the code page, joined to its name with "=" and quoted as a token; reading splits the
 * tokens, checks both versions and unescapes each value. Lists are a second level of the same
 * quoting, held inside an ordinary variable. A list collected element by element waits in separate
 * fields until DonePom stores it, which is why the operations that read or write variables call
 * DonePom first.
 */
#include "toolkit/core/ZuClasses.h"

#include <array>

#include "platform/IniFile.h"

namespace zu {

EBadSettings::EBadSettings() : Exception(u"Bad format of settings string!") {}

// ---- Windows-1250

namespace {

// Bytes 0x80 to 0xFF; the five bytes the code page leaves undefined map to the C1 controls of
// the same number, as the system's conversion does.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The inverse of CharOfAnsiByte, by a linear search of the upper half. The index plus 0x80 is the
// byte: U+0160 stands at index 10 and gives 0x8A.
char AnsiByteOf(char16_t c) {
    if (c < 0x80) return static_cast<char>(c);
    for (size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

char16_t CharOfAnsiByte(unsigned char b) {
    return b < 0x80 ? static_cast<char16_t>(b) : kHighHalf[b - 0x80];
}

// Double quotes are not escaped here; QuoteToken takes care of them by doubling.
bool NeedsEscape(unsigned char b) {
    return b < 32 || b == '%' || b == '=';
}

// Returns -1 for a character that is no hexadecimal digit, which UnescapeSettingsValue uses as its
// test. Lower-case digits are read too, although only upper-case ones are written.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Blanks and control characters at both ends go, as the platform's Trim does.
std::u16string Trimmed(const std::u16string& s) {
    // For a text of blanks only, b runs up to e and the result is empty.
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return s.substr(b, e - b);
}

// Folds A to Z only, so accented letters that differ in case make different names.
char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::u16string IntToText(int value) {
    const std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

// Two different quote characters let a list sit inside a token without doubling its own quotes:
// the elements a and b in the variable L are written as "L='a' 'b'".
constexpr char16_t kTokenQuote = u'"';
constexpr char16_t kListQuote = u'\'';

}  // namespace

std::string ToAnsiCodePage(const std::u16string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t c : text) bytes.push_back(AnsiByteOf(c));
    return bytes;
}

std::u16string FromAnsiCodePage(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char b : bytes) text.push_back(CharOfAnsiByte(static_cast<unsigned char>(b)));
    return text;
}

// For example, "a=b" becomes "a%3Db": "=" is byte 0x3D, whose high half indexes "3" and low half
// "D".
std::u16string EscapeSettingsValue(const std::u16string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char b : ToAnsiCodePage(value)) {
        // A plain char may be negative, and shifting it would then give an index outside kHex.
        const auto u = static_cast<unsigned char>(b);
        if (NeedsEscape(u)) {
            escaped += '%';
            escaped += kHex[u >> 4];
            escaped += kHex[u & 15];
        } else {
            escaped += b;
        }
    }
    return FromAnsiCodePage(escaped);
}

std::u16string UnescapeSettingsValue(const std::u16string& escaped) {
    std::u16string value;
    value.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        // Both digits must lie inside the text, so a "%" among the last two characters is copied
        // as it stands.
        if (escaped[i] == u'%' && i + 2 < escaped.size() && HexValue(escaped[i + 1]) >= 0 &&
            HexValue(escaped[i + 2]) >= 0) {
            const int b = HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]);
            value.push_back(CharOfAnsiByte(static_cast<unsigned char>(b)));
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            value.push_back(escaped[i]);
        }
    }
    return value;
}

// With the quote ', the text 'a b' 'it''s' gives the two tokens a b and it's. A quote left open is
// no error: the rest of the text, spaces included, becomes the last token.
std::vector<std::u16string> SplitQuotedTokens(const std::u16string& text, char16_t quote) {
    std::vector<std::u16string> tokens;
    std::u16string token;
    bool quoted = false, hadQuote = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == quote) {
            // Doubling counts only inside quotes. Outside them two quotes in a row open and close
            // an empty token.
            if (quoted && i + 1 < text.size() && text[i + 1] == quote) {
                token += quote;
                ++i;
            } else {
                quoted = !quoted;
                hadQuote = true;
            }
        } else if (c == u' ' && !quoted) {
            // hadQuote tells a quoted empty token, which is kept, from a mere run of spaces.
            if (!token.empty() || hadQuote) tokens.push_back(token);
            token.clear();
            hadQuote = false;
        } else {
            token += c;
        }
    }
    if (!token.empty() || hadQuote) tokens.push_back(token);
    return tokens;
}

std::u16string QuoteToken(const std::u16string& token, char16_t quote) {
    std::u16string quoted(1, quote);
    for (char16_t c : token) {
        quoted += c;
        if (c == quote) quoted += quote;
    }
    quoted += quote;
    return quoted;
}

// ---- TSettingsStringHandler

TSettingsStringHandler::TSettingsStringHandler(std::u16string dataVersion)
    : FDataVersion(std::move(dataVersion)) {}

// The two version tokens must come first and in this order, because SetSettingsStr checks them by
// position. Names are written without escapes and cut off at the first "=" on reading, so a name
// must not contain one.
std::u16string TSettingsStringHandler::SettingsStr() {
    DonePom();
    std::u16string text =
        QuoteToken(u"HandlerVersion=" + EscapeSettingsValue(HandlerVersion), kTokenQuote);
    text += u' ';
    text += QuoteToken(u"DataVersion=" + EscapeSettingsValue(FDataVersion), kTokenQuote);
    for (const auto& [name, value] : FVarStr) {
        text += u' ';
        text += QuoteToken(name + u'=' + EscapeSettingsValue(value), kTokenQuote);
    }
    return text;
}

void TSettingsStringHandler::SetSettingsStr(const std::u16string& text) {
    FVarStr.clear();
    // A list still being collected is dropped; otherwise the next operation would store it among
    // the variables just read.
    FPomActive = false;
    FPomList.clear();
    const std::vector<std::u16string> tokens = SplitQuotedTokens(text, kTokenQuote);
    if (tokens.size() < 2) return;
    // The tokens are compared in their escaped form, so the version is escaped here just as
    // SettingsStr does it.
    if (Trimmed(tokens[0]) != u"HandlerVersion=" + EscapeSettingsValue(HandlerVersion)) return;
    if (Trimmed(tokens[1]) != u"DataVersion=" + EscapeSettingsValue(FDataVersion)) return;
    for (size_t i = 2; i < tokens.size(); ++i) {
        const size_t eq = tokens[i].find(u'=');
        if (eq == std::u16string::npos) continue;
        // Names are not checked for duplicates here. IndexOfName returns the first match, so the
        // earliest of two equal names is the one that is read and replaced.
        FVarStr.emplace_back(tokens[i].substr(0, eq),
                             UnescapeSettingsValue(tokens[i].substr(eq + 1)));
    }
}

int TSettingsStringHandler::IndexOfName(const std::u16string& name) const {
    for (size_t i = 0; i < FVarStr.size(); ++i)
        if (SameNameIgnoringCase(FVarStr[i].first, name)) return static_cast<int>(i);
    return -1;
}

void TSettingsStringHandler::SetVar(const std::u16string& name, int value) {
    SetVar(name, IntToText(value));
}

// A replaced variable keeps its place, so the order of the tokens in the text stays stable.
void TSettingsStringHandler::SetVar(const std::u16string& name, const std::u16string& value) {
    DonePom();
    const int i = IndexOfName(name);
    if (i >= 0)
        FVarStr[i].second = value;
    else
        FVarStr.emplace_back(name, value);
}

int TSettingsStringHandler::GetVarDef(const std::u16string& name, int defaultValue) {
    DonePom();
    const int i = IndexOfName(name);
    return i >= 0 ? platform::StrToIntDef(FVarStr[i].second, defaultValue) : defaultValue;
}

std::u16string TSettingsStringHandler::GetVarDef(const std::u16string& name,
                                                 const std::u16string& defaultValue) {
    DonePom();
    const int i = IndexOfName(name);
    // A variable stored with an empty value counts as present and returns the empty text, not the
    // default.
    return i >= 0 ? FVarStr[i].second : defaultValue;
}

bool TSettingsStringHandler::HasVar(const std::u16string& name) {
    DonePom();
    return IndexOfName(name) >= 0;
}

void TSettingsStringHandler::SetStringListVar(const std::u16string& name,
                                              const std::vector<std::u16string>& list) {
    std::u16string value;
    for (const std::u16string& element : list) {
        // A quoted element has at least its two quotes, so value is empty only before the first
        // element, even when that element is an empty string.
        if (!value.empty()) value += u' ';
        value += QuoteToken(element, kListQuote);
    }
    SetVar(name, value);
}

void TSettingsStringHandler::GetStringListVar(const std::u16string& name,
                                              std::vector<std::u16string>& list) {
    list = SplitQuotedTokens(GetVarDef(name, std::u16string()), kListQuote);
}

void TSettingsStringHandler::AddStringListVar(const std::u16string& name) {
    // Stores the previous list while FPomListVarName still holds its name.
    DonePom();
    FPomListVarName = name;
    FPomList.clear();
    FPomActive = true;
}

void TSettingsStringHandler::AddValueToStringListVar(const std::u16string& value) {
    // Without a preceding AddStringListVar, or once another operation has stored the list, the
    // value is ignored.
    if (FPomActive) FPomList.push_back(value);
}

void TSettingsStringHandler::DonePom() {
    if (!FPomActive || FInDonePom) return;
    FInDonePom = true;
    // Cleared before the store, because SetStringListVar reaches DonePom again through SetVar;
    // that inner call then returns at once. A list without elements is stored as an empty value
    // and replaces an older one.
    FPomActive = false;
    SetStringListVar(FPomListVarName, FPomList);
    FPomList.clear();
    FInDonePom = false;
}

}  // namespace zu

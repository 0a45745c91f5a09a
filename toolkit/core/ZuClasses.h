#pragma once
// The settings string handler: a small set of named variables kept in one line of text, as the
// toolkit's controls store their state (drop-down sizes, last-used entries, items) inside the
// application's settings. The text is versioned twice, by the handler's own format ("1.0") and by
// the data version its user gives, so that a text from another kind of control or an older
// layout reads as "nothing stored" instead of as garbage.
//
// Text form: tokens separated by one space, each in double quotes (inner double quotes doubled):
//   "HandlerVersion=1.0" "DataVersion=<data version>" "<name>=<value>" ...
// Versions and values are stored in the ANSI code page of the program (Windows-1250, Czech; a
// character it lacks becomes "?") with the bytes 0 to 31, "%" and "=" written as "%" and two
// upper-case hexadecimal digits, so that the text stays one printable line. Reading undoes those
// escapes (a "%" not followed by two hexadecimal digits stays as it is). Portable.

#include <string>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"

namespace zu {

// A stored settings text that cannot be taken apart (for instance a malformed list element).
class EBadSettings : public platform::Exception {
public:
    EBadSettings();  // "Bad format of settings string!"
};

// The program's ANSI code page (Windows-1250) as a portable table. ToAnsiCodePage turns every
// character the code page lacks (and every half of a surrogate pair) into "?".
std::string ToAnsiCodePage(const std::u16string& text);
std::u16string FromAnsiCodePage(const std::string& bytes);

// One version or value as it is written into a token (code page, then escapes) and back.
std::u16string EscapeSettingsValue(const std::u16string& value);
std::u16string UnescapeSettingsValue(const std::u16string& escaped);

// Splits a text into tokens: a space outside quotes ends a token, the quote character toggles
// quoting, a doubled quote inside quotes is one quote, the quotes themselves are dropped. Empty
// unquoted tokens (runs of spaces) are skipped; a quoted empty token ("") is kept.
std::vector<std::u16string> SplitQuotedTokens(const std::u16string& text, char16_t quote);
// The token in quotes with inner quotes doubled.
std::u16string QuoteToken(const std::u16string& token, char16_t quote);

class TSettingsStringHandler {
public:
    static constexpr const char16_t* HandlerVersion = u"1.0";

    // dataVersion: the layout of the user's variables ("CB1" for the combo box).
    explicit TSettingsStringHandler(std::u16string dataVersion);

    const std::u16string& DataVersion() const { return FDataVersion; }

    // Read: the whole settings text (a list being collected is stored first).
    std::u16string SettingsStr();
    // Write: clears the variables, then takes the text apart. Only a text whose first two tokens
    // (trimmed) are the handler version and this data version fills the variables; any other
    // text leaves the handler empty, so that every variable reads as its default. Tokens without
    // "=" are ignored.
    void SetSettingsStr(const std::u16string& text);

    // Replaces the variable of that name (names compare ignoring ASCII letter case) or adds it.
    void SetVar(const std::u16string& name, int value);
    void SetVar(const std::u16string& name, const std::u16string& value);
    // The variable's value, or the default when it is absent; the integer form also falls back
    // to the default when the value is not an integer (platform::StrToIntDef: decimal, or
    // hexadecimal after "$" or "0x").
    int GetVarDef(const std::u16string& name, int defaultValue);
    std::u16string GetVarDef(const std::u16string& name, const std::u16string& defaultValue);
    bool HasVar(const std::u16string& name);

    // A list variable: the elements each quoted with "'" (inner "'" doubled), one space apart.
    void SetStringListVar(const std::u16string& name, const std::vector<std::u16string>& list);
    // The elements of a list variable (empty when it is absent); `list` is replaced.
    void GetStringListVar(const std::u16string& name, std::vector<std::u16string>& list);
    // Collecting a list element by element: AddStringListVar starts the list `name`, each
    // AddValueToStringListVar appends one element; the list is stored before the next other
    // operation (or the next AddStringListVar).
    void AddStringListVar(const std::u16string& name);
    void AddValueToStringListVar(const std::u16string& value);

private:
    void DonePom();
    int IndexOfName(const std::u16string& name) const;

    std::vector<std::pair<std::u16string, std::u16string>> FVarStr;  // name, value (unescaped)
    std::vector<std::u16string> FPomList;
    std::u16string FDataVersion;
    std::u16string FPomListVarName;
    bool FPomActive = false;
    bool FInDonePom = false;
};

}  // namespace zu

/*
 * Stateless string and size rules for an edit control that carries a label, each working only on
 * its arguments. Typed text passes through space cutting and then case mapping, and the case and
 * UTF-8 code step through it by whole characters so that surrogate pairs stay together. The size
 * functions work in both directions, from a label to the room left for the edit part and from a
 * wanted edit part back to the label. For a hint, the length from HintValueCut is meant to be
 * passed to BuildValueHint, which truncates, escapes and brackets the value for each part.
 */
#include "toolkit/core/ZuLabeledEdit.h"

#include <algorithm>

namespace zu {

const TZuClass TZuLabeledEditControl::Class{u"TZuLabeledEditControl", &TZuDataControl::Class};

// ---- Normalisation

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 units of the character that starts at `i`.
size_t CharLength(const std::u16string& text, size_t i) {
    // The bounds test comes first, so a high surrogate at the very end counts as one unit. The
    // result is never 0, which the loops stepping by it rely on to finish.
    return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// Upper-cases the character that starts at `i` in place.
void UpperCharAt(std::u16string& text, size_t i) {
    const size_t n = CharLength(text, i);
    text.replace(i, n, UpperCaseText(text.substr(i, n)));
}

std::u16string CollapseInnerSpaces(const std::u16string& text) {
    const size_t first = text.find_first_not_of(u' ');
    // Text made only of spaces has no first non-space character, so it is settled here before the
    // size arithmetic below.
    if (first == std::u16string::npos) return text.empty() ? text : u" ";
    const size_t last = text.find_last_not_of(u' ');
    std::u16string out;
    out.reserve(last - first + 1);
    // The first character copied is not a space, so the left test short-circuits and back() is
    // never called on an empty string. "a   b" gives "a b": the first space follows "a" and is
    // kept, the next two follow a space and are dropped.
    for (size_t i = first; i <= last; ++i)
        if (text[i] != u' ' || out.back() != u' ') out += text[i];
    return out;
}

}  // namespace

std::u16string CutSpaces(const std::u16string& text, TCutSpaces cut) {
    std::u16string s = text;
    if (cut.Contains(cusAll)) std::erase(s, u' ');
    // For text of spaces only the search returns npos, and min turns that into the full size, so
    // everything is erased.
    if (cut.Contains(cusBegin)) s.erase(0, std::min(s.size(), s.find_first_not_of(u' ')));
    if (cut.Contains(cusEnd)) {
        const size_t last = s.find_last_not_of(u' ');
        s.erase(last == std::u16string::npos ? 0 : last + 1);
    }
    // Running last matters for text of spaces only: with cusBegin or cusEnd also set it is already
    // empty here and stays empty, while cusInsideOnlyOne alone leaves one space.
    if (cut.Contains(cusInsideOnlyOne)) s = CollapseInnerSpaces(s);
    return s;
}

std::u16string ApplyCharCase(const std::u16string& text, TCharCaseInString charCase) {
    if (text.empty()) return text;
    std::u16string s = text;
    switch (charCase) {
        case ccisNone:
            break;
        case ccisFirtstUp:
            s = LowerCaseText(s);
            UpperCharAt(s, 0);
            break;
        case ccisAllUp:
            s = UpperCaseText(s);
            break;
        case ccisAllDown:
            s = LowerCaseText(s);
            break;
        case ccisAllFirstUp:
            s = LowerCaseText(s);
            // The step is measured after the replacement, on the text as it now stands. Only a
            // space starts a new word, so "anna-marie NOVAK" becomes "Anna-marie Novak".
            for (size_t i = 0; i < s.size(); i += CharLength(s, i))
                if (i == 0 || s[i - 1] == u' ') UpperCharAt(s, i);
            break;
        case ccisOnlyFirstUp:
            UpperCharAt(s, 0);
            break;
    }
    return s;
}

std::u16string NormalizeEnteredText(const std::u16string& text, TCutSpaces cut,
                                    TCharCaseInString charCase) {
    // Cutting first lets the case rule see the real first character: "  john" with cusBegin and
    // ccisFirtstUp gives "John", whereas the reverse order would upper-case a space and leave
    // "john".
    return ApplyCharCase(CutSpaces(text, cut), charCase);
}

// ---- Portable case mapping of the Latin letters

namespace {

// Latin Extended-A pairs its letters as upper case + lower case; which of the two comes first
// changes along the block.
bool LowerCaseIsOddInExtendedA(char16_t c) {
    // The gaps between the ranges are deliberate: 0x130, 0x131, 0x178 and 0x17F do not pair with a
    // neighbour and are mapped one by one in UpperOf and LowerOf, while 0x138 and 0x149 stay
    // unchanged.
    return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}
bool LowerCaseIsEvenInExtendedA(char16_t c) {
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

char16_t UpperOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // 0xF7 is the division sign and has no case; without the exclusion it would turn into the
    // multiplication sign 0xD7. LowerOf excludes 0xD7 for the same reason.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return u'I';
    if (c == 0x17F) return u'S';
    // Here the upper-case letter is the even code just below, so 0x10D becomes 0x10C. In the other
    // ranges the parity flips: 0x17E becomes 0x17D.
    if (LowerCaseIsOddInExtendedA(c) && (c & 1)) return static_cast<char16_t>(c - 1);
    if (LowerCaseIsEvenInExtendedA(c) && !(c & 1)) return static_cast<char16_t>(c - 1);
    return c;
}

char16_t LowerOf(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    // This mapping does not round-trip: 0x130 lowers to a plain "i", which UpperOf turns into a
    // plain "I".
    if (c == 0x130) return u'i';
    if (LowerCaseIsOddInExtendedA(c) && !(c & 1)) return static_cast<char16_t>(c + 1);
    if (LowerCaseIsEvenInExtendedA(c) && (c & 1)) return static_cast<char16_t>(c + 1);
    return c;
}

}  // namespace

std::u16string PortableUpperCase(std::u16string text) {
    for (char16_t& c : text) c = UpperOf(c);
    return text;
}

char16_t PortableLowerCaseChar(char16_t c) {
    return LowerOf(c);
}

std::u16string PortableLowerCase(std::u16string text) {
    for (char16_t& c : text) c = LowerOf(c);
    return text;
}

// ---- Validation and sizes

int Utf8Length(const std::u16string& text) {
    int bytes = 0;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        const char16_t c = text[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else
            bytes += CharLength(text, i) == 2 ? 4 : 3;
    }
    return bytes;
}

bool ValidateValue(bool value, bool empty, bool required, bool testLengthUTF8, int maxLength,
                   int utf8Length) {
    // The checks can only turn the result false, so a false `value` stays false. A length equal to
    // maxLength passes, and a maxLength of 0 or less means no limit.
    bool r = value;
    if (empty) r = r && !required;
    if (testLengthUTF8 && maxLength > 0 && utf8Length > maxLength) r = false;
    return r;
}

bool ShowsInvalid(bool valid, bool empty, bool required) {
    // An empty required value is marked even when `valid` is true.
    return !valid || (empty && required);
}

namespace {
bool StandsAboveOrBelow(const TLabelGeometry& label) {
    // A hidden label fails this test and StandsBeside alike, so it takes no room from the edit
    // part.
    return label.Visible && (label.Position == lpTop || label.Position == lpDown);
}
bool StandsBeside(const TLabelGeometry& label) {
    return label.Visible && (label.Position == lpLeft || label.Position == lpRight);
}
}  // namespace

int AutoSizeHeight(const TLabelGeometry& label) {
    // A visible label 16 high above the field gives 16 + 21 = 37, and SubComponentHeightOf(37)
    // returns the 21 again.
    return StandsAboveOrBelow(label) ? label.Height + kLabeledEditFieldHeight
                                     : kLabeledEditFieldHeight;
}

int SubComponentHeightOf(int height, const TLabelGeometry& label) {
    return StandsAboveOrBelow(label) ? std::max(0, height - label.Height) : height;
}

int SubComponentWidthOf(int width, const TLabelGeometry& label) {
    // Spacing counts only beside the field: width 300 with a label of 100 and spacing 4 leaves
    // 196. LabelWidthForSubComponent(300, 196, 4) leads back to 100.
    return StandsBeside(label) ? std::max(0, width - label.Width - label.Spacing) : width;
}

int LabelHeightForSubComponent(int height, int value) {
    // When `value` exceeds the height the label shrinks to 0, and the edit part then cannot reach
    // the requested size.
    return std::max(0, height - value);
}

int LabelWidthForSubComponent(int width, int value, int spacing) {
    return std::max(0, width - value - spacing);
}

// ---- Hint with a value

std::u16string TruncateForHint(const std::u16string& text, int n) {
    n = std::max(n, 0);
    // The allowance of 3 is the length of "...", so cutting never makes the text longer: with n =
    // 100, 103 characters stay whole and 104 become 100 plus the dots.
    if (text.size() <= static_cast<size_t>(n) + 3) return text;
    // Stopping before the carriage return keeps a CR LF pair from being split, as HtmlEscape turns
    // only the complete pair into a break. The n > 0 test guards the index n - 1.
    const int keep = n > 0 && text[static_cast<size_t>(n) - 1] == u'\r' ? n - 1 : n;
    return text.substr(0, static_cast<size_t>(keep)) + u"...";
}

std::u16string HtmlEscape(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    // A single pass over the source means the "&" of an entity just written is not escaped again.
    // A lone CR or LF is copied as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += u"<br>";
            ++i;
        } else
            out += c;
    }
    return out;
}

int HintValueCut(const std::u16string& value, bool valueIsHtml) {
    // This is the same threshold as in TruncateForHint, so marked-up text that will not be cut is
    // not parsed at all.
    if (!valueIsHtml || value.size() <= static_cast<size_t>(kHintValueLength) + 3)
        return kHintValueLength;
    htmltext::THTMLString text({.value = value});
    text.SetCorrectPlainTextLength(kHintValueLength);
    // Called for its effect on the length, not for its result, so it must stay between setting the
    // length and reading it back.
    text.PlainText();  // the parse corrects the length
    return text.CorrectPlainTextLength();
}

std::u16string ComposeHintPart(const std::u16string& part, const std::u16string* value,
                               const std::u16string& prefix, const std::u16string& suffix,
                               const THintValueMode& mode) {
    // At most one of the two flags is true, since they need opposite values of HintIsHtml. Prefix
    // and suffix are never escaped, which lets them carry tags.
    const bool escapeValue = mode.ToolkitHintWindow && mode.HintIsHtml && !mode.ValueIsHtml;
    const bool escapePart = mode.ToolkitHintWindow && !mode.HintIsHtml && mode.ValueIsHtml;
    const std::u16string p = escapePart ? HtmlEscape(part) : part;
    if (!value) return p;
    return p + prefix + (escapeValue ? HtmlEscape(*value) : *value) + suffix;
}

std::u16string BuildValueHint(const std::u16string& rawHint,
                              const std::optional<std::u16string>& value, int valueCut,
                              const THintValueMode& mode, const std::u16string& ownerTag) {
    const bool html = mode.ShowAsHtml && mode.ToolkitHintWindow;
    return ComposeHint(rawHint, ownerTag, [&](const std::u16string& part) {
        // No value and an empty value differ: without one the part stands alone, while an empty
        // string still shows as "[]".
        if (!value) return ComposeHintPart(part, nullptr, u"", u"", mode);
        // Truncating before ComposeHintPart escapes means the limit counts the value's own
        // characters and cannot cut through an entity added by escaping.
        const std::u16string shown = TruncateForHint(*value, valueCut);
        // An empty part gets no line break, so the hint does not open with a blank line. In plain
        // mode the part "Name" with the value "Eve" gives "Name", CR LF, "[Eve]".
        std::u16string prefix = part.empty() ? u"" : html ? u"<br>" : u"\r\n";
        prefix += html ? u"<XCONTEXTOFIMGLIST2X>[" : u"[";
        const std::u16string suffix = html ? u"]</XCONTEXTOFIMGLIST2X>" : u"]";
        return ComposeHintPart(part, &shown, prefix, suffix, mode);
    });
}

}  // namespace zu

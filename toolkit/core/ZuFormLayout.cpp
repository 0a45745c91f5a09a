/*
 * Turns the bytes of one stored form layout into a TZuFormLayout or an error text. ReadFormLayout
 * checks the size, decodes the UTF-8 and hands the text to ReadObject, which pulls names, symbols
 * and values one after another from a TLayoutReader. Each property name is looked up in the
 * Setters table, whose entry checks the value and stores it in the matching optional field. Every
 * failure on the way is thrown as a TLayoutError and caught in ReadFormLayout, so callers get a
 * result and never half a layout.
 */
#include "toolkit/core/ZuFormLayout.h"

#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "platform/Text.h"

namespace zu {

namespace {

// ---- Values as the layout writes them.

struct TLayoutValue {
    // Type says which member holds the value: Number for a number, Text for a text or a name,
    // Members for a set. Keeping Text and Name apart lets Boolean accept True and refuse the
    // quoted 'True'.
    enum class Kind { Number, Text, Name, Set } Type = Kind::Number;
    int64_t Number = 0;
    std::u16string Text;  // the text, or the identifier
    std::vector<std::u16string> Members;
};

// The error used within this file. The reader's own errors already carry a line; those of the
// converters do not, and ReadObject adds it.
struct TLayoutError {
    std::u16string Message;
};

// A cursor over the layout's text. The public reading methods skip blanks first and leave FPos
// just behind what they took; the private Number and Text expect FPos to stand on their first
// character already. A line end is a blank like any other, so it does not end a property.
class TLayoutReader {
public:
    explicit TLayoutReader(std::u16string text) : FText(std::move(text)) {}

    // The next token's kind without taking it.
    bool AtEnd() {
        // Skipping here also moves FLine on, so Line() called right after AtEnd() gives the line
        // of the next token.
        SkipBlanks();
        return FPos >= FText.size();
    }
    int Line() const { return FLine; }

    // Takes ASCII letters, digits, "_" and ".", with no digit or dot in front, so a dotted name
    // such as Font.Size comes back as one name. Case is kept and later comparisons are exact.
    std::u16string Identifier() {
        SkipBlanks();
        const size_t start = FPos;
        while (FPos < FText.size() && IsNameChar(FText[FPos], FPos == start)) ++FPos;
        if (FPos == start) Fail(u"a name expected");
        return FText.substr(start, FPos - start);
    }
    void Expect(char16_t symbol) {
        SkipBlanks();
        if (FPos >= FText.size() || FText[FPos] != symbol)
            Fail(std::u16string(u"\"") + symbol + u"\" expected");
        ++FPos;
    }
    // The first character alone decides the kind: a quote or "#" starts a text, "[" a set, "-",
    // "$" or a digit a number, and anything else has to be a name.
    TLayoutValue Value() {
        SkipBlanks();
        if (FPos >= FText.size()) Fail(u"a value expected");
        const char16_t c = FText[FPos];
        TLayoutValue v;
        if (c == u'\'' || c == u'#') {
            v.Type = TLayoutValue::Kind::Text;
            v.Text = Text();
        } else if (c == u'[') {
            v.Type = TLayoutValue::Kind::Set;
            v.Members = Set();
        } else if (c == u'-' || c == u'$' || (c >= u'0' && c <= u'9')) {
            // Type stays at its initial Number.
            v.Number = Number();
        } else {
            v.Type = TLayoutValue::Kind::Name;
            v.Text = Identifier();
        }
        return v;
    }
    // Reports the line the reader has reached, which can lie below the faulty spot once blanks
    // have been skipped.
    [[noreturn]] void Fail(const std::u16string& what) const {
        throw TLayoutError{u"line " + platform::Utf8ToUtf16(std::to_string(FLine)) + u": " + what};
    }

private:
    static bool IsNameChar(char16_t c, bool first) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        return letter || (!first && ((c >= u'0' && c <= u'9') || c == u'.'));
    }
    void SkipBlanks() {
        while (FPos < FText.size() && (FText[FPos] == u' ' || FText[FPos] == u'\t' ||
                                       FText[FPos] == u'\r' || FText[FPos] == u'\n')) {
            // Only the line feed counts, so a CR LF pair is one line.
            if (FText[FPos] == u'\n') ++FLine;
            ++FPos;
        }
    }
    // An optional "-", then an optional "$" for hexadecimal, then digits: "-$10" gives -16.
    // Reading stops at the first character that is no digit of the base and leaves it for the next
    // token.
    int64_t Number() {
        bool negative = false;
        if (FText[FPos] == u'-') {
            negative = true;
            ++FPos;
        }
        int base = 10;
        if (FPos < FText.size() && FText[FPos] == u'$') {
            base = 16;
            ++FPos;
        }
        int64_t value = 0;
        size_t digits = 0;
        for (; FPos < FText.size(); ++FPos, ++digits) {
            const int d = DigitValue(FText[FPos], base);
            if (d < 0) break;
            value = value * base + d;
            // Checked after each digit, so value is at most 32 bits wide before the next
            // multiplication and cannot overflow int64_t. The converters narrow the range further.
            if (value > 0xFFFFFFFFll) Fail(u"a number out of range");
        }
        if (digits == 0) Fail(u"a number expected");
        return negative ? -value : value;
    }
    static int DigitValue(char16_t c, int base) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (base == 16 && c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (base == 16 && c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }
    // Quoted pieces ('' is a quote) and character codes (#237), written one after another.
    std::u16string Text() {
        // For example 'It''s'#33 gives It's! from one quoted piece and one code. The pieces must
        // touch, since a blank ends the text.
        std::u16string text;
        while (FPos < FText.size() && (FText[FPos] == u'\'' || FText[FPos] == u'#')) {
            if (FText[FPos] == u'#') {
                ++FPos;
                const int64_t code = Number();
                // A code is one UTF-16 unit, so a character above U+FFFF takes two codes, one for
                // each surrogate.
                if (code < 0 || code > 0xFFFF) Fail(u"a character code out of range");
                text += static_cast<char16_t>(code);
                continue;
            }
            // The loop's start steps over the opening quote. A quoted piece may not run over a
            // line end; a line break inside a text is written as codes, #13#10.
            for (++FPos;; ++FPos) {
                if (FPos >= FText.size() || FText[FPos] == u'\n') Fail(u"an unfinished text");
                if (FText[FPos] != u'\'') {
                    text += FText[FPos];
                } else if (FPos + 1 < FText.size() && FText[FPos + 1] == u'\'') {
                    text += u'\'';
                    // Steps over the first quote of the pair; the loop's own step takes the
                    // second.
                    ++FPos;
                } else {
                    // The break skips the loop's step, so the closing quote is passed here.
                    ++FPos;
                    break;
                }
            }
        }
        return text;
    }
    // Reads names separated by commas. "[]" gives no members, while "[a,]" fails because a name
    // has to follow each comma.
    std::vector<std::u16string> Set() {
        std::vector<std::u16string> members;
        Expect(u'[');
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == u']') {
            ++FPos;
            return members;
        }
        for (;;) {
            members.push_back(Identifier());
            SkipBlanks();
            if (FPos < FText.size() && FText[FPos] == u']') {
                ++FPos;
                return members;
            }
            Expect(u',');
        }
    }

    std::u16string FText;
    // FPos runs from 0 to FText.size(), and every read of FText[FPos] needs a check against the
    // end first. FLine counts from 1.
    size_t FPos = 0;
    int FLine = 1;
};

// ---- Property values checked and stored.

[[noreturn]] void Invalid() {
    throw TLayoutError{u"Invalid property value"};
}

// Both limits are allowed values. They must fit an int themselves, or the cast would change the
// number.
int IntegerIn(const TLayoutValue& v, int64_t low, int64_t high) {
    if (v.Type != TLayoutValue::Kind::Number || v.Number < low || v.Number > high) Invalid();
    return static_cast<int>(v.Number);
}

bool Boolean(const TLayoutValue& v) {
    if (v.Type == TLayoutValue::Kind::Name && v.Text == u"True") return true;
    if (v.Type == TLayoutValue::Kind::Name && v.Text == u"False") return false;
    Invalid();
}

std::u16string TextOf(const TLayoutValue& v) {
    if (v.Type != TLayoutValue::Kind::Text) Invalid();
    return v.Text;
}

// One of the names, in the order of the enumeration.
template <class E, size_t N>
E Named(const TLayoutValue& v, const std::array<const char16_t*, N>& names) {
    if (v.Type == TLayoutValue::Kind::Name)
        for (size_t i = 0; i < N; ++i)
            if (v.Text == names[i]) return static_cast<E>(i);
    Invalid();
}

// Takes a known colour name or a number. In $00FF0000 the high byte of the three is blue, so that
// is pure blue.
platform::Color ColorOf(const TLayoutValue& v) {
    using namespace platform;
    static const std::map<std::u16string, Color> names = {{u"clBlack", clBlack},
                                                          {u"clWhite", clWhite},
                                                          {u"clRed", clRed},
                                                          {u"clBlue", clBlue},
                                                          {u"clNone", clNone},
                                                          {u"clDefault", clDefault},
                                                          {u"clWindow", clWindow},
                                                          {u"clWindowText", clWindowText},
                                                          {u"clBtnFace", clBtnFace},
                                                          {u"clBtnShadow", clBtnShadow},
                                                          {u"clBtnHighlight", clBtnHighlight}};
    if (v.Type == TLayoutValue::Kind::Name) {
        const auto it = names.find(v.Text);
        if (it == names.end()) Invalid();
        return it->second;
    }
    // A number as the platform writes a colour: $00BBGGRR, or a system colour code.
    if (v.Type != TLayoutValue::Kind::Number) Invalid();
    // The reader gives no number above 0xFFFFFFFF, so the cast loses nothing from a positive one;
    // negative ones are refused on the next line.
    const auto n = static_cast<uint32_t>(v.Number);
    if (v.Number < 0 || (n > 0xFFFFFF && !IsSystemColor(n) && n != clNone && n != clDefault))
        Invalid();
    return n;
}

// An icon not listed is off, so "[]" turns off all three, whereas a layout without BorderIcons
// leaves the form's icons alone. Naming an icon twice changes nothing.
TZuLayoutBorderIcons IconsOf(const TLayoutValue& v) {
    if (v.Type != TLayoutValue::Kind::Set) Invalid();
    TZuLayoutBorderIcons icons;
    for (const std::u16string& m : v.Members) {
        if (m == u"biSystemMenu")
            icons.SystemMenu = true;
        else if (m == u"biMinimize")
            icons.Minimize = true;
        else if (m == u"biMaximize")
            icons.Maximize = true;
        else
            Invalid();
    }
    return icons;
}

using TSetter = std::function<void(TZuFormLayout&, const TLayoutValue&)>;

// Makes a setter from a field and its converter. The conversion runs before the assignment, so a
// refused value leaves the field as it was.
template <class T>
TSetter Store(std::optional<T> TZuFormLayout::*field, T (*convert)(const TLayoutValue&)) {
    return [field, convert](TZuFormLayout& l, const TLayoutValue& v) { l.*field = convert(v); };
}

TSetter Coordinate(std::optional<int> TZuFormLayout::*field, int64_t low = -32768) {
    return [field, low](TZuFormLayout& l, const TLayoutValue& v) {
        l.*field = IntegerIn(v, low, 32767);
    };
}

// The properties a layout may name; any other name is an error in ReadObject. A new property needs
// a field in TZuFormLayout, an entry here and a use in TZuForm::ApplyLayout. The table is built on
// the first call and shared by all later ones.
const std::map<std::u16string, TSetter>& Setters() {
    using L = TZuFormLayout;
    static const std::map<std::u16string, TSetter> setters = {
        {u"Left", Coordinate(&L::Left)},
        {u"Top", Coordinate(&L::Top)},
        {u"Width", Coordinate(&L::Width, 0)},
        {u"Height", Coordinate(&L::Height, 0)},
        {u"ClientWidth", Coordinate(&L::ClientWidth, 0)},
        {u"ClientHeight", Coordinate(&L::ClientHeight, 0)},
        {u"Tag", [](L& l, const TLayoutValue& v) { l.Tag = IntegerIn(v, INT32_MIN, INT32_MAX); }},
        {u"Caption", Store(&L::Caption, &TextOf)},
        {u"Style", Store(&L::Style, &TextOf)},
        {u"Color", Store(&L::Color, &ColorOf)},
        {u"TransparentColorValue", Store(&L::TransparentColorValue, &ColorOf)},
        {u"BorderIcons", Store(&L::BorderIcons, &IconsOf)},
        {u"BorderStyle",
         [](L& l, const TLayoutValue& v) {
             // Named casts the position in the array to the enumeration, so both must keep the
             // same order: bsSizeable is at index 2, and so is TZuLayoutBorderStyle::Sizeable.
             l.BorderStyle = Named<TZuLayoutBorderStyle>(
                 v,
                 std::array{u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow"});
         }},
        {u"Position",
         [](L& l, const TLayoutValue& v) {
             l.Position =
                 Named<TZuLayoutPosition>(v, std::array{u"poDesigned", u"poScreenCenter",
                                                        u"poOwnerFormCenter", u"poMainFormCenter"});
         }},
        {u"TranslateType",
         [](L& l, const TLayoutValue& v) {
             l.TranslateType =
                 Named<TTranslateType>(v, std::array{u"trNone", u"trAll", u"trBasic"});
         }},
        {u"TranslateModul",
         [](L& l, const TLayoutValue& v) {
             l.TranslateModul =
                 Named<TTranslateModul>(v, std::array{u"trmAuto", u"trmZuvero", u"trmGlobal"});
         }},
        {u"ReadOnly", Store(&L::ReadOnly, &Boolean)},
        {u"Enabled", Store(&L::Enabled, &Boolean)},
        {u"ShowHint", Store(&L::ShowHint, &Boolean)},
        {u"AlphaBlend", Store(&L::AlphaBlend, &Boolean)},
        {u"TransparentColor", Store(&L::TransparentColor, &Boolean)},
        {u"DoubleBuffered", Store(&L::DoubleBuffered, &Boolean)},
        {u"AutoScroll", Store(&L::AutoScroll, &Boolean)},
        {u"ParentFont", Store(&L::ParentFont, &Boolean)},
        {u"ScreenSnap", Store(&L::ScreenSnap, &Boolean)},
        {u"AlphaBlendValue",
         [](L& l, const TLayoutValue& v) { l.AlphaBlendValue = IntegerIn(v, 0, 255); }},
        {u"SnapBuffer", [](L& l, const TLayoutValue& v) { l.SnapBuffer = IntegerIn(v, 0, 32767); }},
    };
    return setters;
}

std::u16string DecodeLayout(const std::vector<uint8_t>& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The byte-order mark is no blank to the reader; left in, it would make the first name fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return platform::Utf8ToUtf16(text);
}

// Reads "object name: class", then "name = value" pairs up to "end". A property given twice keeps
// its last value.
TZuFormLayout ReadObject(TLayoutReader& reader, const std::u16string& className) {
    const std::u16string header = reader.Identifier();
    if (header != u"object" && header != u"inherited") reader.Fail(u"\"object\" expected");
    reader.Identifier();  // the form's name
    reader.Expect(u':');
    if (reader.Identifier() != className) reader.Fail(u"the layout of another class");
    TZuFormLayout layout;
    for (;;) {
        if (reader.AtEnd()) reader.Fail(u"\"end\" expected");
        // Taken before the value is read, so that a refused value is reported at the line of its
        // property name.
        const int line = reader.Line();
        const std::u16string name = reader.Identifier();
        if (name == u"end") break;
        if (name == u"object" || name == u"inherited" || name == u"inline")
            reader.Fail(u"a component inside the form (the form's controls are made in code)");
        const auto setter = Setters().find(name);
        if (setter == Setters().end()) reader.Fail(u"Property " + name + u" does not exist");
        reader.Expect(u'=');
        const TLayoutValue value = reader.Value();
        try {
            setter->second(layout, value);
        } catch (const TLayoutError& e) {
            throw TLayoutError{u"line " + platform::Utf8ToUtf16(std::to_string(line)) + u": " +
                               className + u"." + name + u": " + e.Message};
        }
    }
    if (!reader.AtEnd()) reader.Fail(u"text after \"end\"");
    return layout;
}

}  // namespace

// Exactly one of Layout and Error is filled on return. A layout of just kMaxFormLayoutBytes is
// still read, and an empty one fails for want of a name.
TZuFormLayoutRead ReadFormLayout(const std::vector<uint8_t>& bytes,
                                 const std::u16string& className) {
    TZuFormLayoutRead result;
    const std::u16string prefix = u"Error reading " + className + u": ";
    if (bytes.size() > kMaxFormLayoutBytes) {
        result.Error = prefix + u"the layout is too long";
        return result;
    }
    TLayoutReader reader(DecodeLayout(bytes));
    try {
        result.Layout = ReadObject(reader, className);
    } catch (const TLayoutError& e) {
        result.Error = prefix + e.Message;
    }
    return result;
}

}  // namespace zu

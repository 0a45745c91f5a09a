// Reading the source: the plain-text mode of TTextString and the HTML dialect of THTMLString.

#include <algorithm>
#include <optional>
#include <string>

#include "toolkit/htmltext/HTMLTextString.h"
#include "toolkit/htmltext/HtmlTables.h"
#include "toolkit/htmltext/StyleStack.h"

namespace htmltext {

namespace {
// Stands for a line break in the plain text, whatever form the break had in the source.
constexpr char16_t kLineSeparator = u'\u2028';
// Placeholder that gives an image a position in the plain text; what to draw is kept in its style.
constexpr char16_t kObject = u'\uFFFC';
}  // namespace

// Copies the source character by character, turning line ends, tabs and accelerator marks into
// styled characters. The three styles it needs are made once before the loop.
void TTextString::Parse() {
    TStyleArgs args = InitialArgs();
    TStyleObj* normal = FindOrCreateStyle(args);
    args.accel = true;
    TStyleObj* accel = FindOrCreateStyle(args);
    // The accelerator flag is cleared first because the same argument set is reused for the tab
    // style.
    args.accel = false;
    // A tab stays a single blank in the plain text and gets its width from the multiplier, so it
    // takes one index, not eight.
    args.multiply = 8;
    TStyleObj* tab = FindOrCreateStyle(args);

    const std::u16string& src = FValue;
    const size_t n = src.size();
    FPlainText.reserve(n);
    FStyleArray.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char16_t ch = src[i];
        if (ch == u'\r' || ch == u'\n') {
            Append(kLineSeparator, normal);
            // Either order of the two characters counts as one break: "\r\n" and "\n\r" give one
            // separator, while "\n\n" gives two.
            char16_t pair = ch == u'\r' ? u'\n' : u'\r';
            if (i + 1 < n && src[i + 1] == pair) ++i;
        } else if (ch == u'\t') {
            Append(u' ', tab);
        } else if (ch == u'&' && FShowAccelChar) {
            if (i + 1 >= n) break;  // a trailing ampersand marks nothing
            // The marked character is consumed here together with its ampersand. "Save &As"
            // becomes "Save As" with the A in the accelerator style and listed in upper case, and
            // "&&" becomes one plain ampersand.
            char16_t next = src[++i];
            if (next == u'&') {
                Append(u'&', normal);
            } else {
                Append(next, accel);
                FAccelatorList.push_back(UpperChar(next));
            }
        } else {
            Append(ch, normal);
        }
    }
}

namespace {

bool IsWs(char16_t c) {
    return c == u'\t' || c == u' ' || c == u'\u00A0';
}
bool IsWsOrEol(char16_t c) {
    return IsWs(c) || c == u'\r' || c == u'\n';
}
bool IsTextSpace(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ' || c == u'\u200B';
}
bool IsEntityNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}
bool EndsWithBreakBefore(std::u16string_view name) {
    return name == u"LI" || name == u"UL" || name == u"OL" || name == u"P" ||
           (name.size() == 2 && name[0] == u'H' && name[1] >= u'1' && name[1] <= u'6');
}

// Reads the source character by character and tells its sink what it found: text characters,
// runs of white space, accelerator marks and complete tags with their attributes. Entities are
// resolved here, in text and in attribute values alike.
template <class TSink>
class THtmlTokenizer {
public:
    // With a positive `cutFrom` the tokenizer also finds the shortest source length of at least
    // `cutFrom` that splits no tag or entity.
    THtmlTokenizer(std::u16string_view src, TSink& sink, int cutFrom)
        : FSrc(src), FSink(sink), FCutFrom(cutFrom), FCut(cutFrom > 0 ? -1 : 0) {}

    void Run() {
        while (FPos < FSrc.size())
            if (Step(FSrc[FPos])) ++FPos;
    }
    int Cut() const { return FCut < 0 ? int(FSrc.size()) : FCut; }

private:
    enum class St {
        Text,
        Entity,
        TagOpen,
        TagName,
        BetweenAttr,
        AttrName,
        BeforeValue,
        Unquoted,
        DoubleQuoted,
        SingleQuoted,
        Comment1,
        Comment2,
        Comment,
        CommentDash1,
        CommentDash2
    };
    static bool IsValueState(St s) {
        return s == St::Unquoted || s == St::DoubleQuoted || s == St::SingleQuoted;
    }

    // Each step reads one character; false when the same position must be read again (in the
    // state the step has moved to).
    bool Step(char16_t ch) {
        switch (FSt) {
            case St::Text:
                return InText(ch);
            case St::Entity:
                return InEntity(ch);
            case St::TagOpen:
            case St::TagName:
                return InTagName(ch);
            case St::BetweenAttr:
                return BetweenAttributes(ch);
            case St::AttrName:
                return InAttributeName(ch);
            case St::BeforeValue:
                return BeforeValue(ch);
            case St::Unquoted:
                return InUnquotedValue(ch);
            case St::DoubleQuoted:
            case St::SingleQuoted:
                return InQuotedValue(ch);
            case St::Comment1:
            case St::Comment2:
                return InCommentOpening(ch);
            case St::Comment:
            case St::CommentDash1:
            case St::CommentDash2:
                return InComment(ch);
        }
        return true;
    }

    bool InText(char16_t ch) {
        const bool space = IsTextSpace(ch);
        if (FCut < 0 && !space && int(FPos + 1) > FCutFrom) FCut = int(FPos);
        if (space)
            FSink.Space();
        else if (ch == u'&')
            StartEntity(St::Text);
        else if (ch == u'<')
            StartTag();
        else
            FSink.Text(ch);
        return true;
    }

    bool InEntity(char16_t ch) {
        if (ch == u'&' && FPos == FEntityNameStart) {
            FSink.AccelMark();
            FSt = FEntityReturn;
        } else if (IsEntityNameChar(ch)) {
            FEntityName.push_back(ch);
        } else if (ch == u';') {
            EndEntity();
        } else if (IsValueState(FEntityReturn)) {
            // Not an entity: the ampersand and what follows are value characters.
            FAttrValue.push_back(u'&');
            FSt = FEntityReturn;
            FPos = FEntityNameStart;
            return false;
        } else {
            FSt = St::Text;  // a malformed entity in text swallows itself and this one
        }
        return true;
    }

    bool InTagName(char16_t ch) {
        if (ch == u'/' && FSt == St::TagOpen) {
            FClosing = true;
            FTagStart = FPos + 1;
        } else if (ch == u'>') {
            FTagName = FSrc.substr(FTagStart, FPos - FTagStart);
            EndTag();
        } else if (IsWsOrEol(ch)) {
            FTagName = FSrc.substr(FTagStart, FPos - FTagStart);
            FSt = St::BetweenAttr;
        } else if (ch == u'!') {
            FTagName.clear();
            FSt = St::Comment1;
        } else {
            FSt = St::TagName;
        }
        return true;
    }

    bool BetweenAttributes(char16_t ch) {
        if (ch == u'>') {
            EndTag();
        } else if (!IsWsOrEol(ch)) {
            FAttrName.assign(1, ch);
            FAttrValue.clear();
            FSt = St::AttrName;
        }
        return true;
    }

    bool InAttributeName(char16_t ch) {
        if (ch == u'=' || IsWsOrEol(ch)) {
            FSt = St::BeforeValue;
        } else if (ch == u'>') {
            FAttrValue.clear();
            AddAttribute();
            EndTag();
        } else {
            FAttrName.push_back(ch);
        }
        return true;
    }

    bool BeforeValue(char16_t ch) {
        if (ch == u'"' || ch == u'\'') {
            FAttrValue.clear();
            FSt = ch == u'"' ? St::DoubleQuoted : St::SingleQuoted;
        } else if (ch == u'>') {
            FAttrValue.clear();
            AddAttribute();
            EndTag();
        } else if (ch == u'&') {
            FAttrValue.clear();
            StartEntity(St::Unquoted);
        } else if (!IsWsOrEol(ch)) {
            FAttrValue.assign(1, ch);
            FSt = St::Unquoted;
        }
        return true;
    }

    bool InUnquotedValue(char16_t ch) {
        if (IsWsOrEol(ch)) {
            AddAttribute();
            FSt = St::BetweenAttr;
        } else if (ch == u'>') {
            AddAttribute();
            EndTag();
        } else if (ch == u'&') {
            FAttrValue.clear();
            StartEntity(St::Unquoted);
        } else {
            FAttrValue.push_back(ch);
        }
        return true;
    }

    bool InQuotedValue(char16_t ch) {
        if (ch == (FSt == St::DoubleQuoted ? u'"' : u'\'')) {
            AddAttribute();
            FSt = St::BetweenAttr;
        } else if (ch == u'&') {
            StartEntity(FSt);
        } else {
            FAttrValue.push_back(ch);
        }
        return true;
    }

    // After "<!": "--" opens a comment; anything else is a declaration, read as a nameless tag
    // and ignored at its end, so that the text after it still shows.
    bool InCommentOpening(char16_t ch) {
        if (ch != u'-') {
            FSt = St::BetweenAttr;
            return false;
        }
        FSt = FSt == St::Comment1 ? St::Comment2 : St::Comment;
        return true;
    }

    // Inside a comment, until "-->".
    bool InComment(char16_t ch) {
        if (FSt == St::Comment) {
            if (ch == u'-') FSt = St::CommentDash1;
        } else if (FSt == St::CommentDash1) {
            FSt = ch == u'-' ? St::CommentDash2 : St::Comment;
        } else if (ch == u'>') {
            FSt = St::Text;
        } else if (ch != u'-') {
            FSt = St::Comment;
        }
        return true;
    }

    void StartEntity(St returnTo) {
        FEntityReturn = returnTo;
        FEntityName.clear();
        FEntityNameStart = FPos + 1;
        FSt = St::Entity;
    }

    // An unknown entity stands for a space.
    void EndEntity() {
        const auto found = FEntityName.empty() ? std::nullopt : LookupEntity(FEntityName);
        const char16_t value = found ? *found : u' ';
        FSt = FEntityReturn;
        if (FSt == St::Text)
            FSink.Text(value);
        else
            FAttrValue.push_back(value);
    }

    void StartTag() {
        FTagStart = FPos + 1;
        FClosing = false;
        FParams.Clear();
        FTagName.clear();
        FSt = St::TagOpen;
    }

    void EndTag() {
        FSt = St::Text;
        FSink.Tag(UpperCase(FTagName), FClosing, FParams);
    }

    void AddAttribute() { FParams.Add(LowerAscii(FAttrName), FAttrValue); }

    std::u16string_view FSrc;
    TSink& FSink;
    const int FCutFrom;
    int FCut;  // -1 while still looking for the cut
    size_t FPos = 0;
    St FSt = St::Text;
    St FEntityReturn = St::Text;
    size_t FTagStart = 0;
    size_t FEntityNameStart = 0;
    bool FClosing = false;
    std::u16string FTagName, FAttrName, FAttrValue, FEntityName;
    TTagParams FParams;
};

// The marker in front of a list item.
struct TListMarker {
    std::u16string text;
    double relFontSize = 1;
    bool numbered = false;  // a number: the next item takes the next one
};

}  // namespace

// Turns what the tokenizer finds into the text object's plain text and styles, through the style
// stack of the open tags.
class THTMLString::TBuilder {
public:
    explicit TBuilder(THTMLString& text)
        : FText(text),
          FStack(text.FInitFontName, text.FInitFontHeight, text.FInitFontColor, text.FInitFontStyle,
                 text.FInitFontHeight) {
        bool changed = false;
        FStack.UpdateStyle(changed, FText.FAnchorColor, FRec);
    }

    // A run of white space shows as one space, and none after a line break.
    void Space() {
        if (FWasSpace) return;
        EmitText(u' ');
        FWasSpace = true;
    }

    void Text(char16_t ch) {
        EmitText(ch);
        FWasSpace = false;
    }

    // "&&": the next text character is the accelerator.
    void AccelMark() {
        if (FText.FShowAccelChar) FAccelMark = true;
    }

    void Tag(const std::u16string& name, bool closing, const TTagParams& params) {
        if (name.empty()) return;
        if (closing)
            EndTag(name);
        else
            StartTag(name, params);
    }

private:
    TStyleArgs ArgsFromRec() const {
        TStyleArgs a;
        a.fontName = FRec.FontName;
        a.fontHeight = FRec.FontHeight;
        a.fontColor = FRec.FontColor;
        a.fontStyle = FRec.FontStyle;
        a.listIndent = FListIndent;
        a.subSupYOff = FRec.SubSupYOffs;
        a.imgListIndex = FRec.ImgListIndex;
        a.url = FRec.URLStr;
        a.marginTopQEM = FRec.MarginTopQEM;
        a.marginBottomEM = FRec.MarginBottomEM;
        a.strike = FRec.Strike;
        return a;
    }

    TStyleObj* CurrentStyle() {
        if (!FCur) FCur = FText.FindOrCreateStyle(ArgsFromRec());
        return FCur;
    }

    // Computes the style of the open tags again; a new list level also moves the indent.
    void UpdateStyle() {
        const int oldLevel = FRec.ListLevel;
        bool changed = false;
        FStack.UpdateStyle(changed, FText.FAnchorColor, FRec);
        if (FRec.ListLevel != oldLevel) {
            FListIndent = FRec.ListLevel > 0
                              ? FText.Environment().DpiPix(std::max(0, FRec.ListLevel * 40 - 8))
                              : 0;
            changed = true;
        }
        if (changed) FCur = nullptr;
    }

    void Emit(char16_t ch, TStyleObj* style) {
        if (style->FX.marginBottomEM != 0) MoveBottomMarginTo(int(FText.FPlainText.size()));
        FText.Append(ch, style);
        if (style->FX.marginTopQEM != 0) {
            // Only the first character of a block carries its top margin.
            FStack.TopMarginWasUsed();
            UpdateStyle();
            FCur = nullptr;
        }
    }

    // Only the last character of a block keeps the block's bottom margin.
    void MoveBottomMarginTo(int idx) {
        const int last = FStack.LastMarginBottomIdx();
        if (last >= 0 && last < idx && FText.FStyleArray[last]->FX.marginBottomEM != 0) {
            TStyleArgs a = FText.FStyleArray[last]->FX;
            a.marginBottomEM = 0;
            FText.FStyleArray[last] = FText.FindOrCreateStyle(a);
        }
        FStack.SetLastMarginBottomIdx(idx);
    }

    void EmitText(char16_t ch) {
        if (!FAccelMark) {
            Emit(ch, CurrentStyle());
            return;
        }
        TStyleArgs a = ArgsFromRec();
        a.accel = true;
        Emit(ch, FText.FindOrCreateStyle(a));
        FText.FAccelatorList.push_back(UpperChar(ch));
        FAccelMark = false;
        FCur = nullptr;
    }

    void EnsureLineBreak() {
        if (FText.FPlainText.empty() || FText.FPlainText.back() == kLineSeparator) return;
        Emit(kLineSeparator, CurrentStyle());
        FWasSpace = true;
    }

    void EndTag(const std::u16string& name) {
        if (EndsWithBreakBefore(name)) EnsureLineBreak();
        FStack.MakeEndOfTag(name);
        UpdateStyle();
    }

    void StartTag(const std::u16string& name, const TTagParams& params) {
        bool styleNeeded = false, spaceAfter = false;
        FStack.TestStartOfTag(name, styleNeeded, spaceAfter);
        if (name == u"BR") {
            Emit(kLineSeparator, CurrentStyle());
            FWasSpace = true;
        } else if (name == u"LI") {
            EnsureLineBreak();
            EmitMarker(params);
        } else if (name == u"IMG" || name == u"ICO") {
            EmitImage(params, name == u"ICO");
        } else {
            if (name == u"P" || EndsWithBreakBefore(name)) EnsureLineBreak();
            if (spaceAfter) FWasSpace = true;
            PushTag(name, params, styleNeeded);
        }
    }

    // A tag that styles what follows; some need the metrics of the style they start in.
    void PushTag(const std::u16string& name, const TTagParams& params, bool styleNeeded) {
        const platform::TextMetrics* tm = nullptr;
        if (styleNeeded)
            tm = &CurrentStyle()->FTM;
        else if (FCur)
            tm = &FCur->FTM;
        FStack.MakeStartOfTag(params, name, tm);
        UpdateStyle();
    }

    // A "type" attribute names a bullet; otherwise the list's own bullet or number.
    TListMarker ListMarker(const TTagParams& params) const {
        TListMarker m;
        std::optional<TBullet> bullet;
        if (const auto* type = params.Value(u"type")) bullet = LookupBullet(*type);
        if (bullet) {
            m.text.assign(1, bullet->ch);
            m.relFontSize = bullet->relSize;
        } else if (FRec.ListCharNum < 0) {
            std::string digits = std::to_string(-(long long)FRec.ListCharNum) + ".";
            m.text.assign(digits.begin(), digits.end());
            m.numbered = true;
        } else {
            m.text.assign(1, char16_t(FRec.ListCharNum));
            m.relFontSize = FRec.ListCharNumRelFontSize;
        }
        return m;
    }

    void EmitMarker(const TTagParams& params) {
        if (FRec.ListLevel <= 0) return;  // an item outside any list shows no marker
        const TListMarker marker = ListMarker(params);
        TStyleArgs a = ArgsFromRec();
        a.listItemStart = true;
        a.relFontSize = marker.relFontSize;
        a.marginBottomEM = 0;  // the item text after it ends the block, never the marker
        TStyleObj* style = FText.FindOrCreateStyle(a);
        for (char16_t ch : marker.text) Emit(ch, style);
        if (marker.numbered) {
            FStack.GoToNextItemNumber();
            UpdateStyle();
        }
        FCur = nullptr;
        FWasSpace = true;
    }

    // "idx:N" is image N of the list; "ssys:" and "lsys:" name a file whose system icon is shown.
    // Without a source the image is a space.
    void EmitImage(const TTagParams& params, bool ico) {
        const auto* src = params.Value(u"src");
        if (!src) {
            Emit(u' ', CurrentStyle());
            FWasSpace = true;
            return;
        }
        const std::u16string lower = LowerAscii(*src);
        TStyleArgs a = ArgsFromRec();
        a.imgICO = ico;
        a.imgMode = imImageList;
        if (lower.starts_with(u"idx:")) {
            a.imgIdx = StrToIntDef(std::u16string_view(*src).substr(4), 0);
        } else if (lower.starts_with(u"ssys:")) {
            a.imgMode = imSysImageListSmall;
            a.imgName = src->substr(5);
        } else if (lower.starts_with(u"lsys:")) {
            a.imgMode = imSysImageListLarge;
            a.imgName = src->substr(5);
        }
        Emit(kObject, FText.FindOrCreateStyle(a));
        FCur = nullptr;
        FWasSpace = false;
    }

    THTMLString& FText;
    TStyleStack FStack;
    TStyleInfoRec FRec;
    TStyleObj* FCur = nullptr;  // the style of plain text here, made when first needed
    int FListIndent = 0;
    bool FWasSpace = true;
    bool FAccelMark = false;
};

void THTMLString::Parse() {
    FPlainText.reserve(FValue.size());
    FStyleArray.reserve(FValue.size());
    if (FCorrectPlainTextLength < 0) FCorrectPlainTextLength = 0;
    TBuilder builder(*this);
    THtmlTokenizer<TBuilder> tokenizer(FValue, builder, FCorrectPlainTextLength);
    tokenizer.Run();
    if (FCorrectPlainTextLength > 0) FCorrectPlainTextLength = tokenizer.Cut();
    FPlainText.shrink_to_fit();
    FStyleArray.shrink_to_fit();
}

}  // namespace htmltext

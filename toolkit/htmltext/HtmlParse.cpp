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

// States of the HTML reader. Comment1 and Comment2 follow the opening of a comment, and the two
// dash states follow its end.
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

bool IsWs(char16_t c) {
    return c == u'\t' || c == u' ' || c == u'\u00A0';
}
bool IsWsOrEol(char16_t c) {
    return IsWs(c) || c == u'\r' || c == u'\n';
}
// The no-break space is missing here on purpose of the collapsing rule: it reaches the output as a
// character, although IsWs lets it separate attributes. The zero-width space, in turn, collapses
// like a blank.
bool IsTextSpace(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ' || c == u'\u200B';
}
bool IsEntityNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}
// A broken entity is handled differently inside attribute values than in text, and this tells the
// two apart.
bool IsValueState(St s) {
    return s == St::Unquoted || s == St::DoubleQuoted || s == St::SingleQuoted;
}
// Block tags that must begin on a new line. Both opening and closing tags are tested, and the name
// must already be in upper case: "H1" to "H6" match, "H7" does not.
bool EndsWithBreakBefore(std::u16string_view name) {
    return name == u"LI" || name == u"UL" || name == u"OL" || name == u"P" ||
           (name.size() == 2 && name[0] == u'H' && name[1] >= u'1' && name[1] <= u'6');
}

}  // namespace

// Walks the source once with a state machine. Tags change the style stack, UpdateStyle turns the
// stack into rec, and characters are emitted with a style built from rec.
void THTMLString::Parse() {
    const std::u16string& src = FValue;
    const size_t n = src.size();
    FPlainText.reserve(n);
    FStyleArray.reserve(n);

    if (FCorrectPlainTextLength < 0) FCorrectPlainTextLength = 0;
    // The given length is a source position that is moved forward to the next non-space character
    // met in the text state. In "ab <b>c", 2 becomes 3, the start of the tag, and 4, inside the
    // tag, becomes 6.
    const int correctFrom = FCorrectPlainTextLength;
    bool correcting = correctFrom > 0;

    TStyleStack stack(FInitFontName, FInitFontHeight, FInitFontColor, FInitFontStyle,
                      FInitFontHeight);
    TStyleInfoRec rec;
    bool changed = false;
    stack.UpdateStyle(changed, FAnchorColor, rec);
    // Cached style for the current rec; null means it must be built again. Code that changes rec
    // or listIndent has to clear it, or later text would keep the old look.
    TStyleObj* cur = nullptr;
    int listIndent = 0;
    // Starts as true so that blanks at the very beginning are dropped.
    bool wasSpace = true;
    bool accelMark = false;
    TTagParams params;

    auto argsFromRec = [&]() {
        TStyleArgs a;
        a.fontName = rec.FontName;
        a.fontHeight = rec.FontHeight;
        a.fontColor = rec.FontColor;
        a.fontStyle = rec.FontStyle;
        a.listIndent = listIndent;
        a.subSupYOff = rec.SubSupYOffs;
        a.imgListIndex = rec.ImgListIndex;
        a.url = rec.URLStr;
        a.marginTopQEM = rec.MarginTopQEM;
        a.marginBottomEM = rec.MarginBottomEM;
        a.strike = rec.Strike;
        return a;
    };
    // The style is looked up when a character first needs it, so a run of tags with no text
    // between them does not create one for each step.
    auto currentStyle = [&]() {
        if (!cur) cur = FindOrCreateStyle(argsFromRec());
        return cur;
    };
    // Must follow each change to the stack, because text is styled from rec and not from the stack
    // itself.
    auto updateStyle = [&]() {
        int oldLevel = rec.ListLevel;
        stack.UpdateStyle(changed, FAnchorColor, rec);
        if (rec.ListLevel != oldLevel) {
            // Before DPI scaling, level 1 indents by 32 and level 2 by 72; outside a list the
            // indent is 0.
            listIndent =
                rec.ListLevel > 0 ? Environment().DpiPix(std::max(0, rec.ListLevel * 40 - 8)) : 0;
            changed = true;
        }
        if (changed) cur = nullptr;
    };
    // Every character of the HTML output passes through here, which keeps the block margins right.
    // The index is taken before Append, so it is the position of the new character.
    auto emit = [&](char16_t ch, TStyleObj* style) {
        const int idx = int(FPlainText.size());
        if (style->FX.marginBottomEM != 0) {
            // Only the last character of a block keeps the block's bottom margin.
            int last = stack.LastMarginBottomIdx();
            if (last >= 0 && last < idx && FStyleArray[last]->FX.marginBottomEM != 0) {
                // The earlier character is given another style object instead of having its own
                // edited, because other characters may share that object.
                TStyleArgs a = FStyleArray[last]->FX;
                a.marginBottomEM = 0;
                FStyleArray[last] = FindOrCreateStyle(a);
            }
            stack.SetLastMarginBottomIdx(idx);
        }
        Append(ch, style);
        if (style->FX.marginTopQEM != 0) {
            // Only the first character of a block carries its top margin.
            stack.TopMarginWasUsed();
            updateStyle();
            // Dropped even if updateStyle saw no change, so the next character cannot reuse the
            // style with the top margin.
            cur = nullptr;
        }
    };
    // The accelerator mark is used up by the next character emitted through here, which gets a
    // one-off style. The cache is cleared afterwards so that the following text is looked up
    // afresh.
    auto emitText = [&](char16_t ch) {
        if (accelMark) {
            TStyleArgs a = argsFromRec();
            a.accel = true;
            emit(ch, FindOrCreateStyle(a));
            FAccelatorList.push_back(UpperChar(ch));
            accelMark = false;
            cur = nullptr;
        } else {
            emit(ch, currentStyle());
        }
    };
    // Adds nothing at the start of the text or right after another separator, so neighbouring
    // block tags do not pile up empty lines.
    auto ensureLineBreak = [&]() {
        if (!FPlainText.empty() && FPlainText.back() != kLineSeparator) {
            emit(kLineSeparator, currentStyle());
            wasSpace = true;
        }
    };
    // Writes the bullet or number of a list item. A known type attribute on the item wins over the
    // list's own marker and leaves the numbering where it was.
    auto emitMarker = [&]() {
        if (rec.ListLevel <= 0) return;  // an item outside any list shows no marker
        std::u16string marker;
        double rel = 1;
        bool advance = false;
        std::optional<TBullet> bullet;
        if (const auto* type = params.Value(u"type")) bullet = LookupBullet(*type);
        if (bullet) {
            marker.assign(1, bullet->ch);
            rel = bullet->relSize;
        } else if (rec.ListCharNum < 0) {
            // A negative ListCharNum holds an item number: -3 gives "3.". Widening before the
            // minus keeps the smallest int from overflowing. Other values are the bullet character
            // itself.
            std::string digits = std::to_string(-(long long)rec.ListCharNum) + ".";
            marker.assign(digits.begin(), digits.end());
            advance = true;
        } else {
            marker.assign(1, char16_t(rec.ListCharNum));
            rel = rec.ListCharNumRelFontSize;
        }
        TStyleArgs a = argsFromRec();
        a.listItemStart = true;
        a.relFontSize = rel;
        a.marginBottomEM = 0;  // the item text after it ends the block, never the marker
        TStyleObj* style = FindOrCreateStyle(a);
        for (char16_t ch : marker) emit(ch, style);
        if (advance) {
            stack.GoToNextItemNumber();
            // Brings the advanced number into rec before the next item reads it.
            updateStyle();
        }
        cur = nullptr;
        // Blanks between the item tag and its text are dropped.
        wasSpace = true;
    };
    auto emitImage = [&](bool ico) {
        const auto* srcAttr = params.Value(u"src");
        if (!srcAttr) {
            // An image without a source leaves one blank, and blanks after it collapse into it.
            emit(u' ', currentStyle());
            wasSpace = true;
            return;
        }
        // The prefix is matched in lower case, but the rest is cut from the original value, so the
        // case of a name is kept. "IDX:5" gives index 5, and an unreadable number gives 0.
        std::u16string lower = LowerAscii(*srcAttr);
        TStyleArgs a = argsFromRec();
        a.imgICO = ico;
        a.imgMode = imImageList;
        if (lower.starts_with(u"idx:")) {
            a.imgIdx = StrToIntDef(std::u16string_view(*srcAttr).substr(4), 0);
        } else if (lower.starts_with(u"ssys:")) {
            a.imgMode = imSysImageListSmall;
            a.imgName = srcAttr->substr(5);
        } else if (lower.starts_with(u"lsys:")) {
            a.imgMode = imSysImageListLarge;
            a.imgName = srcAttr->substr(5);
        }
        emit(kObject, FindOrCreateStyle(a));
        cur = nullptr;
        // An image counts as visible content, so a blank after it is kept.
        wasSpace = false;
    };

    St st = St::Text;
    St entityReturn = St::Text;
    size_t tagStart = 0, entityNameStart = 0;
    bool closing = false;
    std::u16string tagName, attrName, attrValue, entityName;

    auto handleTag = [&]() {
        std::u16string name = UpperCase(tagName);
        // Set first so that each return below leaves the reader in the text state.
        st = St::Text;
        // Declarations and "<>" arrive with an empty name and have no effect.
        if (name.empty()) return;
        if (closing) {
            // The break comes before the stack is popped, so the separator still has the style of
            // the block being closed.
            if (EndsWithBreakBefore(name)) ensureLineBreak();
            stack.MakeEndOfTag(name);
            updateStyle();
            return;
        }
        bool styleNeeded = false, spaceAfter = false;
        stack.TestStartOfTag(name, styleNeeded, spaceAfter);
        if (name == u"BR") {
            // Added unconditionally, unlike ensureLineBreak, so two BR tags in a row give an empty
            // line. BR, LI and images return before MakeStartOfTag and so open nothing on the
            // stack.
            emit(kLineSeparator, currentStyle());
            wasSpace = true;
            return;
        }
        if (name == u"LI") {
            ensureLineBreak();
            emitMarker();
            return;
        }
        if (name == u"IMG" || name == u"ICO") {
            emitImage(name == u"ICO");
            return;
        }
        if (name == u"P" || EndsWithBreakBefore(name)) ensureLineBreak();
        if (spaceAfter) wasSpace = true;
        // Metrics of the style in force before the tag. If the tag needs them, the style is
        // created now; otherwise a cached one is passed if there is one, and the pointer may be
        // null.
        const platform::TextMetrics* tm = nullptr;
        if (styleNeeded)
            tm = &currentStyle()->FTM;
        else if (cur)
            tm = &cur->FTM;
        stack.MakeStartOfTag(params, name, tm);
        updateStyle();
    };
    // Names are stored in lower case because lookups such as "src" and "type" use it; values stay
    // as written.
    auto addAttr = [&]() { params.Add(LowerAscii(attrName), attrValue); };
    auto startEntity = [&](St returnTo, size_t i) {
        entityReturn = returnTo;
        entityName.clear();
        // Start of the name after the ampersand. It serves to recognise a doubled ampersand and as
        // the point to go back to when the entity proves false.
        entityNameStart = i + 1;
        st = St::Entity;
    };

    size_t i = 0;
    // A branch that uses continue skips the increment, so the same position, or one set by the
    // branch, is read again in the new state.
    while (i < n) {
        const char16_t ch = src[i];
        switch (st) {
            case St::Text:
                if (correcting && !IsTextSpace(ch) && int(i + 1) > correctFrom) {
                    FCorrectPlainTextLength = int(i);
                    correcting = false;
                }
                // A run of blanks and line ends becomes one blank: "a \n b" gives "a b".
                if (IsTextSpace(ch)) {
                    if (!wasSpace) {
                        emitText(u' ');
                        wasSpace = true;
                    }
                } else if (ch == u'&') {
                    startEntity(St::Text, i);
                } else if (ch == u'<') {
                    tagStart = i + 1;
                    closing = false;
                    // Cleared for each tag so that attributes of the previous one do not carry
                    // over.
                    params.Clear();
                    tagName.clear();
                    st = St::TagOpen;
                } else {
                    emitText(ch);
                    wasSpace = false;
                }
                break;
            case St::Entity:
                // In HTML the accelerator mark is a doubled ampersand, where the plain-text mode
                // uses a single one. With FShowAccelChar off, the pair in text disappears.
                if (ch == u'&' && i == entityNameStart) {
                    if (FShowAccelChar) accelMark = true;
                    st = entityReturn;
                } else if (IsEntityNameChar(ch)) {
                    entityName.push_back(ch);
                } else if (ch == u';') {
                    auto found = entityName.empty() ? std::nullopt : LookupEntity(entityName);
                    // An unknown or empty entity becomes a blank. In text that blank does not
                    // count as a space, so a real blank after it is still emitted.
                    char16_t value = found ? *found : u' ';
                    st = entityReturn;
                    if (st == St::Text) {
                        emitText(value);
                        wasSpace = false;
                    } else {
                        attrValue.push_back(value);
                    }
                } else if (IsValueState(entityReturn)) {
                    // Not an entity: the ampersand and what follows are value characters.
                    attrValue.push_back(u'&');
                    st = entityReturn;
                    // Reading resumes just after the ampersand, so the collected name is read
                    // again as value characters. In a quoted "x=1&y=2" the equals sign after y
                    // breaks the entity, and the value comes out unchanged.
                    i = entityNameStart;
                    continue;
                } else {
                    st = St::Text;  // a malformed entity in text swallows itself and this one
                }
                break;
            case St::TagOpen:
            case St::TagName:
                // A slash marks a closing tag only before the name has begun. The name start moves
                // past it, so "</b>" yields "b".
                if (ch == u'/' && st == St::TagOpen) {
                    closing = true;
                    tagStart = i + 1;
                } else if (ch == u'>') {
                    tagName = src.substr(tagStart, i - tagStart);
                    handleTag();
                } else if (IsWsOrEol(ch)) {
                    tagName = src.substr(tagStart, i - tagStart);
                    st = St::BetweenAttr;
                } else if (ch == u'!') {
                    tagName.clear();
                    st = St::Comment1;
                } else {
                    st = St::TagName;
                }
                break;
            case St::BetweenAttr:
                if (ch == u'>') {
                    handleTag();
                } else if (!IsWsOrEol(ch)) {
                    attrName.assign(1, ch);
                    attrValue.clear();
                    st = St::AttrName;
                }
                break;
            case St::AttrName:
                if (ch == u'=' || IsWsOrEol(ch)) {
                    st = St::BeforeValue;
                } else if (ch == u'>') {
                    attrValue.clear();
                    addAttr();
                    handleTag();
                } else {
                    attrName.push_back(ch);
                }
                break;
            case St::BeforeValue:
                if (ch == u'"' || ch == u'\'') {
                    attrValue.clear();
                    st = ch == u'"' ? St::DoubleQuoted : St::SingleQuoted;
                } else if (ch == u'>') {
                    attrValue.clear();
                    addAttr();
                    handleTag();
                } else if (ch == u'&') {
                    attrValue.clear();
                    startEntity(St::Unquoted, i);
                } else if (!IsWsOrEol(ch)) {
                    attrValue.assign(1, ch);
                    st = St::Unquoted;
                }
                break;
            case St::Unquoted:
                if (IsWsOrEol(ch)) {
                    addAttr();
                    st = St::BetweenAttr;
                } else if (ch == u'>') {
                    addAttr();
                    handleTag();
                } else if (ch == u'&') {
                    attrValue.clear();
                    startEntity(St::Unquoted, i);
                } else {
                    attrValue.push_back(ch);
                }
                break;
            case St::DoubleQuoted:
            case St::SingleQuoted:
                // Only the kind of quote that opened the value ends it, so the other quote, blanks
                // and ">" can all be part of it.
                if (ch == (st == St::DoubleQuoted ? u'"' : u'\'')) {
                    addAttr();
                    st = St::BetweenAttr;
                } else if (ch == u'&') {
                    // The current state is passed along so that reading returns to the same kind
                    // of quote.
                    startEntity(st, i);
                } else {
                    attrValue.push_back(ch);
                }
                break;
            case St::Comment1:
                if (ch == u'-') {
                    st = St::Comment2;
                } else {
                    st = St::BetweenAttr;  // a declaration: a nameless tag, ignored at its end
                    // The character is read again as part of the declaration, so the ">" in "<!>"
                    // still ends it.
                    continue;
                }
                break;
            case St::Comment2:
                if (ch == u'-') {
                    st = St::Comment;
                } else {
                    // "<!-x": read on as a declaration, so the rest of the text still shows.
                    st = St::BetweenAttr;
                    continue;
                }
                break;
            case St::Comment:
                if (ch == u'-') st = St::CommentDash1;
                break;
            case St::CommentDash1:
                st = ch == u'-' ? St::CommentDash2 : St::Comment;
                break;
            case St::CommentDash2:
                // Further dashes keep this state, so "--->" also closes the comment. Any other
                // character returns to its body, and an unclosed comment runs to the end of the
                // source.
                if (ch == u'>')
                    st = St::Text;
                else if (ch != u'-')
                    st = St::Comment;
                break;
        }
        ++i;
    }
    // No text was found at or after the requested position, so the whole source counts. A tag or
    // entity left open at the end adds nothing to the output.
    if (correcting) FCorrectPlainTextLength = int(n);
    // The reservation was for the full source length, which tags and collapsed blanks usually
    // leave partly unused.
    FPlainText.shrink_to_fit();
    FStyleArray.shrink_to_fit();
}

}  // namespace htmltext

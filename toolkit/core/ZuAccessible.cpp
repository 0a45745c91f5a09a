/*
 * Turns captions, hints and markup into the plain strings and state bits that describe a control
 * to assistive tools. Captions pass through the HTML or plain text engine and then JoinBlanks,
 * which tidies the white space; shortcuts and link addresses are instead scanned from the raw
 * source. The functions share no state, so they can be called in any order.
 */
#include "toolkit/core/ZuAccessible.h"

#include "toolkit/htmltext/HTMLTextString.h"
#include "toolkit/htmltext/HtmlTables.h"

namespace zu {

namespace {

bool IsBlank(char16_t c) {
    // The text engine breaks lines with U+2028 and paragraphs with U+2029.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\x00A0' ||
           c == u'\x2028' || c == u'\x2029';
}

std::u16string JoinBlanks(const std::u16string& text) {
    std::u16string out;
    bool pending = false;
    for (char16_t c : text) {
        if (IsBlank(c)) {
            // Blanks are only noted here and written before the next visible character, so none
            // leads or trails: "  a \n b " becomes "a b".
            pending = !out.empty();
            continue;
        }
        if (c < u' ') continue;  // image placeholders and other marks say nothing
        if (pending) out += u' ';
        pending = false;
        out += c;
    }
    return out;
}

}  // namespace

TZuAccessibleSource::~TZuAccessibleSource() = default;

std::u16string AccessibleText(const std::u16string& source, bool html, bool accelerators) {
    if (source.empty()) return {};
    if (html) {
        htmltext::THTMLString text({.value = source, .showAccelChar = accelerators});
        return JoinBlanks(text.PlainText());
    }
    htmltext::TTextString text({.value = source, .showAccelChar = accelerators});
    return JoinBlanks(text.PlainText());
}

std::u16string AccessibleShortcut(const std::u16string& source) {
    for (size_t i = 0; i + 1 < source.size(); ++i) {
        if (source[i] != u'&') continue;
        const char16_t next = source[i + 1];
        // An escaped ampersand is skipped as a pair: "R&&D &Save" gives "Alt+S".
        if (next == u'&') {
            ++i;
            continue;
        }
        if (IsBlank(next) || next == u'<') return {};
        return std::u16string(u"Alt+") + htmltext::UpperChar(next);
    }
    return {};
}

void AccessibleHintTexts(const std::u16string& rawHint, bool html, std::u16string& name,
                         std::u16string& description) {
    // Without a bar the name is the whole text, since npos as a length runs to the end.
    const size_t bar = rawHint.find(u'|');
    name = AccessibleText(rawHint.substr(0, bar), html, false);
    description.clear();
    if (bar == std::u16string::npos) return;
    description = AccessibleText(rawHint.substr(bar + 1), html, false);
    if (description == name) description.clear();
}

std::u16string AccessibleFirstLink(const std::u16string& html) {
    // Tags are searched in the lowered copy but the address is cut from the original, as its case
    // can matter; positions have to agree in both.
    const std::u16string lower = htmltext::LowerAscii(html);
    for (size_t tag = lower.find(u"<a"); tag != std::u16string::npos;
         tag = lower.find(u"<a", tag + 2)) {
        const size_t end = lower.find(u'>', tag);
        if (end == std::u16string::npos) return {};
        if (tag + 2 < end && !IsBlank(lower[tag + 2])) continue;  // <abbr> and the like
        const size_t href = lower.find(u"href", tag);
        if (href == std::u16string::npos || href > end) continue;
        size_t i = lower.find(u'=', href);
        if (i == std::u16string::npos || i > end) continue;
        for (++i; i < end && IsBlank(lower[i]); ++i) {
        }
        const char16_t quote = html[i] == u'"' || html[i] == u'\'' ? html[i] : u'\0';
        const size_t start = quote ? i + 1 : i;
        size_t stop = start;
        while (stop < html.size() &&
               (quote ? html[stop] != quote : !IsBlank(html[stop]) && html[stop] != u'>'))
            ++stop;
        std::u16string url = html.substr(start, stop - start);
        // Only this entity is unescaped: "a=1&amp;b=2" becomes "a=1&b=2". Searching on from amp +
        // 1 keeps the ampersand just left behind from being read again.
        for (size_t amp = url.find(u"&amp;"); amp != std::u16string::npos;
             amp = url.find(u"&amp;", amp + 1))
            url.erase(amp + 1, 4);
        return url;
    }
    return {};
}

const char16_t* CheckBoxDefaultAction(TZuCheckState state) {
    return state == acbChecked ? kAccActionUncheck : kAccActionCheck;
}

TZuAccStates AccessibleCommonState(const TZuAccCommonState& s) {
    TZuAccStates state = 0;
    if (!s.Enabled) state |= assUnavailable;
    if (!s.Visible) state |= assInvisible;
    // A disabled control is not reported as focusable, even when CanFocus is set.
    if (s.CanFocus && s.Enabled) state |= assFocusable;
    if (s.Focused) state |= assFocused;
    if (s.Hot) state |= assHot;
    return state;
}

}  // namespace zu

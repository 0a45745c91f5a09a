/*
 * Turns captions in a small HTML subset into plain text and finds their first link. Both public
 * functions scan the string from left to right and share the helpers that match a prefix and find
 * the end of a tag. The link finder passes the raw href value through the plain-text conversion,
 * so entities in an address are decoded just as in shown text. No state is kept between calls.
 */
#include "platform/StdControls.h"

#include <cstdint>

namespace platform {

namespace {

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Only the text is folded, so the prefix must be given in lower case. The position must not exceed
// text.size(), or the subtraction wraps.
bool StartsWithNoCase(const std::u16string& text, size_t at, std::u16string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[at + i]) != prefix[i]) return false;
    return true;
}

void AppendCodePoint(std::u16string& out, uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out += u'\uFFFD';
    } else if (cp >= 0x10000) {
        // Surrogate pair: U+1F600 less 0x10000 leaves 0xF600, whose upper bits give 0xD83D and
        // whose low ten bits give 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Decodes the entity that starts at text[at] == '&'; returns the length consumed, 0 when it is
// not one we know (the ampersand then stays as it is).
size_t DecodeEntity(const std::u16string& text, size_t at, std::u16string& out) {
    const size_t semi = text.find(u';', at);
    // At most nine characters may stand between the ampersand and the semicolon, so an ampersand
    // in prose is not paired with a distant semicolon.
    if (semi == std::u16string::npos || semi - at > 10) return 0;
    const std::u16string name = text.substr(at + 1, semi - at - 1);
    struct Named {
        std::u16string_view name;
        char16_t value;
    };
    static constexpr Named kNamed[] = {{u"amp", u'&'},  {u"lt", u'<'},     {u"gt", u'>'},
                                       {u"quot", u'"'}, {u"apos", u'\''},  {u"nbsp", u'\u00A0'},
                                       {u"copy", u'©'}, {u"hellip", u'…'}, {u"ndash", u'–'},
                                       {u"mdash", u'—'}};
    for (const auto& n : kNamed) {
        if (name == n.name) {
            out += n.value;
            return semi - at + 1;
        }
    }
    if (name.size() >= 2 && name[0] == u'#') {
        const bool hex = name[1] == u'x' || name[1] == u'X';
        const size_t first = hex ? 2 : 1;
        // A hex prefix without digits is no reference.
        if (first >= name.size()) return 0;
        uint32_t cp = 0;
        for (size_t i = first; i < name.size(); ++i) {
            const char16_t c = name[i];
            uint32_t digit;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && Lower(c) >= u'a' && Lower(c) <= u'f')
                digit = Lower(c) - u'a' + 10;
            else
                return 0;
            cp = cp * (hex ? 16 : 10) + digit;
            // Checked after each digit, so cp is at most 0x10FFFF before the next multiplication
            // and cannot overflow 32 bits. For #x41 the steps are 4, then 4 * 16 + 1 = 65, the
            // letter A.
            if (cp > 0x10FFFF) return 0;
        }
        AppendCodePoint(out, cp);
        return semi - at + 1;
    }
    return 0;
}

// The end of the tag that starts at text[at] == '<' (the index after '>'), honouring quotes.
size_t TagEnd(const std::u16string& text, size_t at) {
    char16_t quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    // An unclosed tag or quote takes the rest of the text with it.
    return text.size();
}

}  // namespace

std::u16string MarkupToPlainText(const std::u16string& markup) {
    std::u16string out;
    size_t i = 0;
    while (i < markup.size()) {
        const char16_t c = markup[i];
        if (c == u'<') {
            const size_t end = TagEnd(markup, i);
            if (StartsWithNoCase(markup, i, u"<br") || StartsWithNoCase(markup, i, u"</p") ||
                StartsWithNoCase(markup, i, u"</li"))
                out += u"\r\n";
            i = end;
        } else if (c == u'&') {
            const size_t used = DecodeEntity(markup, i, out);
            // An unknown entity consumes only its ampersand; the characters after it are then
            // scanned as usual.
            if (used == 0) out += c;
            i += used ? used : 1;
        } else {
            out += c;
            ++i;
        }
    }
    // A closing paragraph tag at the end would leave an empty last line, so all trailing breaks
    // go.
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, u"\r\n") == 0)
        out.resize(out.size() - 2);
    return out;
}

std::u16string FirstLinkOfMarkup(const std::u16string& markup) {
    for (size_t i = markup.find(u'<'); i != std::u16string::npos; i = markup.find(u'<', i + 1)) {
        if (!StartsWithNoCase(markup, i, u"<a") || i + 2 >= markup.size()) continue;
        const char16_t after = markup[i + 2];
        // White space after the letter tells an anchor from longer tag names such as abbr.
        if (after != u' ' && after != u'\t' && after != u'\r' && after != u'\n') continue;
        const size_t end = TagEnd(markup, i);
        // The name and at least one more character must fit inside the tag.
        for (size_t j = i + 2; j + 5 <= end; ++j) {
            if (!StartsWithNoCase(markup, j, u"href")) continue;
            size_t k = j + 4;
            while (k < end && markup[k] == u' ') ++k;
            if (k >= end || markup[k] != u'=') continue;
            ++k;
            while (k < end && markup[k] == u' ') ++k;
            if (k >= end) return {};
            std::u16string raw;
            if (markup[k] == u'"' || markup[k] == u'\'') {
                const size_t close = markup.find(markup[k], k + 1);
                // Without a closing quote the value runs to the end of the tag.
                raw = markup.substr(k + 1, (close == std::u16string::npos ? end : close) - k - 1);
            } else {
                size_t stop = k;
                while (stop < end && markup[stop] != u' ' && markup[stop] != u'>') ++stop;
                raw = markup.substr(k, stop - k);
            }
            return MarkupToPlainText(raw);
        }
        // The first anchor decides: when it has no href, later ones are not tried.
        return {};
    }
    return {};
}

}  // namespace platform

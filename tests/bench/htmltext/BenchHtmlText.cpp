// Speed of the text engine on a long marked-up text (about 100 000 characters of Czech prose
// with styles, links, lists and paragraphs), measured with the fixed-metrics canvas, and the
// break analysis next to libunibreak on the same plain text.

#include <benchmark/benchmark.h>
#include <linebreak.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/Text.h"
#include "toolkit/htmltext/FixedCanvas.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace htmltext;

namespace {

std::u16string LongMarkup() {
    const char* words[] = {"přiložte", "kartu",     "na",     "čtečku",    "a",         "číslo",
                           "se",       "zapíše",    "do",     "aplikace,", "která",     "má",
                           "právě",    "fokus;",    "čtečka", "není",      "připojena", "(zkuste",
                           "jinou)",   "2013.1.10", "–",      "konec."};
    std::string s;
    int n = 0;
    // Counts UTF-8 bytes, in which accented letters take two, so the UTF-16 text comes out shorter
    // than 100000 units.
    while (s.size() < 100000) {
        // Tags open before the word at one remainder and close after it at another: <b> spans 3
        // words, <font> 4, <a> 6 and <p> 51. As the periods differ, tags also cross: the link
        // opened at n = 29 closes at 34, just after a <font> opened there that lasts until 37, so
        // the parser meets badly nested markup too.
        if (n % 97 == 0) s += "<p>";
        if (n % 13 == 0) s += "<b>";
        if (n % 29 == 0) s += "<a href=\"www.hkz.cz\">";
        if (n % 211 == 0) s += "<ul><li>položka<li>další</ul>";
        if (n % 17 == 0) s += "<font color=\"red\">";
        s += words[n % (sizeof(words) / sizeof(words[0]))];
        if (n % 17 == 3) s += "</font>";
        if (n % 29 == 5) s += "</a>";
        if (n % 13 == 2) s += "</b>";
        s += n % 41 == 0 ? "&nbsp;" : " ";
        if (n % 97 == 50) s += "</p>";
        ++n;
    }
    return platform::Utf8ToUtf16(s);
}

const std::u16string& Source() {
    static std::u16string s = LongMarkup();
    return s;
}

std::unique_ptr<THTMLString> Make(TFixedEnvironment& env, bool wrap) {
    auto t = std::make_unique<THTMLString>(THTMLTextArgs{.value = Source(),
                                                         .wordWrap = wrap,
                                                         .rippleColor = platform::clBlack,
                                                         .environment = &env});
    t->SetPaintRect({0, 0, 400, 1000000});
    return t;
}

void BM_ParseBreaksLayout(benchmark::State& state) {
    TFixedEnvironment env;
    for (auto _ : state) {
        // Built anew in each round, so parsing is timed along with layout.
        auto t = Make(env, true);
        benchmark::DoNotOptimize(t->NeededRect());
    }
    // Two bytes for each UTF-16 unit.
    state.SetBytesProcessed(int64_t(state.iterations()) * Source().size() * 2);
}
BENCHMARK(BM_ParseBreaksLayout)->Unit(benchmark::kMillisecond);

void BM_RelayoutOnly(benchmark::State& state) {
    TFixedEnvironment env;
    auto t = Make(env, true);
    // Done once before the loop, to keep the work of the first call out of the timing.
    t->NeededRect();
    int w = 400;
    for (auto _ : state) {
        // Alternates 401 and 400, starting with 401 because Make has already set 400. Each round
        // therefore brings a width that differs from the last.
        w = w == 400 ? 401 : 400;
        t->SetPaintRect({0, 0, w, 1000000});
        benchmark::DoNotOptimize(t->NeededRect());
    }
}
BENCHMARK(BM_RelayoutOnly)->Unit(benchmark::kMillisecond);

const std::u16string& Plain() {
    static std::u16string plain = [] {
        TFixedEnvironment env;
        // The lambda returns by value, so the text is copied out before the temporary string
        // object and env are gone.
        return Make(env, false)->PlainText();
    }();
    return plain;
}

// Where our break analysis and libunibreak's part on the plain text: for each pair of
// characters (the one before and the one after the position) the positions where one allows a
// break (or demands one) and the other does not. The speed figures below count only as the same
// work where this is empty or explained.
struct BreakDifference {
    size_t at;  // kept only where asked for (0 otherwise), so that equal pairs group together
    char16_t before, after;
    bool oursAllow, theirsAllow;
    bool oursMust, theirsMust;
    auto operator<=>(const BreakDifference&) const = default;
};

std::map<BreakDifference, int> BreakDifferences(const std::u16string& text,
                                                bool keepPositions = false) {
    TBreakClassArray classes;
    TBreakActionArray actions;
    std::vector<int> starts;
    AnalyzeBreaks(text, classes, actions, starts);
    init_linebreak();
    std::vector<char> breaks(text.size());
    set_linebreaks_utf16(reinterpret_cast<const utf16_t*>(text.data()), text.size(), "cs",
                         breaks.data());
    std::map<BreakDifference, int> differences;
    for (size_t i = 0; i < text.size(); ++i) {
        if (breaks[i] == LINEBREAK_INSIDEACHAR) continue;
        const BreakDifference d{
            keepPositions ? i : 0,
            text[i],
            i + 1 < text.size() ? text[i + 1] : u'\0',
            BreakAllowed(actions[i]),
            breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK,
            actions[i] == baExplicit,
            breaks[i] == LINEBREAK_MUSTBREAK};
        if (d.oursAllow != d.theirsAllow || d.oursMust != d.theirsMust) ++differences[d];
    }
    return differences;
}

std::string Shown(char16_t c) {
    if (c == 0) return "(end)";
    if (c >= 0x21 && c < 0x7F) return std::string(1, static_cast<char>(c));
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

// One character of a text, a surrogate pair as its code point.
std::string Shown(const std::u16string& c) {
    if (c.size() != 2) return Shown(c.front());
    const unsigned cp = 0x10000 + ((c[0] - 0xD800u) << 10) + (c[1] - 0xDC00u);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", cp);
    return hex;
}

std::string Verdict(bool allow, bool must) {
    return must ? "must" : allow ? "may" : "no";
}

constexpr const char* kClassNames[] = {"OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR",
                                       "PO", "NU", "AL", "ID", "IN", "HY", "BA", "BB", "B2",
                                       "ZW", "CM", "WJ", "H2", "H3", "JL", "JV", "JT", "SA",
                                       "BK", "SP", "LF", "NL", "CR", "SG", "CB", "AI", "XX"};

// Beyond the benchmark's text: every pair of classes, as a text of two characters (the first
// character of each class in our table; for SG a whole surrogate pair), where the two part at the
// position between them.
void ReportClassPairDifferences() {
    std::map<int, std::u16string> first;
    for (char32_t c = 0x09; c < 0x10000; ++c)
        first.emplace(BreakClassOf(static_cast<char16_t>(c)),
                      std::u16string(1, static_cast<char16_t>(c)));
    first[bcSG] = u"\U0001F600";
    int shown = 0;
    for (const auto& [a, ta] : first)
        for (const auto& [b, tb] : first) {
            const auto differences = BreakDifferences(ta + tb, true);
            for (const auto& [d, n] : differences) {
                if (d.at != ta.size() - 1) continue;  // not between the two
                std::fprintf(stderr, "%s%s %s (%s %s): ours %s theirs %s",
                             shown % 4 ? "   " : "\n  ", kClassNames[a], kClassNames[b],
                             Shown(ta).c_str(), Shown(tb).c_str(),
                             Verdict(d.oursAllow, d.oursMust).c_str(),
                             Verdict(d.theirsAllow, d.theirsMust).c_str());
                ++shown;
            }
        }
    std::fprintf(stderr, "\n%d of %zu class pairs differ\n", shown, first.size() * first.size());
}

// Reported once, before the figures.
int ReportBreakDifferences() {
    static const int count = [] {
        const auto differences = BreakDifferences(Plain());
        int total = 0;
        for (const auto& [d, n] : differences) total += n;
        std::fprintf(stderr, "break analysis vs libunibreak on %zu units: %d positions differ\n",
                     Plain().size(), total);
        for (const auto& [d, n] : differences)
            std::fprintf(stderr, "  %6s | %-6s  ours %-4s theirs %-4s  %d times\n",
                         Shown(d.before).c_str(), Shown(d.after).c_str(),
                         Verdict(d.oursAllow, d.oursMust).c_str(),
                         Verdict(d.theirsAllow, d.theirsMust).c_str(), n);
        ReportClassPairDifferences();
        return total;
    }();
    return count;
}

void BM_BreakAnalysis(benchmark::State& state) {
    const std::u16string& text = Plain();
    TBreakClassArray classes;
    TBreakActionArray actions;
    std::vector<int> starts;
    for (auto _ : state) {
        AnalyzeBreaks(text, classes, actions, starts);
        benchmark::DoNotOptimize(actions.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * text.size());
    state.counters["differ_libunibreak"] = ReportBreakDifferences();
}
BENCHMARK(BM_BreakAnalysis)->Unit(benchmark::kMicrosecond);

void BM_BreakAnalysisLibunibreak(benchmark::State& state) {
    const std::u16string& text = Plain();
    init_linebreak();
    std::vector<char> breaks(text.size());
    for (auto _ : state) {
        set_linebreaks_utf16(reinterpret_cast<const utf16_t*>(text.data()), text.size(), "cs",
                             breaks.data());
        benchmark::DoNotOptimize(breaks.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * text.size());
    state.counters["differ_libunibreak"] = ReportBreakDifferences();
}
BENCHMARK(BM_BreakAnalysisLibunibreak)->Unit(benchmark::kMicrosecond);

}  // namespace

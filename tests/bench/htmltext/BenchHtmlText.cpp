// Speed of the text engine on a long marked-up text (about 100 000 characters of Czech prose
// with styles, links, lists and paragraphs), measured with the fixed-metrics canvas, and the
// break analysis next to libunibreak on the same plain text.

#include <benchmark/benchmark.h>
#include <linebreak.h>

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
    while (s.size() < 100000) {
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
        auto t = Make(env, true);
        benchmark::DoNotOptimize(t->NeededRect());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Source().size() * 2);
}
BENCHMARK(BM_ParseBreaksLayout)->Unit(benchmark::kMillisecond);

void BM_RelayoutOnly(benchmark::State& state) {
    TFixedEnvironment env;
    auto t = Make(env, true);
    t->NeededRect();
    int w = 400;
    for (auto _ : state) {
        w = w == 400 ? 401 : 400;
        t->SetPaintRect({0, 0, w, 1000000});
        benchmark::DoNotOptimize(t->NeededRect());
    }
}
BENCHMARK(BM_RelayoutOnly)->Unit(benchmark::kMillisecond);

const std::u16string& Plain() {
    static std::u16string plain = [] {
        TFixedEnvironment env;
        return Make(env, false)->PlainText();
    }();
    return plain;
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
}
BENCHMARK(BM_BreakAnalysisLibunibreak)->Unit(benchmark::kMicrosecond);

}  // namespace

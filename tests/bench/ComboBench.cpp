// The combo box's data work on long reader lists (the drawing of the visible rows is not here):
//   BM_Filter/<items>/<word>        typing: the filtered list (auto-filter, last-used section)
//                                   and the best match of the typed word
//   BM_FilterNaive/<items>/<word>   the peer: every text lower-cased whole and compared, the same
//                                   result (checked equal before timing)
//   BM_IndexOf/<items>/<sorted>     Items.IndexOf of the last item in other letter case
//   BM_OpenDropDown/<items>         what opening computes: filtered list, best match, height
//   BM_ApplyData/<items>            ApplySettings with "DATA": the text taken apart and the items
//                                   loaded in one update (the filtered list rebuilt once)
//   BM_ApplyDataItemByItem/<items>  the peer: each item added on its own, the filtered list
//                                   rebuilt after every one (the same items, checked)
// Words: 0 "om" and 1 "čtečka k" (Czech) each match an eighth of the list, 2 "zz" none.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "toolkit/controls/ZuComboRules.h"
#include "toolkit/core/ZuLabeledEdit.h"

using namespace zu;

namespace {

// Matching is by prefix and ignores case: "om" finds "OMNIKEY CardMan..." but not "HID Global
// OMNIKEY...", and "čtečka k" finds "Čtečka karet..." but not "Čtečka čipových...". The capital Č
// means that lower-casing ASCII letters alone would not do.
const std::u16string kWords[] = {u"om", u"čtečka k", u"zz"};

// Reader names as PC/SC lists them, some Czech, some long.
std::vector<std::u16string> ReaderNames(int n) {
    const char* vendors[] = {"OMNIKEY CardMan 5x21-CL",
                             "ACS ACR122U PICC Interface",
                             "Identive CLOUD 3700 F Contactless Reader",
                             "Čtečka karet HKZ Mifare",
                             "SCM Microsystems SCL011",
                             "HID Global OMNIKEY 5422 Smartcard Reader",
                             "Čtečka čipových karet Žďár nad Sázavou pobočka",
                             "Generic USB2.0-CRW"};
    std::vector<std::u16string> names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) {
        std::u16string name = platform::Utf8ToUtf16(vendors[i % 8]);
        name += u' ';
        // The number keeps names of the same vendor apart: i = 17 gives vendor 1 and "ACS ACR122U
        // PICC Interface 2".
        name += platform::AsciiToUtf16(std::to_string(i / 8));
        if (i % 50 == 0) name += std::u16string(200, u'x');  // an odd, long one now and then
        names.push_back(name);
    }
    return names;
}

struct ComboData {
    TCustomZuComboBoxStrings items;
    TZuComboLastUsed lastUsed;
    explicit ComboData(int n) {
        items.Assign(ReaderNames(n));
        // Takes items 0, 7, 14, 21 and 28, so n must be at least 29. Of these, item 0 alone starts
        // with "om" and none with "čtečka k", so the two words load the last-used section
        // differently.
        for (int k = 0; k < 5; ++k) lastUsed.AddLastUsed(false, items.Strings(k * 7), k * 7);
    }
};

const TZuComboBoxOptions kTyping = [] {
    TZuComboBoxOptions o = PredefinedComboBoxOptions(ecsZuveroStandard);
    o.Include(cboAutoFilter);
    o.Include(cboFocusBest);
    o.Include(cboEnableLastUsedList);
    return o;
}();

// filtered mixes plain item indices with codes of last-used entries; lastCount says how many
// entries at its front came from the last-used list. best is a position in filtered, not an item
// index, and -1 means no match.
struct Result {
    std::vector<int> filtered;
    int lastCount = 0;
    int best = -1;
};

Result Filter(const ComboData& d, const std::u16string& word) {
    Result r;
    BuildFilteredList(d.items, d.lastUsed, kTyping, word, r.filtered, r.lastCount);
    // The return type is spelled out because a deduced one would copy the string on each call and
    // add that to the timing.
    auto text = [&](int e) -> const std::u16string& { return EntryText(e, d.items, d.lastUsed); };
    r.best = BestMatch(r.filtered, text, word, d.items.IndexOf(word), kTyping, false, false).Best;
    return r;
}

// The straightforward way: copy and lower-case every text, then compare the prefix.
Result FilterNaive(const ComboData& d, const std::u16string& word) {
    Result r;
    const std::u16string low = PortableLowerCase(word);
    auto matches = [&](const std::u16string& text) {
        // A text shorter than the word is compared as far as it goes and comes out unequal, so it
        // needs no length check.
        return PortableLowerCase(text).compare(0, low.size(), low) == 0;
    };
    // Marks items that have a last-used entry, so that the loop over the whole list does not add
    // them again. The mark is set even when the text does not match; that loses nothing, since the
    // item's own text would fail the same test.
    std::vector<bool> shown(d.items.Count());
    for (int k = 0; k < d.lastUsed.Count(); ++k) {
        const TZuLastUsedEntry& e = d.lastUsed[k];
        if (e.Index >= 0) shown[e.Index] = true;
        const std::u16string text = e.Index >= 0 ? d.items.Strings(e.Index) : e.Text;
        if (word.empty() || matches(text)) {
            // An entry tied to an item by ID goes in as that item's index, others as a code, which
            // is why the text lookup further down has to tell the two apart.
            r.filtered.push_back(e.Index >= 0 && e.IsID ? e.Index : LastUsedCode(k));
            ++r.lastCount;
        }
    }
    for (int i = 0; i < d.items.Count(); ++i)
        if (!shown[i] && (word.empty() || matches(d.items.Strings(i)))) r.filtered.push_back(i);
    size_t shortest = 0;
    for (size_t p = 0; p < r.filtered.size(); ++p) {
        const int e = r.filtered[p];
        const std::u16string text =
            IsLastUsedCode(e) ? d.items.Strings(d.lastUsed.ItemOfCode(e)) : d.items.Strings(e);
        // The shortest match wins and, by the strict comparison, the first among equals. For "om",
        // item 0 is 225 characters long because of its tail of x, so item 8 with 25 takes over at
        // position 1; item 16, also 25, does not replace it. An empty word leaves best at -1.
        if (!word.empty() && matches(text) && (r.best < 0 || text.size() < shortest)) {
            r.best = static_cast<int>(p);
            shortest = text.size();
        }
    }
    return r;
}

void BM_Filter(benchmark::State& st) {
    const ComboData d(static_cast<int>(st.range(0)));
    const std::u16string& word = kWords[st.range(1)];
    for (auto _ : st) benchmark::DoNotOptimize(Filter(d, word));
    // One more run outside the timed loop, to report the list's length: 1250 of 10000 for "om" and
    // "čtečka k", 0 for "zz".
    st.counters["shown"] = static_cast<double>(Filter(d, word).filtered.size());
}

void BM_FilterNaive(benchmark::State& st) {
    const ComboData d(static_cast<int>(st.range(0)));
    const std::u16string& word = kWords[st.range(1)];
    const Result a = Filter(d, word), b = FilterNaive(d, word);
    // Ends the whole program, since times for two different results could not be compared.
    if (a.filtered != b.filtered || a.lastCount != b.lastCount || a.best != b.best) {
        std::cerr << "the filtered lists differ\n";
        std::exit(1);
    }
    for (auto _ : st) benchmark::DoNotOptimize(FilterNaive(d, word));
}

void BM_IndexOf(benchmark::State& st) {
    ComboData d(static_cast<int>(st.range(0)));
    d.items.SetDuplicates(dupAccept);
    d.items.SetSorted(st.range(1) != 0);
    // Read after the sorting, so it is the last item in the order being searched. Unsorted, with
    // 10000 items, that is item 9999, and the search is for "GENERIC USB2.0-CRW 1249".
    const std::u16string wanted = PortableUpperCase(d.items.Strings(d.items.Count() - 1));
    if (d.items.IndexOf(wanted) < 0) {
        std::cerr << "the last item is not found\n";
        std::exit(1);
    }
    for (auto _ : st) benchmark::DoNotOptimize(d.items.IndexOf(wanted));
}

void BM_OpenDropDown(benchmark::State& st) {
    const ComboData d(static_cast<int>(st.range(0)));
    const TZuComboBoxOptions options = PredefinedComboBoxOptions(ecsZuveroStandard);
    // The full text of a middle item serves as the filter. For 1000 and 10000 items that is item
    // 500 or 5000, both multiples of 50 and so among the long names.
    const std::u16string filter = d.items.Strings(d.items.Count() / 2);
    auto text = [&](int e) -> const std::u16string& { return EntryText(e, d.items, d.lastUsed); };
    for (auto _ : st) {
        // Made anew in each round, so the list's allocation counts as part of opening.
        std::vector<int> filtered;
        int lastCount = 0;
        BuildFilteredList(d.items, d.lastUsed, options, filter, filtered, lastCount);
        const TZuBestMatch m =
            BestMatch(filtered, text, filter, d.items.IndexOf(filter), options, false, false);
        // The callback returns a constant, so no measuring of rows enters the time.
        const int h = AutoDropDownHeight(
            static_cast<int>(filtered.size()), [](int) { return 17; }, 138, lastCount);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(h);
    }
}

// Keeps a filtered list in step with its items, as the combo box does after every change.
class FilteringOwner : public TZuComboBoxStringsOwner {
public:
    FilteringOwner() : items(this) {}
    void ItemInserted(int p) override { lastUsed.ItemInserted(p); }
    void ItemDeleted(int i) override { lastUsed.ItemDeleted(i); }
    int LastUsedItemOfCode(int code) override { return lastUsed.ItemOfCode(code); }
    void ItemsCleared() override { lastUsed.ItemsCleared(); }
    void ItemsSorted() override {}
    void ItemsChanged() override {
        BuildFilteredList(items, lastUsed, PredefinedComboBoxOptions(ecsZuveroStandard), u"",
                          filtered, lastCount);
    }
    TCustomZuComboBoxStrings items;
    TZuComboLastUsed lastUsed;
    std::vector<int> filtered;
    int lastCount = 0;
};

std::u16string DataSettingsText(int n) {
    TZuComboSettings s;
    s.HasData = true;
    const std::vector<std::u16string> names = ReaderNames(n);
    for (size_t i = 0; i < names.size(); ++i)
        s.Data.push_back({names[i], i % 10 == 9 ? u"no" : u"data"});
    return ComposeComboSettings(s);
}

// The load handler refuses every tenth item (by its user data).
bool CanLoad(int, const std::u16string& userData) {
    return userData != u"no";
}

void ApplyData(FilteringOwner& o, const std::u16string& text) {
    TZuComboSettings s;
    ParseComboSettings(text, s);
    LoadComboData(o.items, s.Data, CanLoad);
}

void ApplyDataItemByItem(FilteringOwner& o, const std::u16string& text) {
    TZuComboSettings s;
    ParseComboSettings(text, s);
    o.items.Clear();
    for (const TZuComboDataElement& d : s.Data) {
        const int index = o.items.Add(d.Text);
        if (!CanLoad(index, d.UserData)) o.items.Delete(index);
    }
}

void BM_ApplyData(benchmark::State& st) {
    const std::u16string text = DataSettingsText(static_cast<int>(st.range(0)));
    FilteringOwner o;
    for (auto _ : st) ApplyData(o, text);
    st.counters["items"] = o.items.Count();
}

void BM_ApplyDataItemByItem(benchmark::State& st) {
    const std::u16string text = DataSettingsText(static_cast<int>(st.range(0)));
    FilteringOwner a, b;
    ApplyData(a, text);
    ApplyDataItemByItem(b, text);
    if (a.items.Text() != b.items.Text() || a.filtered != b.filtered) {
        std::cerr << "the loaded items differ\n";
        std::exit(1);
    }
    for (auto _ : st) ApplyDataItemByItem(b, text);
}

}  // namespace

BENCHMARK(BM_Filter)->ArgsProduct({{10000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterNaive)->ArgsProduct({{10000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexOf)->ArgsProduct({{10000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDropDown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyData)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyDataItemByItem)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

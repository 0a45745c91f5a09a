#include "toolkit/htmltext/LineBreak.h"

#include <algorithm>

namespace htmltext {

namespace detail {
extern const char kLineBreakSource[];
extern const int kLineBreakRangeCount;
extern const char16_t kLineBreakRangeStart[];
extern const TBreakClass kLineBreakRangeClass[];
}  // namespace detail

namespace {

// Pair table: row = class before, column = class after (OP .. JT). D direct, I indirect,
// C indirect-combining, Q prohibited-combining, P prohibited.
constexpr int kTableClasses = bcJT + 1;
constexpr const char* kPairs[kTableClasses] = {
    "PPPPPPPPPPPPPPPPPPPQPPPPPP",  // OP
    "DPIIPPPPIIIIDDIIDDPCPDDDDD",  // CL
    "PPIIIPPPIIIIIIIIIIPCPIIIII",  // QU
    "IPIIIPPPIIIIIIIIIIPCPIIIII",  // GL
    "DPIIIPPPDDDDDDIIDDPCPDDDDD",  // NS
    "DPIIIPPPDDDDDDIIDDPCPDDDDD",  // EX
    "DPIIIPPPDDIDDDIIDDPCPDDDDD",  // SY
    "DPIIIPPPDDIIDDIIDDPCPDDDDD",  // IS
    "IPIIIPPPDDIIIDIIDDPCPIIIII",  // PR
    "IPIIIPPPDDIIDDIIDDPCPDDDDD",  // PO
    "IPIIIPPPIIIIDIIIDDPCPDDDDD",  // NU
    "IPIIIPPPDDIIDIIIDDPCPDDDDD",  // AL
    "DPIIIPPPDIDDDIIIDDPCPDDDDD",  // ID
    "DPIIIPPPDDDDDIIIDDPCPDDDDD",  // IN
    "DPIIIPPPDDIDDDIIDDPCPDDDDD",  // HY
    "DPIIIPPPDDDDDDIIDDPCPDDDDD",  // BA
    "IPIIIPPPIIIIIIIIIIPCPIIIII",  // BB
    "DPIIIPPPDDDDDDIIDPPCPDDDDD",  // B2
    "DDDDDDDDDDDDDDDDDDPDDDDDDD",  // ZW
    "DPIIIPPPDDIIDIIIDDPCPDDDDD",  // CM
    "IPIIIPPPIIIIIIIIIIPCPIIIII",  // WJ
    "DPIIIPPPDIDDDIIIDDPCPDDDII",  // H2
    "DPIIIPPPDIDDDIIIDDPCPDDDDI",  // H3
    "DPIIIPPPDIDDDIIIDDPCPIIIID",  // JL
    "DPIIIPPPDIDDDIIIDDPCPDDDII",  // JV
    "DPIIIPPPDIDDDIIIDDPCPDDDDI",  // JT
};

TBreakAction Pair(TBreakClass before, TBreakClass after) {
    switch (kPairs[before][after]) {
        case 'D':
            return baDirect;
        case 'I':
            return baIndirect;
        case 'C':
            return baIndirectCombining;
        case 'Q':
            return baProhibitedCombining;
        default:
            return baProhibited;
    }
}

// Classes the table has no row for count as AL (AI, SG, XX without further criteria; SA without
// a dictionary, which keeps a run of them together).
TBreakClass Resolved(TBreakClass c) {
    switch (c) {
        case bcAI:
        case bcSG:
        case bcXX:
        case bcSA:
            return bcAL;
        default:
            return c;
    }
}

bool IsHard(TBreakClass c) {
    return c == bcBK || c == bcLF || c == bcNL;
}

// One paragraph from start; returns the index after its last character.
size_t AnalyzeParagraph(const TBreakClassArray& cls, size_t start, TBreakActionArray& act) {
    size_t n = cls.size();
    TBreakClass cur = Resolved(cls[start]);
    if (cur == bcLF || cur == bcNL) cur = bcBK;
    if (cur == bcSP) cur = bcWJ;  // a space at the paragraph start prevents a break after it
    size_t i = start + 1;
    for (; i < n && cur != bcBK && (cur != bcCR || cls[i] == bcLF); ++i) {
        TBreakClass next = Resolved(cls[i]);
        if (next == bcSP) {
            act[i - 1] = baProhibited;  // never a break before a space
            continue;
        }
        if (IsHard(next)) {
            act[i - 1] = baProhibited;
            cur = bcBK;
            continue;
        }
        if (next == bcCR) {
            act[i - 1] = baProhibited;
            cur = bcCR;
            continue;
        }
        if (cur == bcCB || next == bcCB) {  // objects allow a break on both sides
            act[i - 1] = baDirect;
            cur = next;
            continue;
        }
        TBreakAction a = Pair(cur, next);
        act[i - 1] = a;
        if (a == baIndirect) {
            act[i - 1] = cls[i - 1] == bcSP ? baIndirect : baProhibited;
        } else if (a == baProhibitedCombining) {
            if (cls[i - 1] != bcSP) continue;  // the mark continues the class before it
        } else if (a == baIndirectCombining) {
            act[i - 1] = baProhibited;
            if (cls[i - 1] == bcSP) {
                // A space followed by a mark stands for a letter: the break moves before the space.
                if (i - 1 > start) act[i - 2] = cls[i - 2] == bcSP ? baIndirect : baDirect;
            } else {
                continue;  // the mark continues the class before it
            }
        }
        cur = next;
    }
    act[i - 1] = baExplicit;
    return i;
}

}  // namespace

TBreakClass BreakClassOf(char16_t unit) {
    const char16_t* begin = detail::kLineBreakRangeStart;
    const char16_t* end = begin + detail::kLineBreakRangeCount;
    const char16_t* it = std::upper_bound(begin, end, unit);
    return detail::kLineBreakRangeClass[(it - begin) - 1];
}

const char* LineBreakTableSource() {
    return detail::kLineBreakSource;
}

void AnalyzeBreaks(std::u16string_view text, TBreakClassArray& classes, TBreakActionArray& actions,
                   std::vector<int>& lineStarts) {
    size_t n = text.size();
    classes.resize(n);
    actions.assign(n, baProhibited);
    lineStarts.assign(1, 0);
    for (size_t i = 0; i < n; ++i) classes[i] = BreakClassOf(text[i]);
    size_t start = 0;
    while (start < n) {
        start = AnalyzeParagraph(classes, start, actions);
        if (start < n) lineStarts.push_back(int(start));
    }
}

}  // namespace htmltext

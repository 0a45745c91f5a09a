#pragma once
// Line-break opportunities of a plain text by the pair-table method of UAX #14. Every UTF-16 unit
// is classed on its own (a surrogate is SG).

#include <cstdint>
#include <string_view>
#include <vector>

namespace htmltext {

enum TBreakClass : uint8_t {
    bcOP,
    bcCL,
    bcQU,
    bcGL,
    bcNS,
    bcEX,
    bcSY,
    bcIS,
    bcPR,
    bcPO,
    bcNU,
    bcAL,
    bcID,
    bcIN,
    bcHY,
    bcBA,
    bcBB,
    bcB2,
    bcZW,
    bcCM,
    bcWJ,
    bcH2,
    bcH3,
    bcJL,
    bcJV,
    bcJT,
    bcSA,
    bcBK,
    bcSP,
    bcLF,
    bcNL,
    bcCR,
    bcSG,
    bcCB,
    bcAI,
    bcXX
};

enum TBreakAction : uint8_t {
    baProhibited,
    baIndirect,
    baProhibitedCombining,
    baIndirectCombining,
    baDirect,
    baExplicit
};

using TBreakClassArray = std::vector<TBreakClass>;
using TBreakActionArray = std::vector<TBreakAction>;

// The class of one UTF-16 unit from the generated Unicode table.
TBreakClass BreakClassOf(char16_t unit);
// The Unicode data file the table was generated from, e.g. "LineBreak-15.0.0.txt".
const char* LineBreakTableSource();

// A break is allowed after a character with one of these actions.
inline bool BreakAllowed(TBreakAction a) {
    return a == baIndirect || a == baDirect || a == baExplicit;
}

// Classes every unit and fills the action after each one. lineStarts gets 0 and the index after
// every explicit break that is not at the very end (paragraph starts).
void AnalyzeBreaks(std::u16string_view text, TBreakClassArray& classes, TBreakActionArray& actions,
                   std::vector<int>& lineStarts);

}  // namespace htmltext

#include "toolkit/core/ZuForm.h"

#include <algorithm>

namespace zu {

platform::Color DefaultZuveroColor(TZuveroColor which) {
    using namespace platform;
    static constexpr Color clHighlight = SystemColor(13);
    // The entries follow the order of TZuveroColor: index 6, ColLabelHot, is clRed. An enumerator
    // inserted without its entry here shifts the later colours, and one missing at the end reads
    // as 0.
    static const std::array<Color, ZuveroColorCount> defaults = {
        0xFFFFFF, 0xD0D0D0,    0xD0FFFF,  0xFFFFD0, clBlack,  clBlack,  clRed,     0xFF0000,
        0x808080, clBtnFace,   0xC0C0C0,  0xF0FBFF, clBlack,  clNone,   0xD0FFFF,  clBtnFace,
        0xC0DCC0, 0xF0CAA6,    clBtnFace, clNone,   0xFFFFFF, 0xFFFFFF, 0xDFFFFF,  clNone,
        clNone,   clHighlight, clNone,    0xF1CCAB, 0xFF9122, clNone,   clBtnFace, clBlack,
        0x80FF80, 0xE0E0E0,    0xE0E0E0,  clBlack,  clBlack,  clBlack};
    return defaults[static_cast<size_t>(which)];
}

void TZuveroStyleChangeLink::Change() {
    if (OnChange) OnChange(nullptr);
}

TZuveroStyle::TZuveroStyle(platform::Component* owner) : Component(owner) {
    for (int i = 0; i < ZuveroColorCount; ++i)
        FColors[static_cast<size_t>(i)] = DefaultZuveroColor(static_cast<TZuveroColor>(i));
}

// Each pass removes the last link and clears its Sender, so links that outlive the scheme hold no
// dangling pointer.
TZuveroStyle::~TZuveroStyle() {
    while (!FClients.empty()) UnRegisterChanges(*FClients.back());
}

void TZuveroStyle::SetColor(TZuveroColor which, platform::Color value) {
    if (FColors[Index(which)] == value) return;
    FColors[Index(which)] = value;
    NotifyStyleClients();
}

void TZuveroStyle::AssignTo(TZuveroStyle& target) const {
    target.FColors = FColors;
    target.NotifyStyleClients();
}

// Registering the same link again adds no second entry, so it is told once per change.
void TZuveroStyle::RegisterChanges(TZuveroStyleChangeLink& link) {
    link.FSender = this;
    if (std::find(FClients.begin(), FClients.end(), &link) == FClients.end())
        FClients.push_back(&link);
}

void TZuveroStyle::UnRegisterChanges(TZuveroStyleChangeLink& link) {
    link.FSender = nullptr;
    std::erase(FClients, &link);
}

void TZuveroStyle::NotifyStyleClients() {
    // A client may unregister itself while it is told.
    const std::vector<TZuveroStyleChangeLink*> clients = FClients;
    // The copy keeps the iteration valid, and the lookup in the live list skips links removed by
    // an earlier handler. Links added meanwhile wait for the next change.
    for (TZuveroStyleChangeLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
    if (OnChange) OnChange(this);
}

platform::Color ZuveroPanelColorForTag(const TZuveroStyle& style, intptr_t tag) {
    switch (tag) {
        case 1:
            return style.Color(TZuveroColor::ColPanelCream);
        case 2:
            return style.Color(TZuveroColor::ColPanelDark);
        case 3:
            return style.Color(TZuveroColor::ColZuveroNavigate);
        case 4:
            return style.Color(TZuveroColor::ColZuveroModul);
        case 5:
            return style.Color(TZuveroColor::ColZuveroView);
        case 6:
            return style.Color(TZuveroColor::ColZuveroMenu);
        default:
            return style.Color(TZuveroColor::ColPanel);
    }
}

namespace {

// The argument index of a directive starting after its "%": "s" the next one, "<n>:s" the n-th.
std::optional<size_t> DirectiveArgument(const std::u16string& pattern, size_t& i, size_t& next) {
    size_t index = next;
    if (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9') {
        index = 0;
        while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9')
            index = index * 10 + static_cast<size_t>(pattern[i++] - u'0');
        if (i >= pattern.size() || pattern[i] != u':') return std::nullopt;
        ++i;
    }
    if (i >= pattern.size() || (pattern[i] != u's' && pattern[i] != u'S')) return std::nullopt;
    ++i;
    next = index + 1;
    return index;
}

}  // namespace

std::optional<std::u16string> FormatTrArgs(const std::u16string& pattern,
                                           const std::vector<std::u16string>& args) {
    std::u16string result;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != u'%') {
            result += pattern[i++];
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern[i] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        const std::optional<size_t> index = DirectiveArgument(pattern, i, next);
        if (!index || *index >= args.size()) return std::nullopt;
        result += args[*index];
    }
    return result;
}

}  // namespace zu

#include "toolkit/core/ZuWinControl.h"

#include <algorithm>

namespace zu {

const TZuClass TZuBaseControl::Class{u"TZuBaseControl", nullptr};
const TZuClass TZuGraphicControl::Class{u"TZuGraphicControl", &TZuBaseControl::Class};
const TZuClass TZuWinControl::Class{u"TZuWinControl", &TZuBaseControl::Class};
const TZuClass TZuControl::Class{u"TZuControl", &TZuWinControl::Class};
const TZuClass TZuDataControl::Class{u"TZuDataControl", &TZuControl::Class};

bool HintIsHtml(THintHTMLEnabledMode mode, const std::u16string& rawHint) {
    switch (mode) {
        case hhemHtml:
            return true;
        case hhemText:
            return false;
        case hhemAuto:
            break;
    }
    return rawHint.find(u'<') != std::u16string::npos;
}

std::u16string HintOwnerTag(uint64_t identity) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string tag(1, u'\x0001');
    for (int shift = 60; shift >= 0; shift -= 4) tag += kHex[(identity >> shift) & 0xF];
    return tag;
}

std::u16string ComposeHint(const std::u16string& rawHint, const std::u16string& ownerTag) {
    const size_t bar = rawHint.find(u'|');
    const std::u16string shortPart = bar == std::u16string::npos ? rawHint : rawHint.substr(0, bar);
    const std::u16string longPart = bar == std::u16string::npos ? rawHint : rawHint.substr(bar + 1);
    auto tagged = [&](const std::u16string& part) { return part.empty() ? part : ownerTag + part; };
    if (shortPart == longPart) return tagged(shortPart);
    return tagged(shortPart) + u"|" + tagged(longPart);
}

std::u16string SplitHintOwnerTag(const std::u16string& hint, uint64_t& identity) {
    identity = 0;
    if (hint.size() < 17 || hint[0] != u'\x0001') return hint;
    uint64_t value = 0;
    for (size_t i = 1; i < 17; ++i) {
        const char16_t c = hint[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit < 0) return hint;
        value = value << 4 | static_cast<uint64_t>(digit);
    }
    identity = value;
    return hint.substr(17);
}

bool SettingsMustSave(const std::u16string& current, const std::u16string& defaultText,
                      std::u16string& settings) {
    if (current != defaultText) {
        if (current == settings) return false;
        settings = current;
        return true;
    }
    const bool hadText = !settings.empty();
    settings.clear();
    return hadText;
}

void DeriveLightShadow(platform::Color base, int delta, platform::Color& light,
                       platform::Color& shadow) {
    const platform::Color rgb = platform::ColorToRGB(base);
    auto channel = [&](int shift, int sign) {
        const int v = static_cast<int>((rgb >> shift) & 0xFF) + sign * delta;
        return static_cast<platform::Color>(std::clamp(v, 0, 255)) << shift;
    };
    light = channel(0, 1) | channel(8, 1) | channel(16, 1);
    shadow = channel(0, -1) | channel(8, -1) | channel(16, -1);
}

platform::Color DataControlColor(const TZuDataControlColors& colors, bool useRecoloring,
                                 bool readOnlyOrDisabled, bool focused, bool modified) {
    if (readOnlyOrDisabled) return colors.ColorReadOnly;
    if (!useRecoloring) return colors.ColorNormal;
    if (focused) return colors.ColorFocused;
    if (modified) return colors.ColorChanged;
    return colors.ColorNormal;
}

namespace {
TSharedImageListLookup gSharedLookup = nullptr;
}

void SetSharedImageListLookup(TSharedImageListLookup lookup) {
    gSharedLookup = lookup;
}

TZuImageList* SharedImageListOrNull(TCoreImageListType type) {
    return gSharedLookup ? gSharedLookup(type) : nullptr;
}

}  // namespace zu

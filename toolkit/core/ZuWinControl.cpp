#include "toolkit/core/ZuWinControl.h"

#include <algorithm>
#include <array>

namespace zu {

// Each descriptor links to that of its C++ base class by address, so the chain ends at the nullptr
// here. A changed base class in the header needs the matching link changed too.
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
    // In automatic mode a single "<" anywhere is enough, so plain text such as "a < b" also counts
    // as marked up.
    return rawHint.find(u'<') != std::u16string::npos;
}

std::u16string HintOwnerTag(uint64_t identity) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string tag(1, u'\x0001');
    // Starts at the top four bits and keeps leading zeros, so the tag is always 17 characters
    // long, which SplitHintOwnerTag relies on. Identity 0x2A gives fourteen zeros followed by
    // "2A".
    for (int shift = 60; shift >= 0; shift -= 4) tag += kHex[(identity >> shift) & 0xF];
    return tag;
}

std::u16string ComposeHint(const std::u16string& rawHint, const std::u16string& ownerTag) {
    return ComposeHint(rawHint, ownerTag, [](const std::u16string& part) { return part; });
}

// Without a bar both parts are the whole hint, so composePart runs twice on the same text and must
// return the same result both times for the parts to collapse into one. Only the first bar splits:
// "a|b|c" has the long part "b|c".
std::u16string ComposeHint(
    const std::u16string& rawHint, const std::u16string& ownerTag,
    const std::function<std::u16string(const std::u16string&)>& composePart) {
    const size_t bar = rawHint.find(u'|');
    const std::u16string shortPart =
        composePart(bar == std::u16string::npos ? rawHint : rawHint.substr(0, bar));
    const std::u16string longPart =
        composePart(bar == std::u16string::npos ? rawHint : rawHint.substr(bar + 1));
    // An empty part stays empty instead of becoming a bare tag; "|x" thus yields a bar, the tag
    // and "x".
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
        // Lower-case digits are refused as well. The identity is still 0 at this point, because
        // the partial value is assigned only after all 16 digits have passed.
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
    // Text equal to the default is not stored. True is returned only if an older saved text has
    // just been cleared, so that the caller saves the removal once and the next call returns
    // false.
    const bool hadText = !settings.empty();
    settings.clear();
    return hadText;
}

void DeriveLightShadow(platform::Color base, int delta, platform::Color& light,
                       platform::Color& shadow) {
    // A system colour holds an index rather than channels, so the arithmetic below would be
    // meaningless without this step.
    const platform::Color rgb = platform::ColorToRGB(base);
    auto channel = [&](int shift, int sign) {
        const int v = static_cast<int>((rgb >> shift) & 0xFF) + sign * delta;
        // Clamping comes before the shift so that a sum above 255 cannot carry into the next
        // channel. With delta 50, a channel of 208 gives 255 for the light and 158 for the shadow.
        return static_cast<platform::Color>(std::clamp(v, 0, 255)) << shift;
    };
    light = channel(0, 1) | channel(8, 1) | channel(16, 1);
    shadow = channel(0, -1) | channel(8, -1) | channel(16, -1);
}

// ---- Bevels

int BevelEdgeSize(TBevelKind kind, TBevelCut inner, TBevelCut outer, int bevelWidth) {
    if (kind == bkNone) return 0;
    // bvSpace counts as a cut here although it draws no line, which leaves an empty band. Raised
    // inside and lowered outside with width 2 take 4 pixels per side.
    return (inner != bvNone ? bevelWidth : 0) + (outer != bvNone ? bevelWidth : 0);
}

// Nothing is clamped: a rectangle 3 pixels wide losing 2 on both sides ends with left one past
// right.
platform::Rect ShrinkByBevel(const platform::Rect& r, TBevelEdges edges, int edgeSize) {
    platform::Rect s = r;
    if (edges & BevelEdgeBit(beLeft)) s.left += edgeSize;
    if (edges & BevelEdgeBit(beTop)) s.top += edgeSize;
    if (edges & BevelEdgeBit(beRight)) s.right -= edgeSize;
    if (edges & BevelEdgeBit(beBottom)) s.bottom -= edgeSize;
    return s;
}

namespace {

// The roles of the edge drawing's four line sets, indexed by the edge type: inner cut * 4 + outer
// cut, each 0 (none), 1 (raised) or 2 (sunken); 3 (both) never occurs here. kNo draws nothing.
constexpr int kNo = -1;
constexpr int W = ecrWindow, WF = ecrWindowFrame, F = ecrBtnFace, SH = ecrBtnShadow,
              HL = ecrBtnHighlight, DK = ecrDarkShadow, LT = ecrLight;
using RoleTable = std::array<int, 16>;
// Example for an inner raised and outer sunken cut, index 1 * 4 + 2 = 6: the left and top sides
// get SH outside and HL inside, the right and bottom sides HL outside and SH inside. A lone inner
// cut (4 or 8) has its role in the outer tables, so it is drawn on the outer ring.
constexpr RoleTable kLTInnerNormal = {kNo, kNo, kNo, kNo, kNo, HL,  HL,  kNo,
                                      kNo, DK,  DK,  kNo, kNo, kNo, kNo, kNo};
constexpr RoleTable kLTOuterNormal = {kNo, LT, SH, kNo, HL,  LT, SH, kNo,
                                      DK,  LT, SH, kNo, kNo, LT, SH, kNo};
constexpr RoleTable kRBInnerNormal = {kNo, kNo, kNo, kNo, kNo, SH,  SH,  kNo,
                                      kNo, LT,  LT,  kNo, kNo, kNo, kNo, kNo};
constexpr RoleTable kRBOuterNormal = {kNo, DK, HL, kNo, SH,  DK, HL, kNo,
                                      LT,  DK, HL, kNo, kNo, DK, HL, kNo};
// Soft differs from normal only on the left and top, where HL trades places with LT and DK with
// SH.
constexpr RoleTable kLTInnerSoft = {kNo, kNo, kNo, kNo, kNo, LT,  LT,  kNo,
                                    kNo, SH,  SH,  kNo, kNo, kNo, kNo, kNo};
constexpr RoleTable kLTOuterSoft = {kNo, HL, DK, kNo, LT,  HL, DK, kNo,
                                    SH,  HL, DK, kNo, kNo, HL, DK, kNo};
constexpr RoleTable kOuterMono = {kNo, WF, WF, WF, W, WF, WF, WF, W, WF, WF, WF, W, WF, WF, WF};
constexpr RoleTable kInnerMono = {kNo, kNo, kNo, kNo, kNo, W, W, W, kNo, W, W, W, kNo, W, W, W};
constexpr RoleTable kOuterFlat = {kNo, SH, SH, SH, F, SH, SH, SH, F, SH, SH, SH, F, SH, SH, SH};
constexpr RoleTable kInnerFlat = {kNo, kNo, kNo, kNo, kNo, F, F, F, kNo, F, F, F, kNo, F, F, F};

int CutBits(TBevelCut cut) {
    return cut == bvRaised ? 1 : cut == bvLowered ? 2 : 0;
}

struct TEdgeRoles {
    int LTInner, LTOuter, RBInner, RBOuter;
};

TEdgeRoles RolesFor(int type, TBevelKind kind, bool mono) {
    if (mono) return {kInnerMono[type], kOuterMono[type], kInnerMono[type], kOuterMono[type]};
    if (kind == bkFlat) {
        const int inner = kInnerFlat[type] != kNo ? F : kNo;
        return {inner, kOuterFlat[type], inner, kOuterFlat[type]};
    }
    if (kind == bkSoft)
        return {kLTInnerSoft[type], kLTOuterSoft[type], kRBInnerNormal[type], kRBOuterNormal[type]};
    return {kLTInnerNormal[type], kLTOuterNormal[type], kRBInnerNormal[type], kRBOuterNormal[type]};
}

}  // namespace

std::vector<TEdgeLine> BevelEdgeLines(const platform::Rect& r, TBevelCut inner, TBevelCut outer,
                                      TBevelEdges edges, TBevelKind kind, bool mono) {
    std::vector<TEdgeLine> lines;
    const int type = CutBits(inner) * 4 + CutBits(outer);
    const TEdgeRoles roles = RolesFor(type, kind, mono);
    const bool left = edges & BevelEdgeBit(beLeft), top = edges & BevelEdgeBit(beTop);
    const bool right = edges & BevelEdgeBit(beRight), bottom = edges & BevelEdgeBit(beBottom);
    // An inner line stops short of a corner whose two sides both carry a bevel.
    const int lt = left && top, rt = right && top, lb = left && bottom, rb = right && bottom;
    auto add = [&](int role, const platform::Rect& line) {
        if (role != kNo && !line.IsEmpty())
            lines.push_back({line, static_cast<TEdgeColorRole>(role)});
    };
    if (top) add(roles.LTOuter, {r.left, r.top, r.right, r.top + 1});
    if (left) add(roles.LTOuter, {r.left, r.top, r.left + 1, r.bottom});
    if (bottom) add(roles.RBOuter, {r.left, r.bottom - 1, r.right, r.bottom});
    if (right) add(roles.RBOuter, {r.right - 1, r.top, r.right, r.bottom});
    if (top) add(roles.LTInner, {r.left + lt, r.top + 1, r.right - rt, r.top + 2});
    if (left) add(roles.LTInner, {r.left + 1, r.top + lt, r.left + 2, r.bottom - lb});
    if (bottom) add(roles.RBInner, {r.left + lb, r.bottom - 2, r.right - rb, r.bottom - 1});
    if (right) add(roles.RBInner, {r.right - 2, r.top + rt, r.right - 1, r.bottom - rb});
    return lines;
}

TFramePalette MakeFramePalette(platform::Color base, platform::Color frame, bool softenThenSoft) {
    TFramePalette palette;
    palette.Base = base;
    palette.Frame = frame;
    palette.SoftenThenSoft = softenThenSoft;
    // A base of 0xD0D0D0 gives light 0xFFFFFF and shadow 0x9E9E9E.
    DeriveLightShadow(base, 50, palette.Light, palette.Shadow);
    return palette;
}

platform::Color FrameEdgeColor(TEdgeColorRole role, const TFramePalette& palette) {
    switch (role) {
        case ecrWindow:
            return platform::clWhite;
        case ecrWindowFrame:
            return palette.Frame;
        case ecrBtnFace:
            return palette.Base;
        case ecrBtnShadow:
            return palette.Shadow;
        case ecrBtnHighlight:
            return palette.Light;
        case ecrDarkShadow:
            return palette.SoftenThenSoft ? palette.Shadow : platform::Color{0x404040};
        case ecrLight:
            // Without softening this line takes the base colour itself and so does not stand out
            // from a surface of that colour.
            return palette.SoftenThenSoft ? palette.Light : palette.Base;
    }
    // Reached only by a value outside the enumeration, since the switch handles each role.
    return palette.Base;
}

// The order of the tests is the priority: read-only or disabled applies even with recolouring off,
// and focus hides modification. With the default set, a modified field shows 0xD0FFFF while
// focused and 0xFFFFD0 afterwards.
platform::Color DataControlColor(const TZuDataControlColors& colors, bool useRecoloring,
                                 bool readOnlyOrDisabled, bool focused, bool modified) {
    if (readOnlyOrDisabled) return colors.ColorReadOnly;
    if (!useRecoloring) return colors.ColorNormal;
    if (focused) return colors.ColorFocused;
    if (modified) return colors.ColorChanged;
    return colors.ColorNormal;
}

}  // namespace zu

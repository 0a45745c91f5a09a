/*
 * Keeps the styles by lower-cased name and answers which painter class serves a styled object. A
 * lookup tries the named style first and then the default one. The theme owns its styles, and the
 * default pointer merely refers to one of them.
 */
#include "toolkit/style/ZuTheme.h"

namespace zu {

namespace {

// Only A to Z change, so names that differ in the case of other letters stay distinct.
std::u16string LowerAscii(std::u16string_view name) {
    std::u16string lower(name);
    for (char16_t& ch : lower) {
        if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
    }
    return lower;
}

}  // namespace

TZuStyle* TZuTheme::FindStyle(std::u16string_view styleName) const {
    auto it = FStyleList.find(LowerAscii(styleName));
    return it == FStyleList.end() ? nullptr : it->second.get();
}

TZuStyleComponentClass TZuTheme::GetStyleComponent(std::u16string_view styleName,
                                                   const TZuClass* classType) const {
    const TZuStyle* style = styleName.empty() ? nullptr : FindStyle(styleName);
    if (!style) style = FDefaultStyle;
    if (!style) return nullptr;
    TZuStyleComponentClass painter = style->GetStyleComponent(classType);
    if (!painter && style != FDefaultStyle && FDefaultStyle)
        painter = FDefaultStyle->GetStyleComponent(classType);
    return painter;
}

void TZuTheme::AddStyle(std::u16string_view name, TZuStyleClass styleClass, bool isDefault) {
    auto& slot = FStyleList[LowerAscii(name)];
    // Must come before the assignment, which destroys the old style; without isDefault the theme
    // is then left with no default.
    if (slot.get() == FDefaultStyle) FDefaultStyle = nullptr;  // a replaced default goes with it
    slot = styleClass();
    if (isDefault) FDefaultStyle = slot.get();
}

TZuStyleComponentClass FindStyleComponent(const TZuStyledObject* object,
                                          std::u16string_view styleName) {
    const TZuTheme* theme = GetCore().Theme();
    if (!theme || !object) return nullptr;
    return theme->GetStyleComponent(styleName, object->ClassType());
}

}  // namespace zu

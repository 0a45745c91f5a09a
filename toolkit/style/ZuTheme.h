#pragma once
// The theme: the named styles a control's Style property picks from. Names are matched in any
// letter case; an empty or unknown name means the default style, and a style that has no painter
// for a class leaves it to the default style.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/base/ZuCore.h"
#include "toolkit/style/ZuStyle.h"

namespace zu {

class TZuTheme {
public:
    TZuTheme() = default;
    virtual ~TZuTheme() = default;
    TZuTheme(const TZuTheme&) = delete;
    TZuTheme& operator=(const TZuTheme&) = delete;

    TZuStyle* DefaultStyle() const { return FDefaultStyle; }
    // The painter class for a control's style name and class (nullptr when no style knows it).
    TZuStyleComponentClass GetStyleComponent(std::u16string_view styleName,
                                             const TZuClass* classType) const;
    // The style registered under the name (any letter case), nullptr when none.
    TZuStyle* FindStyle(std::u16string_view styleName) const;
    void AddStyle(std::u16string_view name, TZuStyleClass styleClass, bool isDefault);

private:
    std::map<std::u16string, std::unique_ptr<TZuStyle>, std::less<>> FStyleList;
    TZuStyle* FDefaultStyle = nullptr;
};

// The owner the core holds for a theme class.
template <class T>
TZuThemeOwner CreateThemeOf() {
    return TZuThemeOwner(new T, [](TZuTheme* theme) { delete theme; });
}

// The painter class the core's theme gives an object with a style name (nullptr without a theme,
// an object or a painter).
TZuStyleComponentClass FindStyleComponent(const TZuStyledObject* object,
                                          std::u16string_view styleName);

}  // namespace zu

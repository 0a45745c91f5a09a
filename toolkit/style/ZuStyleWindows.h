/*
 * Paints tabs and tab strips from the large tab sheet and registers those painters under the class
 * names they serve. The painters build on the basic ones and override the image, the cell
 * positions and the margins. A class that is not registered here gets its painter from the theme's
 * default style.
 */
#pragma once
// The "Windows" style: wide tabs and their strip from the large tab sheet.

#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

class TZuStyleComponentCTabWindows : public TZuStyleComponentCTabBasic {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentCTabWindows";
    using TZuStyleComponentCTabBasic::TZuStyleComponentCTabBasic;

    void DrawBody() override {
        const int x = GetStateImageX(cpsFrame);
        DrawImageParts(PaintRect(), GetImageName(),
                       {x, 312, 14, 104, 14, 0, 0, 6, 42, 3, 104, 42, 0}, cpsFrame);
    }
    // Insets the paint rectangle by 13 left and right, 6 at the top and 2 at the bottom: {0, 0,
    // 100, 40} gives {13, 6, 87, 38}.
    platform::Rect GetFocusRect() const override {
        const platform::Rect& r = PaintRect();
        return {r.left + 13, r.top + 6, r.right - 13, r.bottom - 2};
    }
    // The four values below grow by 2 when GetIsFocusAnytimeVisible is true, from 13, 13, 6 and 3
    // to 15, 15, 8 and 5.
    int GetSX1() const override { return GetIsFocusAnytimeVisible() ? 15 : 13; }
    int GetSX3() const override { return GetIsFocusAnytimeVisible() ? 15 : 13; }
    int GetSY1() const override { return GetIsFocusAnytimeVisible() ? 8 : 6; }
    int GetSY3() const override { return GetIsFocusAnytimeVisible() ? 5 : 3; }
    int GetHSpacing() const override { return -15; }
    int GetVSpacing() const override { return 2; }
    const char16_t* GetImageName() const override { return ZUSTYLE_TABS_WINDOWS; }
    // The basic style's position is computed first and then mapped to a cell of this sheet.
    int GetStateImageX(TZuStyleComponentParts parts) override {
        return WindowsTabCellX(TZuStyleComponentCTabBasic::GetStateImageX(parts));
    }
    int GetSX1F() const override { return 13; }
    int GetSX3F() const override { return 13; }
};

class TZuStyleComponentCoolTabsWindows : public TZuStyleComponentCoolTabsBasic {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentCoolTabsWindows";
    using TZuStyleComponentCoolTabsBasic::TZuStyleComponentCoolTabsBasic;

    void DrawBody() override {
        DrawImageParts(PaintRect(), GetImageName(), {6, 361, 0, 2, 0, 0, 0, 0, 0, 2, 2, 0, 0},
                       cpsFrame);
    }
    const char16_t* GetImageName() const override { return ZUSTYLE_TABS_WINDOWS; }
};

class TZuStyleWindows : public TZuStyle {
public:
    TZuStyleWindows() {
        for (const char16_t* strip : {u"TZuCoolTabs", u"TZuTaskBarPanel"})
            AddStyleComponent(strip, StyleComponentClassOf<TZuStyleComponentCoolTabsWindows>());
        for (const char16_t* tab : {u"TZuCTab", u"TZuTaskBarPanelItem"})
            AddStyleComponent(tab, StyleComponentClassOf<TZuStyleComponentCTabWindows>());
    }
};

}  // namespace zu

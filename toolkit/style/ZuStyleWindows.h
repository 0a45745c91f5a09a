#pragma once
// The "Windows" style: wide tabs and their strip from the large tab sheet.

#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

// The wide tabs' samples: a 14-pixel frame column, rows from y 312 of the large sheet.
inline TZuImageParts WindowsTabImageParts(int cellX) {
    return {cellX, 312, 14, 104, 14, 0, 0, 6, 42, 3, 104, 42, 0};
}
// Their strip's bottom line: 2 pixels high, from (6, 361).
inline TZuImageParts WindowsTabStripLineParts() {
    return {6, 361, 0, 2, 0, 0, 0, 0, 0, 2, 2, 0, 0};
}

class TZuStyleComponentCTabWindows : public TZuStyleComponentCTabBasic {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentCTabWindows";
    using TZuStyleComponentCTabBasic::TZuStyleComponentCTabBasic;

    void DrawBody() override {
        DrawImageParts(PaintRect(), GetImageName(), WindowsTabImageParts(GetStateImageX(cpsFrame)),
                       cpsFrame);
    }
    platform::Rect GetFocusRect() const override {
        const platform::Rect& r = PaintRect();
        return {r.left + 13, r.top + 6, r.right - 13, r.bottom - 2};
    }
    int GetSX1() const override { return GetIsFocusAnytimeVisible() ? 15 : 13; }
    int GetSX3() const override { return GetIsFocusAnytimeVisible() ? 15 : 13; }
    int GetSY1() const override { return GetIsFocusAnytimeVisible() ? 8 : 6; }
    int GetSY3() const override { return GetIsFocusAnytimeVisible() ? 5 : 3; }
    int GetHSpacing() const override { return -15; }
    int GetVSpacing() const override { return 2; }
    const char16_t* GetImageName() const override { return ZUSTYLE_TABS_WINDOWS; }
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
        DrawImageParts(PaintRect(), GetImageName(), WindowsTabStripLineParts(), cpsFrame);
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

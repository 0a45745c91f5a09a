/*
 * Builds three styles from four class templates, so that a style is a set of template arguments,
 * not a set of handwritten painters. The templates override little more than names, sheet,
 * transparency and spacing; the button drawing stays in the Basic painters, which reach the sheet
 * through the virtual GetImageName. Each style's constructor hands its four painter types to
 * AddButtonSheetStyle, which registers them under the control names.
 */
#pragma once
// The styles that differ from "Basic" only by their button sheet: "Flat" (transparent until
// hovered), "AppModuleList" and "AppISMenu". Each registers a button, a small button, a tab and
// a tab strip painter on its sheet; their tabs are drawn as buttons and their strips draw nothing.

#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

// Name and Sheet are compile-time arguments, so painters carry no extra data, and a different Name
// gives a different type even on the same sheet.
template <const char16_t* Name, const char16_t* Sheet, bool Transparent>
class TZuStyleComponentButtonOnSheet : public TZuStyleComponentButtonBasic {
public:
    // Hides the base class's ClassName. Static members are not virtual, so code that reads it
    // through the base type still gets the base's name.
    static constexpr const char16_t* ClassName = Name;
    using TZuStyleComponentButtonBasic::TZuStyleComponentButtonBasic;
    bool KeepsTransparency() const override { return Transparent; }
    const char16_t* GetImageName() const override { return Sheet; }
};

// Derives from the Basic timer painter and not from the template above, which keeps the narrow cut
// of DrawParts, the left inset of the client rectangle and the suppressed focus frame.
template <const char16_t* Name, const char16_t* Sheet, bool Transparent>
class TZuStyleComponentTimerButtonOnSheet : public TZuStyleComponentTimerButtonBasic {
public:
    static constexpr const char16_t* ClassName = Name;
    using TZuStyleComponentTimerButtonBasic::TZuStyleComponentTimerButtonBasic;
    bool KeepsTransparency() const override { return Transparent; }
    const char16_t* GetImageName() const override { return Sheet; }
};

// Inherits from the button painter, so a tab takes its cells, margins, drop-down handling and
// focus rectangle from there and nothing from the Basic tab painter. There is no Transparent
// argument: KeepsTransparency is left as inherited, in "Flat" as well.
template <const char16_t* Name, const char16_t* Sheet>
class TZuStyleComponentCTabOnSheet : public TZuStyleComponentButtonBasic {
public:
    static constexpr const char16_t* ClassName = Name;
    using TZuStyleComponentButtonBasic::TZuStyleComponentButtonBasic;
    const char16_t* GetImageName() const override { return Sheet; }
    // Basic's own tab painter answers -1 here; these button-shaped tabs ask for 2 in both
    // directions.
    int GetHSpacing() const override { return 2; }
    int GetVSpacing() const override { return 2; }
};

// Takes no sheet, because nothing is drawn from one. KeepsTransparency stays true through the base
// class.
template <const char16_t* Name>
class TZuStyleComponentCoolTabsEmpty : public TZuStyleComponentCoolTabsBasic {
public:
    static constexpr const char16_t* ClassName = Name;
    using TZuStyleComponentCoolTabsBasic::TZuStyleComponentCoolTabsBasic;
    void DrawBody() override {}
};

// Registers the four painters of a button-sheet style.
template <class Button, class TimerButton, class Tab, class Strip>
void AddButtonSheetStyle(TZuStyle& style) {
    // This key is not the TCustomZuImBtn that TZuStyleBasic uses for its button, so a search for
    // one name does not match the other.
    style.AddStyleComponent(u"TZuImBtn", StyleComponentClassOf<Button>());
    style.AddStyleComponent(u"TTimerZuImBtn", StyleComponentClassOf<TimerButton>());
    for (const char16_t* strip : {u"TZuCoolTabs", u"TZuTaskBarPanel"})
        style.AddStyleComponent(strip, StyleComponentClassOf<Strip>());
    for (const char16_t* tab : {u"TZuCTab", u"TZuTaskBarPanelItem"})
        style.AddStyleComponent(tab, StyleComponentClassOf<Tab>());
}

// ---- "Flat"
inline constexpr char16_t kButtonFlat[] = u"TZuStyleComponentButtonFlat";
// The address of such an array is the template argument. Being inline, it has one address in the
// whole program, so an alias names the same type in every source file that includes this header.
inline constexpr char16_t kTimerButtonFlat[] = u"TZuStyleComponentTimerButtonFlat";
inline constexpr char16_t kCTabFlat[] = u"TZuStyleComponentCTabFlat";
inline constexpr char16_t kCoolTabsFlat[] = u"TZuStyleComponentCoolTabsFlat";
using TZuStyleComponentButtonFlat =
    TZuStyleComponentButtonOnSheet<kButtonFlat, ZUSTYLE_BUTTON_FLAT, true>;
using TZuStyleComponentTimerButtonFlat =
    TZuStyleComponentTimerButtonOnSheet<kTimerButtonFlat, ZUSTYLE_BUTTON_FLAT, true>;
using TZuStyleComponentCTabFlat = TZuStyleComponentCTabOnSheet<kCTabFlat, ZUSTYLE_BUTTON_FLAT>;
using TZuStyleComponentCoolTabsFlat = TZuStyleComponentCoolTabsEmpty<kCoolTabsFlat>;

class TZuStyleFlat : public TZuStyle {
public:
    // Passing *this from the constructor works because AddButtonSheetStyle uses only the TZuStyle
    // base, which is complete by then.
    TZuStyleFlat() {
        // The arguments go by position: button, small button, tab, strip. Swapping two would still
        // compile but register painters under the wrong controls.
        AddButtonSheetStyle<TZuStyleComponentButtonFlat, TZuStyleComponentTimerButtonFlat,
                            TZuStyleComponentCTabFlat, TZuStyleComponentCoolTabsFlat>(*this);
    }
};

// ---- "AppModuleList"
inline constexpr char16_t kButtonAppModuleList[] = u"TZuStyleComponentButtonAppModuleList";
inline constexpr char16_t kTimerButtonAppModuleList[] =
    u"TZuStyleComponentTimerButtonAppModuleList";
inline constexpr char16_t kCTabAppModuleList[] = u"TZuStyleComponentCTabAppModuleList";
inline constexpr char16_t kCoolTabsAppModuleList[] = u"TZuStyleComponentCoolTabsAppModuleList";
using TZuStyleComponentButtonAppModuleList =
    TZuStyleComponentButtonOnSheet<kButtonAppModuleList, ZUSTYLE_BUTTON_APPMODULELIST, false>;
using TZuStyleComponentTimerButtonAppModuleList =
    TZuStyleComponentTimerButtonOnSheet<kTimerButtonAppModuleList, ZUSTYLE_BUTTON_APPMODULELIST,
                                        false>;
using TZuStyleComponentCTabAppModuleList =
    TZuStyleComponentCTabOnSheet<kCTabAppModuleList, ZUSTYLE_BUTTON_APPMODULELIST>;
using TZuStyleComponentCoolTabsAppModuleList =
    TZuStyleComponentCoolTabsEmpty<kCoolTabsAppModuleList>;

// Its buttons pass false for Transparent, unlike those of "Flat". The painters of the two styles
// are related only through their Basic bases, so neither can be cast to the other.
class TZuStyleAppModuleList : public TZuStyle {
public:
    TZuStyleAppModuleList() {
        AddButtonSheetStyle<
            TZuStyleComponentButtonAppModuleList, TZuStyleComponentTimerButtonAppModuleList,
            TZuStyleComponentCTabAppModuleList, TZuStyleComponentCoolTabsAppModuleList>(*this);
    }
};

// ---- "AppISMenu"
inline constexpr char16_t kButtonAppISMenu[] = u"TZuStyleComponentButtonAppISMenu";
inline constexpr char16_t kTimerButtonAppISMenu[] = u"TZuStyleComponentTimerButtonAppISMenu";
inline constexpr char16_t kCTabAppISMenu[] = u"TZuStyleComponentCTabAppISMenu";
inline constexpr char16_t kCoolTabsAppISMenu[] = u"TZuStyleComponentCoolTabsAppISMenu";
using TZuStyleComponentButtonAppISMenu =
    TZuStyleComponentButtonOnSheet<kButtonAppISMenu, ZUSTYLE_BUTTON_APPISMENU, false>;
using TZuStyleComponentTimerButtonAppISMenu =
    TZuStyleComponentTimerButtonOnSheet<kTimerButtonAppISMenu, ZUSTYLE_BUTTON_APPISMENU, false>;
using TZuStyleComponentCTabAppISMenu =
    TZuStyleComponentCTabOnSheet<kCTabAppISMenu, ZUSTYLE_BUTTON_APPISMENU>;
using TZuStyleComponentCoolTabsAppISMenu = TZuStyleComponentCoolTabsEmpty<kCoolTabsAppISMenu>;

// A further style of this kind needs the same pieces: four name arrays, four aliases and a
// constructor. Its sheet name must also be a constant array that can serve as a template argument.
class TZuStyleAppISMenu : public TZuStyle {
public:
    TZuStyleAppISMenu() {
        AddButtonSheetStyle<TZuStyleComponentButtonAppISMenu, TZuStyleComponentTimerButtonAppISMenu,
                            TZuStyleComponentCTabAppISMenu, TZuStyleComponentCoolTabsAppISMenu>(
            *this);
    }
};

}  // namespace zu

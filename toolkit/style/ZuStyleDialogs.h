/*
 * Makes panels white by overriding a single virtual method: the inherited DrawBody calls
 * FillBackground, which asks StyleColor and gets white in place of Basic's light grey. The
 * constructors register this painter under the panel names each style covers, so other controls
 * are not touched here.
 */
#pragma once
// The styles of dialogs: a white title panel ("Dialog-Title", "AppDlgCaption-Inactive"), white
// panels of the login dialog ("AppDlgLogin"), and two names that change nothing
// ("Dialog-Content", "Dialog-Buttons").

#include "toolkit/style/ZuStyleBasic.h"

namespace zu {

// Each Name yields a separate painter type with its own ClassName, although the painting is
// identical.
template <const char16_t* Name>
class TZuStyleComponentPanelWhite : public TZuStyleComponentPanelBasic {
public:
    static constexpr const char16_t* ClassName = Name;
    using TZuStyleComponentPanelBasic::TZuStyleComponentPanelBasic;
    platform::Color StyleColor() const override { return platform::clWhite; }
};

inline constexpr char16_t kPanelDialogTitle[] = u"TZuStyleComponentPanelDialogTitle";
inline constexpr char16_t kPanelAppInactiveDlgCaption[] =
    u"TZuStyleComponentPanelAppInactiveDlgCaption";
inline constexpr char16_t kPanelAppLoginDlg[] = u"TZuStyleComponentPanelAppLoginDlg";
using TZuStyleComponentPanelDialogTitle = TZuStyleComponentPanelWhite<kPanelDialogTitle>;
using TZuStyleComponentPanelAppInactiveDlgCaption =
    TZuStyleComponentPanelWhite<kPanelAppInactiveDlgCaption>;
using TZuStyleComponentPanelAppLoginDlg = TZuStyleComponentPanelWhite<kPanelAppLoginDlg>;

class TZuStyleDialogTitle : public TZuStyle {
public:
    TZuStyleDialogTitle() {
        AddStyleComponent(u"TZuPanel", StyleComponentClassOf<TZuStyleComponentPanelDialogTitle>());
    }
};

// Registers no painters, yet stays a type of its own, apart from TZuStyleDialogButtons.
class TZuStyleDialogContent : public TZuStyle {};
class TZuStyleDialogButtons : public TZuStyle {};

class TZuStyleAppInactiveDlgCaption : public TZuStyle {
public:
    TZuStyleAppInactiveDlgCaption() {
        AddStyleComponent(u"TZuPanel",
                          StyleComponentClassOf<TZuStyleComponentPanelAppInactiveDlgCaption>());
    }
};

class TZuStyleAppLoginDlg : public TZuStyle {
public:
    TZuStyleAppLoginDlg() {
        // Covers floating panels and page sheets too, where the title and caption styles register
        // TZuPanel alone.
        for (const char16_t* panel : {u"TZuPanel", u"TZuFloatPanel", u"TZuCoolPageSheet"})
            AddStyleComponent(panel, StyleComponentClassOf<TZuStyleComponentPanelAppLoginDlg>());
    }
};

}  // namespace zu

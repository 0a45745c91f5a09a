/*
 * Sets up the runtime class records of the panel classes and derives a panel's light and shadow
 * colours from the background in effect, the parent's or its own.
 */
#include "toolkit/controls/ZuPanel.h"

namespace zu {

const TZuClass TCustomZuPanel::Class{u"TCustomZuPanel", &TCustomZuPanelStyleCtrl::Class};
const TZuClass TZuPanel::Class{u"TZuPanel", &TCustomZuPanel::Class};

TZuPanelColors PanelColors(bool parentBackground, platform::Color parentColor,
                           platform::Color ownColor) {
    TZuPanelColors colors;
    colors.Back = parentBackground ? parentColor : ownColor;
    DeriveLightShadow(colors.Back, 50, colors.Light, colors.Shadow);
    return colors;
}

}  // namespace zu

#include "toolkit/controls/ZuMenu.h"

namespace zu {

const platform::MainMenu* ApplicationMainMenu() {
    return nullptr;
}

// Without windows there are no texts to measure and nothing to paint: rows get their sizes
// without text.
void TZuMenuStyler::DoMeasureMenuItem(const platform::MenuItem& item, platform::Canvas&, int& width,
                                      int& height) {
    const platform::Size size = MenuRowSize(FMetrics, MenuRowKind(item.Caption), 16, {}, {});
    width += size.Cx;
    height = size.Cy;
}

void TZuMenuStyler::DoDrawMenuItem(const platform::MenuItem&, platform::Canvas&,
                                   const platform::Rect&, platform::OwnerDrawState) {}

int TZuPopupMenu::GetItemHeight(const platform::MenuItem&) {
    return FItemHeight;
}

}  // namespace zu

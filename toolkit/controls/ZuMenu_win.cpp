/*
 * Measures and paints the owner-drawn menu rows on Windows. DoMeasureMenuItem and DoDrawMenuItem
 * ask ISMainMenuItem whether an item belongs to a menu bar or a popup and pass it to the matching
 * method. Measuring and drawing build their texts with the same markup helpers and take their
 * margins from FMetrics, so a change to the layout on one side needs the same change on the other.
 * Painting goes in layers: background, selection, check box and icon, then text.
 */
#include <algorithm>
#include <optional>

#include "platform/Application.h"
#include "platform/Bitmap32.h"
#include "platform/Form.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuMenu.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace zu {

using platform::Canvas;
using platform::Color;
using platform::MenuItem;
using platform::OwnerDrawState;
using platform::Rect;
using platform::Size;

namespace {

// The size of the item's own picture; empty when it has none.
Size OwnBitmapSize(const MenuItem& item) {
    if (!item.Bitmap || item.Bitmap->Empty()) return {};
    return {item.Bitmap->Width(), item.Bitmap->Height()};
}

// A menu text: marked up, one line, in the core font.
class TMenuText {
public:
    // Bold here covers the whole text; ordinary items leave it off and get their weight from
    // MenuItemMarkup instead.
    TMenuText(const std::u16string& markup, bool bold, Color color)
        : FText({.value = markup, .showAccelChar = true}) {
        std::u16string name;
        int height = 0;
        GetCore().GetCoreFont(name, height);
        SetInitialFont(FText, std::move(name), height, color,
                       bold ? platform::FontStyles{platform::fsBold} : platform::FontStyles{0});
    }
    Size Measure(int boxHeight) {
        // The 10000-pixel width leaves the caption room to stay on one line, so the result is its
        // natural width rather than one fitted to the menu.
        FText.SetPaintRect({0, 0, 10000, boxHeight});
        const Rect needed = FText.NeededRect();
        return {needed.Width(), needed.Height()};
    }
    // Vertically centred in `r`, cut at its edges.
    void Paint(Canvas& canvas, const Rect& r, bool enabled) {
        // Laid out again for the real rectangle, since the offset needs the height found there.
        // Text 16 high in a row of 24 moves down by 4; text 30 high gets -3 and overhangs at both
        // top and bottom.
        FText.SetPaintRect(r);
        const int height = FText.NeededRect().Height();
        FText.SetOffset({0, (r.Height() - height) / 2});
        TZuTextCanvas textCanvas(canvas);
        std::u16string url;
        FText.Paint(textCanvas, enabled, platform::clBtnHighlight, platform::clBtnShadow,
                    platform::clNone, platform::clNone, shmNone, TShiftOutline(), {-1, -1}, url);
    }

private:
    htmltext::THTMLString FText;
};

// Lines of a shading across `r`: rows from the top, or columns from the left.
void Shade(Canvas& canvas, const Rect& r, Color base, int strength, int style, bool vertical) {
    if (r.IsEmpty()) return;
    const std::vector<Color> lines =
        MenuShadeLines(base, vertical ? r.Width() : r.Height(), strength, style);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int at = static_cast<int>(i);
        if (vertical)
            canvas.Line({r.left + at, r.top}, {r.left + at, r.bottom}, lines[i]);
        else
            canvas.Line({r.left, r.top + at}, {r.right, r.top + at}, lines[i]);
    }
}

Rect Inflated(const Rect& r, int dx, int dy) {
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

void Frame(Canvas& canvas, const Rect& r, Color color) {
    canvas.SetBrush(color);
    canvas.FrameRect(r);
}

// An outline in the colour darkened by 20 %, one lightened by 50 % inside it, and the colour
// shaded within.
void SelectionFrame(Canvas& canvas, const Rect& r, Color color) {
    // Each step works one pixel further in: in a row of 100 by 24 the outline takes the edge, the
    // light frame the 98 by 22 inside it and the shading the remaining 96 by 20.
    Frame(canvas, r, MenuShiftColor(color, -20));
    const Rect inner = Inflated(r, -1, -1);
    Frame(canvas, inner, MenuShiftColor(color, 50));
    Shade(canvas, Inflated(inner, -1, -1), color, 0, 0, false);
}

bool Disabled(OwnerDrawState state) {
    return (state & (platform::odDisabled | platform::odGrayed)) != 0;
}

}  // namespace

int TZuMenuStyler::ImageSize() const {
    const TZuImageList* list = SharedImageListOrNull(ilt16);
    return list ? list->Width() : GetCore().GetDPIpix(16);
}

int TZuMenuStyler::IconWidth(const MenuItem& item) const {
    // DrawPopupItem sizes the icon column with this, and DrawItemContent repeats the same choice
    // for its cell; if the two differed, the caption would not start where the column ends.
    const Size own = OwnBitmapSize(item);
    return own.Cx > 0 ? own.Cx : ImageSize();
}

void TZuMenuStyler::DoMeasureMenuItem(const MenuItem& item, Canvas&, int& width, int& height) {
    if (ISMainMenuItem(item))
        MeasureBarItem(item, width, height);
    else
        MeasurePopupItem(item, width, height);
}

void TZuMenuStyler::MeasurePopupItem(const MenuItem& item, int& width, int& height) {
    const TZuMenuRowKind kind = MenuRowKind(item.Caption);
    Size caption, shortCut;
    if (kind == mrkTitle) {
        caption = TMenuText(MenuTitleText(item.Caption), true, platform::clWhite)
                      .Measure(FMetrics.TitleHeight);
    } else if (kind == mrkItem) {
        caption = TMenuText(MenuItemMarkup(item.Caption, item.Default), false, platform::clBlack)
                      .Measure(FMetrics.ItemMaxHeight);
        if (!item.ShortCut.empty())
            shortCut = TMenuText(LiteralAmpersands(item.ShortCut), false, platform::clBlack)
                           .Measure(FMetrics.ItemMaxHeight);
    }
    const Size size = MenuRowSize(FMetrics, kind, ImageSize(), caption, shortCut,
                                  kind == mrkItem ? OwnBitmapSize(item) : Size{});
    // The width is added to what the caller passed in, while the height replaces it, except that a
    // title keeps a larger one: with 22 passed in and 18 computed, a title stays at 22 and an item
    // becomes 18.
    width += size.Cx;
    height = std::max(height, size.Cy);
    if (kind != mrkTitle) height = size.Cy;
}

void TZuMenuStyler::MeasureBarItem(const MenuItem& item, int& width, int& height) {
    // Without FMainMenu no icon is measured, whatever the item's image index; DrawBarItem tests
    // the same condition before it draws one.
    const bool icon = FMainMenu && FMainMenu->PaintToolBarIco() && item.ImageIndex >= 0;
    if (IsMenuSeparator(item.Caption)) {
        width = 2 * FMetrics.MarginLeft;
        height = FMetrics.SpacerHeight;
        return;
    }
    const Size text =
        TMenuText(MenuItemMarkup(item.Caption, item.Default), false, platform::clBlack)
            .Measure(FMetrics.ItemMaxHeight);
    // Mirrors the layout in DrawBarItem. With a margin of 4, a 16-pixel icon and a text 50 wide
    // this is 50 + 8 + 16 + 4 = 78, or 58 without the icon. The incoming width is replaced, not
    // added to.
    width = text.Cx + 2 * FMetrics.MarginLeft + (icon ? ImageSize() + FMetrics.MarginLeft : 0);
    height = std::max(text.Cy, icon ? ImageSize() : 0) + 2 * FMetrics.MarginTopBottom;
}

void TZuMenuStyler::DoDrawMenuItem(const MenuItem& item, Canvas& canvas, const Rect& rect,
                                   OwnerDrawState state) {
    if (ISMainMenuItem(item))
        DrawBarItem(item, canvas, rect, state);
    else
        DrawPopupItem(item, canvas, rect, state);
}

void TZuMenuStyler::DrawTitle(const MenuItem& item, Canvas& canvas, const Rect& rect) {
    Shade(canvas, rect, clMenuTitleBand, 0, 0, false);
    TMenuText(MenuTitleText(item.Caption), true, platform::clWhite)
        .Paint(canvas, Inflated(rect, -FMetrics.MarginRight, -FMetrics.MarginTopBottom), true);
}

void TZuMenuStyler::DrawPopupItem(const MenuItem& item, Canvas& canvas, const Rect& rect,
                                  OwnerDrawState state) {
    const TZuMenuRowKind kind = MenuRowKind(item.Caption);
    if (kind == mrkTitle) {
        DrawTitle(item, canvas, rect);
        return;
    }
    const int column = MenuIconColumnWidth(FMetrics, IconWidth(item));
    Shade(canvas, {rect.left, rect.top, std::min(rect.left + column, rect.right), rect.bottom},
          platform::clBtnFace, 10, 8, true);
    canvas.SetBrush(platform::clBtnFace);
    canvas.FillRect({rect.left + column, rect.top, rect.right, rect.bottom});
    // Returns before the selection is considered, so a separator is never highlighted.
    if (kind == mrkSeparator) {
        Shade(canvas,
              {rect.left + column, rect.top + FMetrics.MarginTopBottom,
               rect.right - FMetrics.MarginRight, rect.bottom - FMetrics.MarginTopBottom},
              clMenuSeparator, 0, 1, false);
        return;
    }
    // Covers the icon column as well as the plain background, so it must come after both and
    // before the content, which it would otherwise paint over.
    if (state & platform::odSelected)
        SelectionFrame(canvas, rect, Disabled(state) ? clMenuSelectedDisabled : clMenuSelected);
    DrawItemContent(item, canvas, rect, state);
}

void TZuMenuStyler::DrawItemContent(const MenuItem& item, Canvas& canvas, const Rect& rect,
                                    OwnerDrawState state) {
    const int image = ImageSize();
    const bool enabled = !Disabled(state);
    const Size own = OwnBitmapSize(item);
    const Size cellSize = own.Cx > 0 ? own : Size{image, image};
    const Rect icon =
        Rect::FromSize(rect.left + FMetrics.MarginLeft,
                       rect.top + (rect.Height() - cellSize.Cy) / 2, cellSize.Cx, cellSize.Cy);
    int index = item.ImageIndex;
    if (item.Checked) {
        // An item without an image of its own shows the check (or radio) mark in its place.
        if (index < 0 && own.Cx == 0)
            index = item.RadioItem ? MenuRadioImageIndex : MenuCheckImageIndex;
        // The box reaches one MarginTopBottom beyond the icon on each side, so 16 pixels become 20
        // at a margin of 2; the intersection keeps it inside the row. It is drawn before the icon,
        // which then lies on top.
        const Rect cell = Inflated(icon, FMetrics.MarginTopBottom, FMetrics.MarginTopBottom);
        const Rect inside = Intersect(cell, rect);
        Frame(canvas, inside, MenuShiftColor(clMenuCheck, -20));
        Shade(canvas, Inflated(inside, -1, -1), clMenuCheck, 0, 0, false);
    }
    // The item's own picture wins over the image index, so a checked item with a picture keeps it
    // and shows only the box as its mark.
    if (own.Cx > 0)
        item.Bitmap->DrawTo(canvas.Handle(), icon.left, icon.top, enabled ? 255 : 96);
    else
        DrawListImage(nullptr, canvas, icon.left, icon.top, index, enabled, false, false);

    Rect text{rect.left + MenuIconColumnWidth(FMetrics, cellSize.Cx), rect.top,
              rect.right - FMetrics.MarginRight, rect.bottom};
    if (!item.ShortCut.empty()) {
        // The shortcut goes first because its width sets where the caption must end: with
        // text.right at 200 and a shortcut 40 wide, the shortcut takes 160 to 200 and the caption
        // stops at 160.
        TMenuText shortCut(LiteralAmpersands(item.ShortCut), false, platform::clBlack);
        const int width = shortCut.Measure(rect.Height()).Cx;
        shortCut.Paint(canvas, {text.right - width, text.top, text.right, text.bottom}, enabled);
        text.right -= width;
    }
    TMenuText(MenuItemMarkup(item.Caption, item.Default || (state & platform::odDefault)), false,
              platform::clBlack)
        .Paint(canvas, text, enabled);
}

void TZuMenuStyler::DrawBarItem(const MenuItem& item, Canvas& canvas, const Rect& rect,
                                OwnerDrawState state) {
    canvas.SetBrush(platform::clBtnFace);
    canvas.FillRect(rect);
    if (IsMenuSeparator(item.Caption)) {
        // A strip two pixels wide around the middle: for a rect from 100 to 108, x is 104 and the
        // strip runs from 103 to 105. Shading it row by row makes the upright line fade at its top
        // and bottom.
        const int x = rect.left + rect.Width() / 2;
        Shade(canvas,
              {x - 1, rect.top + FMetrics.MarginTopBottom, x + 1,
               rect.bottom - FMetrics.MarginTopBottom},
              clMenuSeparator, 0, 1, false);
        return;
    }
    if (state & (platform::odSelected | platform::odFocused))
        SelectionFrame(canvas, rect, Disabled(state) ? clMenuSelectedDisabled : clMenuSelected);
    int left = rect.left + FMetrics.MarginLeft;
    if (FMainMenu && FMainMenu->PaintToolBarIco() && item.ImageIndex >= 0) {
        const int image = ImageSize();
        DrawListImage(nullptr, canvas, left, rect.top + (rect.Height() - image) / 2,
                      item.ImageIndex, !Disabled(state), false, false);
        left += image + FMetrics.MarginLeft;
    }
    TMenuText(MenuItemMarkup(item.Caption, item.Default), false, platform::clBlack)
        .Paint(canvas, {left, rect.top, rect.right, rect.bottom}, !Disabled(state));
}

const platform::MainMenu* ApplicationMainMenu() {
    const platform::Form* main = platform::App().MainForm();
    return main ? main->Menu() : nullptr;
}

int TZuPopupMenu::GetItemHeight(const MenuItem& item) {
    platform::Form* main = platform::App().MainForm();
    // HandleAllocated is tested before Handle is called, so asking for a height relies on a window
    // that already exists. An empty result from ShownItemHeight falls through to FItemHeight.
    if (main && main->HandleAllocated())
        if (const std::optional<int> shown = ShownItemHeight(item, main->Handle())) return *shown;
    return FItemHeight;
}

}  // namespace zu

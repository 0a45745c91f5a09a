/*
 * Paints the default look of buttons, tabs, tab strips, check glyphs and panels, and maps control
 * names to these painters in the style's constructor. A painter turns the control's state into a
 * cell's x in a sheet, and a small function expands that x into the columns and rows to cut. The
 * drop-down width, the right margin and the arrow all rest on the shared 16-pixel image list,
 * looked up anew at each use. Painters register the hot object while working out the state, so
 * painting also changes tracking state.
 */
#include "toolkit/style/ZuStyleBasic.h"

#include <algorithm>

#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

using platform::Rect;

namespace {

// An empty list counts as no list, so callers need one null test before using its size or images.
const TZuImageList* Shared16WithImages() {
    const TZuImageList* list = SharedImageListOrNull(ilt16);
    return list && list->Count() > 0 ? list : nullptr;
}

int Shared16ImageWidth() {
    const TZuImageList* list = Shared16WithImages();
    return list ? list->Width() : 0;
}

}  // namespace

// ---- The painters' numbers

TZuImageParts ButtonImageParts(int cellX, int bodySampleWidth, int dropDownWidth) {
    // The columns add up to the cell: 3 + 44 + 3 + 11 + 3 = 64 wide, and the rows 3 + 58 + 3 = 64
    // high. The body sample's width comes from the painter, while the drop-down width is a size on
    // the control and not in the sheet.
    return {cellX, 0, 3, 44, 3, 3, 11, 3, 58, 3, bodySampleWidth, 58, dropDownWidth};
}

TZuImageParts TimerButtonImageParts(int cellX, int bodySampleWidth) {
    // 47 is 3 + 44, the left edge of the divider column in a button cell, so both button kinds
    // share one sheet and one set of state cells.
    return {cellX + 47, 2, 3, 11, 0, 0, 0, 0, 60, 0, bodySampleWidth, 60, 0};
}

TZuImageParts TabImageParts(int cellX) {
    // Columns 4 + 58 + 4 and rows 6 + 16 + 3, so a tab cell is 25 rows high; the body sample is
    // the whole 58 x 16 middle.
    return {cellX, 0, 4, 58, 4, 0, 0, 6, 16, 3, 58, 16, 0};
}

TZuImageParts TabStripLineParts() {
    // Row 24 is the last row of the 25-row tab cell, so the strip's line continues the tabs'
    // bottom edge.
    return {1, 24, 0, 2, 0, 0, 0, 0, 0, 1, 2, 0, 0};
}

// With 16-pixel images a combo-like button gets 19 (the extra 3 for the divider), a menu button 16
// and a normal one 0.
int ButtonDropDownWidth(TZuBtnStyle style, int imageWidth) {
    if (imageWidth <= 0) return 0;
    switch (style) {
        case absComboDropDown:
            return imageWidth + 3;
        case absDropDown:
            return imageWidth;
        case absNormal:
            break;
    }
    return 0;
}

int ButtonSXc(TZuBtnStyle style, int imageWidth) {
    // A combo-like button keeps its 3-pixel gap even without an arrow to show.
    if (style == absComboDropDown && imageWidth <= 0) return 3;
    return ButtonDropDownWidth(style, imageWidth);
}

platform::Point ButtonDropDownArrowPos(const Rect& paintRect, int imageWidth, int imageHeight) {
    // For a paint rectangle at 0, 0 of 100 x 24 and a 16 x 16 image this gives x = 100 - 16 - 3 =
    // 81 and y = (24 - 16) / 2 = 4.
    return {paintRect.left + paintRect.Width() - imageWidth - 3,
            paintRect.top + (paintRect.Height() - imageHeight) / 2};
}

// ---- Buttons

const char16_t* TZuStyleComponentButtonBasic::GetImageName() const {
    return ZUSTYLE_BUTTON;
}

int TZuStyleComponentButtonBasic::GetStateImageX(TZuStyleComponentParts parts) {
    // The hot object must be updated first, because the cell chosen below depends on whether the
    // mouse is over the control.
    const bool over = UpdateHotObject();
    return ButtonCellX(CellState(parts, over));
}

int TZuStyleComponentButtonBasic::DropDownWidth() const {
    return ButtonDropDownWidth(ButtonStyle(), Shared16ImageWidth());
}

int TZuStyleComponentButtonBasic::GetSXc() const {
    return ButtonSXc(ButtonStyle(), Shared16ImageWidth());
}

void TZuStyleComponentButtonBasic::DrawParts(TZuStyleComponentParts parts) {
    // DrawBody reaches this through a virtual call, so a derived painter can swap the cut while
    // keeping the order of groups.
    DrawImageParts(PaintRect(), GetImageName(),
                   ButtonImageParts(GetStateImageX(parts), GetBodySampleWidth(), DropDownWidth()),
                   parts);
}

void TZuStyleComponentButtonBasic::DrawBody() {
    const TZuStyleComponentParts pressed = ControlPressedParts();
    const bool left = HasPart(pressed, cpL), right = HasPart(pressed, cpR);
    // The pressed group is drawn with the pressed cell, the other one with its own state.
    if (left && !right) {
        // The group drawn last wins where the two meet, so the pressed group goes first here and
        // in the mirrored branch below.
        DrawParts(cpsLeftGroup);
        DrawParts(cpsRightGroup);
    } else if (right && !left) {
        DrawParts(cpsRightGroup);
        DrawParts(cpsLeftGroup);
    } else {
        // Both parts pressed, or neither: one state fits the whole frame.
        DrawParts(cpsFrame);
    }
    if (ButtonStyle() == absComboDropDown) DrawParts(cpsDropDownPair);
    const TZuImageList* list = Shared16WithImages();
    // The arrow goes on top of the finished body, and is skipped when there is no image to take or
    // no buffer to draw into.
    if (ButtonStyle() == absNormal || !list || !BufferImage()) return;
    const Rect& r = PaintRect();
    const bool usable = ControlIsEnabled() && !ControlIsReadOnly();
    const platform::Point at = ButtonDropDownArrowPos(r, list->Width(), list->Height());
    DrawListImage(list, *BufferImage(), at.X, at.Y, kButtonDropDownArrowImage, usable, false,
                  false);
}

Rect TZuStyleComponentButtonBasic::GetFocusRect() const {
    const Rect& r = PaintRect();
    // The right margin keeps the focus frame off the drop-down part: 100 wide with a 19-pixel
    // part, the frame ends at 100 - 3 - 19 = 78.
    return {r.left + 3, r.top + 3, r.right - 3 - GetSXc(), r.bottom - 3};
}

// ---- Timer buttons

void TZuStyleComponentTimerButtonBasic::DrawParts(TZuStyleComponentParts parts) {
    DrawImageParts(PaintRect(), GetImageName(),
                   TimerButtonImageParts(GetStateImageX(parts), GetBodySampleWidth()), parts);
}

Rect TZuStyleComponentTimerButtonBasic::GetClientRectFor(const Rect& paintRect) const {
    Rect r = paintRect;
    // Leaves out just the 3-pixel divider column; the cut has no top, bottom or right edge to keep
    // clear of.
    r.left += GetSXa();
    return r;
}

// ---- Tabs

const char16_t* TZuStyleComponentCTabBasic::GetImageName() const {
    return ZUSTYLE_TABS;
}

int TZuStyleComponentCTabBasic::GetStateImageX(TZuStyleComponentParts parts) {
    const bool over = UpdateHotObject();
    return TabCellX(CellState(parts, over));
}

void TZuStyleComponentCTabBasic::DrawBody() {
    DrawImageParts(PaintRect(), GetImageName(), TabImageParts(GetStateImageX(cpsFrame)), cpsFrame);
}

Rect TZuStyleComponentCTabBasic::GetFocusRect() const {
    const Rect& r = PaintRect();
    return {r.left + GetSX1F(), r.top + 3, r.right - GetSX3F(), r.bottom - 1};
}

const char16_t* TZuStyleComponentCoolTabsBasic::GetImageName() const {
    return ZUSTYLE_TABS;
}

void TZuStyleComponentCoolTabsBasic::DrawBody() {
    DrawImageParts(PaintRect(), GetImageName(), TabStripLineParts(), cpsFrame);
}

// ---- Check boxes and radio buttons

int TZuStyleComponentCheckBoxBasic::GlyphScreenWidth() const {
    // Scaled by the same DPI pair that PaintOverlay passes to DrawGlyph, so the layout and the
    // drawn glyph agree.
    return MulDiv(GetGlyphWidth(), GetCore().DPIActual(), TZuCore::DPIDesign);
}

int TZuStyleComponentCheckBoxBasic::GlyphScreenHeight() const {
    return MulDiv(GetGlyphHeight(), GetCore().DPIActual(), TZuCore::DPIDesign);
}

int TZuStyleComponentCheckBoxBasic::FirstLineHeight() const {
    int lh = 0;
    for (TZuCaptionedComponentCaption* c : {ControlCaptionInfo1(), ControlCaptionInfo2()}) {
        // Either caption may be null; with neither, the height stays 0 and the glyph sits at the
        // top.
        if (c) lh = std::max(lh, c->CaptionText().FirstLineHeight());
    }
    return lh;
}

Rect TZuStyleComponentCheckBoxBasic::GetControlIconRect() const {
    Rect start = PaintRect();
    start.left += ControlIconLeftIndent();
    const int gw = GlyphScreenWidth(), gh = GlyphScreenHeight();
    const int lh = FirstLineHeight();
    Rect r;
    // Centres the glyph on the first caption line, not on the control: a 13-pixel glyph beside a
    // 19-pixel line starts at (19 - 13) / 2 + 2 = 5. A glyph at least as tall as the line starts
    // at 2.
    r.top = start.top + (gh < lh ? (lh - gh) / 2 + 2 : 2);
    r.bottom = r.top + gh;
    if (ControlIconPosition() == bpLeft) {
        r.left = start.left + 2;
        r.right = r.left + gw;
    } else {
        r.right = start.right - 2;
        r.left = r.right - gw;
    }
    return r;
}

Rect TZuStyleComponentCheckBoxBasic::GetClientRectFor(const Rect& paintRect) const {
    Rect r = paintRect;
    r.left += ControlIconLeftIndent();
    // The 4 here and the inset of 2 below leave a 4-pixel gap: a 13-pixel glyph on the left covers
    // 2 to 15 and the caption area starts at 19.
    if (ControlIconPosition() == bpLeft)
        r.left += GlyphScreenWidth() + 4;
    else
        r.right -= GlyphScreenWidth() + 4;
    return {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
}

void TZuStyleComponentCheckBoxBasic::PaintOverlay() {
    TZuGlyphState s;
    s.MouseOver = UpdateHotObject();
    s.Visible = ControlIsVisible();
    s.Usable = ControlIsEnabled() && !ControlIsReadOnly();
    s.Focused = ControlIsFocusedOnForeground();
    s.Error = ControlIsInErrorState();
    s.Changed = ControlWasChanged() && ControlCanUseRecoloring();
    s.AnyPressed = ControlPressedParts() != 0;
    s.Check = ControlIconState();
    const TZuGlyphCells cells = GlyphCells(s);
    const platform::Point at{GetControlIconRect().left, GetControlIconRect().top};
    const int dpi = GetCore().DPIActual();
    // The order is the stacking order, with the mark on top; a negative x means the state has no
    // such layer.
    for (int x : {cells.Frame, cells.Outline, cells.Mark}) {
        if (x < 0) continue;
        DrawGlyph(ZUSTYLE_RADIOCHECK_SMALL,
                  Rect::FromSize(x, GetGlyphRow(), GetGlyphWidth(), GetGlyphHeight()), at,
                  TZuCore::DPIDesign, dpi);
    }
}

// ---- Panels

void TZuStyleComponentPanelBasic::DrawBody() {
    if (!KeepsTransparency()) FillBackground();
}

void TZuStyleComponentPanelBasic::FillBackground() {
    FillWithStyleColor(StyleColor());
}

// ---- The style

TZuStyleBasic::TZuStyleBasic() {
    AddStyleComponent(u"TCustomZuImBtn", StyleComponentClassOf<TZuStyleComponentButtonBasic>());
    AddStyleComponent(u"TTimerZuImBtn", StyleComponentClassOf<TZuStyleComponentTimerButtonBasic>());
    for (const char16_t* tab : {u"TZuCTab", u"TZuTaskBarPanelItem"})
        AddStyleComponent(tab, StyleComponentClassOf<TZuStyleComponentCTabBasic>());
    for (const char16_t* strip : {u"TZuCoolTabs", u"TZuTaskBarPanel"})
        AddStyleComponent(strip, StyleComponentClassOf<TZuStyleComponentCoolTabsBasic>());
    AddStyleComponent(u"TZuCheckBox", StyleComponentClassOf<TZuStyleComponentCheckBoxBasic>());
    // Differs from the check box painter in the glyph row alone, 16 instead of 0, so layout and
    // layering changes there reach radio buttons too.
    AddStyleComponent(u"TZuRadioButton",
                      StyleComponentClassOf<TZuStyleComponentRadioButtonBasic>());
    for (const char16_t* panel : {u"TZuCoolPanel", u"TZuFloatPanel", u"TZuHintPanel", u"TZuPanel",
                                  u"TZuCaptionPanel", u"TZuProgressBar", u"TZuCoolPageSheet"})
        AddStyleComponent(panel, StyleComponentClassOf<TZuStyleComponentPanelBasic>());
}

}  // namespace zu

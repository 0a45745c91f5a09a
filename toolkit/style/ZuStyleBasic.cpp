/*
 * Paints buttons, tabs, check and radio glyphs and panels, and registers these painters by control
 * class name in the style's constructor. Button and tab painters turn the control's state into the
 * x of a sheet cell, then pass that x with a row of fixed sizes to DrawImageParts. Check boxes
 * stack up to three glyph layers instead, and panels fill with one colour. Button measures depend
 * on the shared 16-pixel image list, so painting and layout change together when that list is
 * absent or empty.
 */
#include "toolkit/style/ZuStyleBasic.h"

#include <algorithm>

#include "toolkit/controls/ZuImageList.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

using platform::Rect;

namespace {

// The drop-down arrow of the shared 16-pixel list.
constexpr int kDropDownArrowImage = 359;

// A missing list and an empty one both come back as null, so callers need a single test before
// they read the width or draw the arrow.
const TZuImageList* Shared16WithImages() {
    const TZuImageList* list = SharedImageListOrNull(ilt16);
    return list && list->Count() > 0 ? list : nullptr;
}

}  // namespace

// ---- Buttons

const char16_t* TZuStyleComponentButtonBasic::GetImageName() const {
    return ZUSTYLE_BUTTON;
}

// UpdateHotObject has to run first, since its result is an input of CellState. DrawBody can come
// here several times in one paint, once for each group of parts.
int TZuStyleComponentButtonBasic::GetStateImageX(TZuStyleComponentParts parts) {
    const bool over = UpdateHotObject();
    return ButtonCellX(CellState(parts, over));
}

// With a list 16 pixels wide this gives 19 for absComboDropDown, 16 for absDropDown and 0 for
// absNormal.
int TZuStyleComponentButtonBasic::DropDownWidth() const {
    const TZuImageList* list = Shared16WithImages();
    switch (ButtonStyle()) {
        case absComboDropDown:
            return list ? list->Width() + 3 : 0;
        case absDropDown:
            return list ? list->Width() : 0;
        case absNormal:
            break;
    }
    return 0;
}

// Differs from DropDownWidth in one case: absComboDropDown without images still reserves 3 pixels.
// GetSX3 and GetFocusRect both build on this value, so a change here moves the content margin and
// the focus frame.
int TZuStyleComponentButtonBasic::GetSXc() const {
    const TZuImageList* list = Shared16WithImages();
    switch (ButtonStyle()) {
        case absComboDropDown:
            return list ? list->Width() + 3 : 3;
        case absDropDown:
            return list ? list->Width() : 0;
        case absNormal:
            break;
    }
    return 0;
}

// Only x depends on the state, so the cells of a sheet must share one layout. The sheet and the
// body sample width come from virtual methods, which lets a subclass swap them and keep this
// cutting.
void TZuStyleComponentButtonBasic::DrawParts(TZuStyleComponentParts parts) {
    const int x = GetStateImageX(parts);
    DrawImageParts(PaintRect(), GetImageName(),
                   {x, 0, 3, 44, 3, 3, 11, 3, 58, 3, GetBodySampleWidth(), 58, DropDownWidth()},
                   parts);
}

void TZuStyleComponentButtonBasic::DrawBody() {
    const TZuStyleComponentParts pressed = ControlPressedParts();
    const bool left = HasPart(pressed, cpL), right = HasPart(pressed, cpR);
    // The pressed group is drawn with the pressed cell, the other one with its own state.
    if (left && !right) {
        DrawParts(cpsLeftGroup);
        DrawParts(cpsRightGroup);
    } else if (right && !left) {
        DrawParts(cpsRightGroup);
        DrawParts(cpsLeftGroup);
    } else {
        // Reached when neither group or both groups are pressed, so the halves need no separate
        // passes.
        DrawParts(cpsFrame);
    }
    if (ButtonStyle() == absComboDropDown) DrawParts(cpsDropDownPair);
    const TZuImageList* list = Shared16WithImages();
    // The buffer is dereferenced below, so it is tested together with the list; if either is
    // missing the button keeps its body and gets no arrow.
    if (ButtonStyle() == absNormal || !list || !BufferImage()) return;
    const Rect& r = PaintRect();
    const bool usable = ControlIsEnabled() && !ControlIsReadOnly();
    // Example: in a 100 by 24 rectangle at the origin, a 16-pixel image lands at x = 100 - 16 - 3
    // = 81 and y = (24 - 16) / 2 = 4.
    DrawListImage(list, *BufferImage(), r.left + r.Width() - list->Width() - 3,
                  r.top + (r.Height() - list->Height()) / 2, kDropDownArrowImage, usable, false,
                  false);
}

// The frame stops short of the drop-down part. Example: 100 by 24 at the origin with GetSXc() = 19
// gives left 3, top 3, right 78, bottom 21.
Rect TZuStyleComponentButtonBasic::GetFocusRect() const {
    const Rect& r = PaintRect();
    return {r.left + 3, r.top + 3, r.right - 3 - GetSXc(), r.bottom - 3};
}

// ---- Timer buttons

void TZuStyleComponentTimerButtonBasic::DrawParts(TZuStyleComponentParts parts) {
    const int x = GetStateImageX(parts);
    // The offset 47 is 3 + 44, the first two sizes in the full button's row, so this cut starts
    // past them in the same state cell.
    DrawImageParts(PaintRect(), GetImageName(),
                   {x + 47, 2, 3, 11, 0, 0, 0, 0, 60, 0, GetBodySampleWidth(), 60, 0}, parts);
}

Rect TZuStyleComponentTimerButtonBasic::GetClientRectFor(const Rect& paintRect) const {
    Rect r = paintRect;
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

// The whole frame is drawn in one pass, so a single cell lookup serves all its parts.
void TZuStyleComponentCTabBasic::DrawBody() {
    const int x = GetStateImageX(cpsFrame);
    DrawImageParts(PaintRect(), GetImageName(), {x, 0, 4, 58, 4, 0, 0, 6, 16, 3, 58, 16, 0},
                   cpsFrame);
}

Rect TZuStyleComponentCTabBasic::GetFocusRect() const {
    const Rect& r = PaintRect();
    return {r.left + GetSX1F(), r.top + 3, r.right - GetSX3F(), r.bottom - 1};
}

const char16_t* TZuStyleComponentCoolTabsBasic::GetImageName() const {
    return ZUSTYLE_TABS;
}

// No state cell is looked up and the hot object is not updated, so the strip looks the same
// whatever the mouse does.
void TZuStyleComponentCoolTabsBasic::DrawBody() {
    DrawImageParts(PaintRect(), GetImageName(), {1, 24, 0, 2, 0, 0, 0, 0, 0, 1, 2, 0, 0}, cpsFrame);
}

// ---- Check boxes and radio buttons

int TZuStyleComponentCheckBoxBasic::GlyphScreenWidth() const {
    return MulDiv(GetGlyphWidth(), GetCore().DPIActual(), TZuCore::DPIDesign);
}

int TZuStyleComponentCheckBoxBasic::GlyphScreenHeight() const {
    return MulDiv(GetGlyphHeight(), GetCore().DPIActual(), TZuCore::DPIDesign);
}

// Either caption may be null and is skipped. With neither, the result is 0 and GetControlIconRect
// falls back to its fixed 2-pixel top offset.
int TZuStyleComponentCheckBoxBasic::FirstLineHeight() const {
    int lh = 0;
    for (TZuCaptionedComponentCaption* c : {ControlCaptionInfo1(), ControlCaptionInfo2()}) {
        if (c) lh = std::max(lh, c->CaptionText().FirstLineHeight());
    }
    return lh;
}

Rect TZuStyleComponentCheckBoxBasic::GetControlIconRect() const {
    Rect start = PaintRect();
    // The indent moves the glyph only when it sits on the left; on the right it is measured from
    // start.right.
    start.left += ControlIconLeftIndent();
    const int gw = GlyphScreenWidth(), gh = GlyphScreenHeight();
    const int lh = FirstLineHeight();
    Rect r;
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
    // Must stay in step with GetControlIconRect: the 4 is the 2-pixel gap on each side of the
    // glyph. Example: width 100, no indent and a 13-pixel glyph on the left leave 19 to 98 after
    // the final inset.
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
    // The order matters: the frame goes first and the mark last, so that the mark ends up on top.
    // A negative cell means that the layer is absent in this state.
    for (int x : {cells.Frame, cells.Outline, cells.Mark}) {
        if (x < 0) continue;
        DrawGlyph(ZUSTYLE_RADIOCHECK_SMALL,
                  Rect::FromSize(x, GetGlyphRow(), GetGlyphWidth(), GetGlyphHeight()), at,
                  TZuCore::DPIDesign, dpi);
    }
}

// ---- Panels

void TZuStyleComponentPanelBasic::DrawBody() {
    // FillBackground and StyleColor are both virtual: a subclass overrides the colour alone, or
    // the whole fill.
    if (!KeepsTransparency()) FillBackground();
}

void TZuStyleComponentPanelBasic::FillBackground() {
    FillWithStyleColor(StyleColor());
}

// ---- The style

TZuStyleBasic::TZuStyleBasic() {
    // The keys are plain strings that the compiler cannot check, so a renamed control needs its
    // key changed here too.
    AddStyleComponent(u"TCustomZuImBtn", StyleComponentClassOf<TZuStyleComponentButtonBasic>());
    AddStyleComponent(u"TTimerZuImBtn", StyleComponentClassOf<TZuStyleComponentTimerButtonBasic>());
    for (const char16_t* tab : {u"TZuCTab", u"TZuTaskBarPanelItem"})
        AddStyleComponent(tab, StyleComponentClassOf<TZuStyleComponentCTabBasic>());
    for (const char16_t* strip : {u"TZuCoolTabs", u"TZuTaskBarPanel"})
        AddStyleComponent(strip, StyleComponentClassOf<TZuStyleComponentCoolTabsBasic>());
    AddStyleComponent(u"TZuCheckBox", StyleComponentClassOf<TZuStyleComponentCheckBoxBasic>());
    AddStyleComponent(u"TZuRadioButton",
                      StyleComponentClassOf<TZuStyleComponentRadioButtonBasic>());
    for (const char16_t* panel : {u"TZuCoolPanel", u"TZuFloatPanel", u"TZuHintPanel", u"TZuPanel",
                                  u"TZuCaptionPanel", u"TZuProgressBar", u"TZuCoolPageSheet"})
        AddStyleComponent(panel, StyleComponentClassOf<TZuStyleComponentPanelBasic>());
}

}  // namespace zu

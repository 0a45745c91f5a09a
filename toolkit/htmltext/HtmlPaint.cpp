// Painting the laid-out pieces and finding the link under a point.

#include <algorithm>

#include "toolkit/htmltext/HTMLTextString.h"

namespace htmltext {

namespace {
constexpr std::u16string_view kEllipsis = u"\u2026";
constexpr int kRippleImage = 590;
// Text painting trims these two characters from the end of a piece, because they mark line ends
// and have no glyph to draw.
bool IsSeparator(char16_t c) {
    return c == u'\u2028' || c == u'\u2029';
}
}  // namespace

// Does the steps shared by the three Paint methods: picks the colour, shifts the piece, tests for
// a link, sets the font, and draws the ripple and accelerator line. A false result means the
// caller must draw nothing. With an invisible font colour it comes before the output arguments are
// set, so they must not be read then.
bool THTDrawer::PaintCommon(THTPaintPass& pass, platform::Rect& moved, int& baseline,
                            platform::Color& color) {
    THTMLTextString& t = *FParent;
    // The style of the first character stands for the whole piece.
    const TStyleObj* st = t.FStyleArray[FIdxFrom];
    if (st->FX.fontColor == platform::clNone) return false;  // invisible text
    color = pass.color == pcrNormal      ? st->FX.fontColor
            : pass.color == pcrHighlight ? pass.colorHighlight
                                         : pass.colorShadow;
    // The pass shift is added to the scroll offset. With FOffset (5, 3), porMinus1 gives (4, 2),
    // and porPlusOXY with ox 1 and oy 1 gives (6, 4).
    int dx = t.FOffset.X, dy = t.FOffset.Y;
    if (pass.offset == porMinus1) {
        dx -= 1;
        dy -= 1;
    } else if (pass.offset == porPlusOXY) {
        dx += pass.ox;
        dy += pass.oy;
    }
    moved = FRect.Moved(dx, dy);
    baseline = FBaseLineY + dy;
    // Drawing positions come from moved, which may reach outside the control. The clipped
    // rectangle serves for clipping and hit tests, so a point outside FRect finds no link.
    const platform::Rect visible = platform::Intersect(moved, t.FRect);

    // Outline passes are left out, so their shifted copies do not catch the mouse. When pieces
    // overlap, the last one in the list that contains the point sets the URL, even to an empty
    // one.
    if (pass.priority == pprMain || pass.priority == pprTest) {
        if (visible.Contains(pass.mousePoint)) pass.mouseURL = st->FURL;
        if (FAddEllipsis) {
            // This must give the same rectangle as PaintEllipsis, whose callers pass FSX as the
            // painted width. Otherwise the clickable ellipsis would drift from the drawn one.
            int ex = moved.left + FSX;
            if (FIdxPaintTo < FIdxFrom && (st->FX.listItemStart || st->FListDataOdsazeniSize > 0))
                ex = std::max(t.FRect.right - st->FEllipsisWidth, t.FRect.left);
            platform::Rect er = platform::Intersect(
                {ex, moved.top, ex + st->FEllipsisWidth, moved.bottom}, t.FRect);
            if (er.Contains(pass.mousePoint)) pass.mouseURL = st->FURL;
        }
    }
    // A test pass ends here, before the canvas is touched, so IsAnchor can run without drawing.
    if (pass.priority == pprTest) return false;
    // A piece clipped away completely may still have to show its ellipsis.
    if (visible.IsEmpty() && !FAddEllipsis) return false;

    THTCanvas& canvas = *pass.canvas;
    canvas.SetFont(st->Font(true));
    if (!visible.IsEmpty() && (st->FRipple || t.FForcedRipple)) {
        if (const THTImageList* list = t.FEnv->SharedImageList(zu::ilt16)) {
            // A piece on the same baseline as the previous ripple goes on from where that one
            // stopped, so the wave does not restart. With tiles 4 wide and a visible range of 10
            // to 21, tiles go to 10, 14 and 18, and 22 is kept for the next piece.
            int x = baseline == pass.lastRippleBaseLineY ? pass.rippleIdx : visible.left;
            canvas.PushClip(visible, true);
            // The width test also keeps an empty image from looping forever.
            for (; x < visible.right && list->Width() > 0; x += list->Width())
                list->Draw(canvas, x, baseline, kRippleImage, true);
            canvas.PopClip();
            pass.rippleIdx = x;
            pass.lastRippleBaseLineY = baseline;
        }
    }
    if (!visible.IsEmpty() && st->FAccel)
        canvas.Line({moved.left, baseline + 1}, {moved.left + FSX, baseline + 1}, color);
    return true;
}

// Runs last in each Paint method and adds the strike-through line and the ellipsis. It relies on
// the rectangle, baseline and colour that PaintCommon produced.
void THTDrawer::PaintEllipsis(THTPaintPass& pass, const platform::Rect& moved, int baseline,
                              platform::Color color, int paintedWidth) {
    THTMLTextString& t = *FParent;
    const TStyleObj* st = t.FStyleArray[FIdxFrom];
    // No line is drawn when the piece has no painted characters. With baseline 20 and ascent 12
    // the line lies at 14.
    if (st->FStrike && FIdxPaintTo >= FIdxFrom) {
        int y = baseline - st->FTM.Ascent / 2;
        pass.canvas->Line({moved.left, y}, {moved.left + paintedWidth, y}, color);
    }
    if (!FAddEllipsis) return;
    int ex = moved.left + paintedWidth;
    // When no character of a list piece fits, the ellipsis goes to the right edge. In a control
    // from 0 to 100 with an ellipsis 12 wide it starts at 88; in one only 8 wide, max keeps it at
    // 0 instead of -4.
    if (FIdxPaintTo < FIdxFrom && (st->FX.listItemStart || st->FListDataOdsazeniSize > 0))
        ex = std::max(t.FRect.right - st->FEllipsisWidth, t.FRect.left);
    platform::Rect clip =
        platform::Intersect({ex, moved.top, ex + st->FEllipsisWidth, moved.bottom}, t.FRect);
    if (clip.IsEmpty()) return;
    pass.canvas->SetFont(st->Font(true));
    pass.canvas->TextOut(ex, baseline, kEllipsis, color, clip);
}

void THTDrawerText::Paint(THTPaintPass& pass) {
    platform::Rect moved;
    int baseline;
    platform::Color color;
    if (!PaintCommon(pass, moved, baseline, color)) return;
    THTMLTextString& t = *FParent;
    // A piece made of separators alone ends with last one below FIdxFrom. The text is then
    // skipped, but PaintEllipsis still runs.
    int last = FIdxPaintTo;
    while (last >= FIdxFrom && IsSeparator(t.FPlainText[last])) --last;
    platform::Rect visible = platform::Intersect(moved, t.FRect);
    if (last >= FIdxFrom && !visible.IsEmpty())
        pass.canvas->TextOut(
            moved.left, baseline,
            std::u16string_view(t.FPlainText).substr(FIdxFrom, last - FIdxFrom + 1), color,
            visible);
    PaintEllipsis(pass, moved, baseline, color, FSX);
}

void THTDrawerImageOfImageList::Paint(THTPaintPass& pass) {
    platform::Rect moved;
    int baseline;
    platform::Color color;
    if (!PaintCommon(pass, moved, baseline, color)) return;
    THTMLTextString& t = *FParent;
    const TStyleObj* st = t.FStyleArray[FIdxFrom];
    const THTImageList* list = t.ListForContext(st->FImgListIndex);
    // Images are drawn in the main pass alone, so the outline passes do not paint shifted copies.
    // A null list or negative index draws no image, yet the ellipsis still follows.
    if (pass.priority == pprMain && list && st->FImgIdx >= 0 &&
        !platform::Intersect(moved, t.FRect).IsEmpty()) {
        // Each character of the piece stands for FMultiply copies side by side. With FMultiply 3
        // and images 16 wide, k = 1 and m = 2 is slot 5, drawn 80 pixels from the left.
        for (int k = 0; k <= FIdxPaintTo - FIdxFrom; ++k)
            for (int m = 0; m < st->FMultiply; ++m)
                list->Draw(*pass.canvas, moved.left + (k * st->FMultiply + m) * list->Width(),
                           moved.top, st->FImgIdx, pass.enabledState);
    }
    PaintEllipsis(pass, moved, baseline, color, FSX);
}

void THTDrawerImageOfSSYS::Paint(THTPaintPass& pass) {
    platform::Rect moved;
    int baseline;
    platform::Color color;
    if (!PaintCommon(pass, moved, baseline, color)) return;
    THTMLTextString& t = *FParent;
    const TStyleObj* st = t.FStyleArray[FIdxFrom];
    if (pass.priority == pprMain && !platform::Intersect(moved, t.FRect).IsEmpty()) {
        const bool large = st->FImgMode == imSysImageListLarge;
        const int w = pass.canvas->SystemIconSize(large).Cx;
        // One icon per character, spaced by the width the canvas reports for the chosen size.
        for (int k = 0; k <= FIdxPaintTo - FIdxFrom; ++k)
            pass.canvas->DrawSystemIcon(st->FImgName, large, moved.left + k * w, moved.top,
                                        pass.enabledState);
    }
    PaintEllipsis(pass, moved, baseline, color, FSX);
}

void THTMLTextString::RunPass(THTPaintPass& pass) {
    // The ripple position is reset for each pass, since a pass starts again at the first piece and
    // may be shifted.
    pass.rippleIdx = 0;
    pass.lastRippleBaseLineY = -1;
    for (THTDrawer* d : FFilteredRectList) d->Paint(pass);
}

void THTMLTextString::Paint(THTCanvas& canvas, bool enabled, platform::Color colorENHighlight,
                            platform::Color colorENShadow, platform::Color colorHSHighlight,
                            platform::Color colorHSShadow, zu::TShadeMode shadeMode,
                            const zu::TShiftOutline& shiftOutline, platform::Point mousePoint,
                            std::u16string& mouseURL) {
    EnsurePrepared();
    mouseURL.clear();
    // The two colours are replaced as a pair, judged by the highlight alone.
    if (colorHSHighlight == platform::clNone) {
        colorHSHighlight = colorENHighlight;
        colorHSShadow = colorENShadow;
    }
    if (FCanCreateRGN) canvas.PushClip(FRect, FCanCombineRGN);

    // Builds a fresh pass each time, so no state leaks between passes. The URL is taken from the
    // main pass, which runs exactly once in either branch below.
    auto run = [&](THTPaintColorRegime c, THTPaintOffsetRegime o, THTPaintPriorityRegime p,
                   platform::Color hi, platform::Color sh, int ox, int oy) {
        THTPaintPass pass;
        pass.canvas = &canvas;
        pass.color = c;
        pass.offset = o;
        pass.priority = p;
        pass.colorHighlight = hi;
        pass.colorShadow = sh;
        pass.ox = ox;
        pass.oy = oy;
        pass.mousePoint = mousePoint;
        pass.enabledState = enabled;
        RunPass(pass);
        if (p == pprMain) mouseURL = pass.mouseURL;
    };
    auto light = [&] {
        run(pcrHighlight, porPlusOXY, pprOther, colorHSHighlight, colorHSShadow,
            shiftOutline.LightX(), shiftOutline.LightY());
    };
    auto shade = [&] {
        run(pcrShadow, porPlusOXY, pprOther, colorHSHighlight, colorHSShadow, shiftOutline.ShadeX(),
            shiftOutline.ShadeY());
    };
    // Later passes paint over earlier ones, so the outline order decides which side is on top, and
    // the normal text comes last.
    if (enabled) {
        switch (shadeMode) {
            case zu::shmNone:
                break;
            case zu::shmShade:
                shade();
                break;
            case zu::shmLight:
                light();
                break;
            case zu::shmLightAndShade:
                light();
                shade();
                break;
            case zu::shmShadeAndLight:
                shade();
                light();
                break;
        }
        run(pcrNormal, porNone, pprMain, colorHSHighlight, colorHSShadow, 0, 0);
    } else {
        // Embossed: the highlight at the normal place under the shadow one pixel up and left.
        run(pcrHighlight, porNone, pprOther, colorENHighlight, colorENShadow, 0, 0);
        run(pcrShadow, porMinus1, pprMain, colorENHighlight, colorENShadow, 0, 0);
    }
    if (FCanCreateRGN) canvas.PopClip();
}

// Runs the hit test of Paint without drawing. A piece with an empty URL under the point counts as
// no link.
bool THTMLTextString::IsAnchor(platform::Point mousePoint, std::u16string& mouseURL) {
    EnsurePrepared();
    THTPaintPass pass;
    pass.canvas = &FEnv->Measurer();
    pass.priority = pprTest;
    pass.mousePoint = mousePoint;
    RunPass(pass);
    mouseURL = pass.mouseURL;
    return !mouseURL.empty();
}

}  // namespace htmltext

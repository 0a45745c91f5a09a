/*
 * Finds the painter registered for a component class and holds the painter's base behaviour:
 * state, layout and drawing through an off-screen buffer. Free functions without a window do the
 * arithmetic of icons, caption pairs, sheet cells and rotation, and the TZuStyleComponent methods
 * feed them the control's state. PaintThroughPainter gives the order: body, backup copy, size
 * check, captions, then icons and overlay, then the copy to the canvas. The stages share the
 * buffer and its backup, and the layout fields that CalcLayout fills, so they can't be reordered
 * freely. Focus, default, hover and blinking live in the shared core object, not in the painter.
 */
#include "toolkit/style/ZuStyle.h"

#include <algorithm>
#include <utility>

#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuStyleSheets.h"
#include "toolkit/style/ZuStyleSystem.h"

namespace zu {

using platform::Point;
using platform::Rect;

// ---- TZuStyle

TZuStyleComponentClass TZuStyle::GetStyleComponent(const TZuClass* componentClass) const {
    // Walks from the class itself up through its parents, so the nearest registered ancestor wins
    // and a derived class without a painter of its own uses its parent's. The result is null when
    // the chain ends without a hit.
    for (const TZuClass* c = componentClass; c; c = c->Parent) {
        if (auto it = FList.find(std::u16string_view(c->Name)); it != FList.end())
            return it->second;
    }
    return nullptr;
}

// A second registration under the same name replaces the first.
void TZuStyle::AddStyleComponent(std::u16string className, TZuStyleComponentClass painter) {
    FList[std::move(className)] = painter;
}

// ---- Rules that need no window

TAutoSizeType NormalizeAutoSizeType(platform::Align align, TAutoSizeType type) {
    using platform::Align;
    // A docked control gets one extent from its parent, so that axis drops out of the automatic
    // sizing. With Left alignment the height is given: asBoth becomes asHorizontal and asVertical
    // becomes asNone. Client alignment fixes both extents and leaves asNone.
    const bool sideways = align == Align::Left || align == Align::Right;
    const bool across = align == Align::Top || align == Align::Bottom;
    switch (type) {
        case asVertical:
            return sideways || align == Align::Client ? asNone : asVertical;
        case asHorizontal:
            return across || align == Align::Client ? asNone : asHorizontal;
        case asBoth:
            if (align == Align::Client) return asNone;
            if (sideways) return asHorizontal;
            if (across) return asVertical;
            return asBoth;
        case asNone:
            break;
    }
    return asNone;
}

// An icon larger than the rectangle sticks out on both sides: width 16 in a rectangle 10 wide
// gives an offset of -3 from its left edge.
Point CenterIcon(const Rect& r, int w, int h) {
    return {(r.Width() - w) / 2 + r.left, (r.Height() - h) / 2 + r.top};
}

// Returns the icon's position, the rectangle left for what comes next, and the needed size grown
// by the icon. With blGlyphLeft, a 16 pixel icon and a space of 4, Rest.left moves by 20 and
// NeededW grows by 20. Rest isn't clamped, so in a narrow rectangle its left edge can pass its
// right one.
TZuIconPlacement PlaceIcon(TZuButtonLayout layout, const Rect& r, int w, int h, int space,
                           int neededW, int neededH) {
    TZuIconPlacement p{{}, r, neededW, neededH};
    const int midY = r.top + (r.Height() - h) / 2;
    const int midX = r.left + (r.Width() - w) / 2;
    const bool horizontal = layout != blGlyphTop && layout != blGlyphBottom;
    switch (layout) {
        case blGlyphLeft:
            p.Pos = {r.left, midY};
            break;
        case blGlyphRight:
            p.Pos = {r.right - w, midY};
            break;
        case blGlyphTop:
            p.Pos = {midX, r.top};
            break;
        case blGlyphBottom:
            p.Pos = {midX, r.bottom - h};
            break;
        case blGlyphLeftTop:
            p.Pos = {r.left, r.top};
            break;
        case blGlyphLeftBottom:
            p.Pos = {r.left, r.bottom - h};
            break;
        case blGlyphRightTop:
            p.Pos = {r.right - w, r.top};
            break;
        case blGlyphRightBottom:
            p.Pos = {r.right - w, r.bottom - h};
            break;
    }
    // The four corner layouts take their room from the left or right side, never from the top or
    // bottom. That is why they count as horizontal for the needed size below.
    switch (layout) {
        case blGlyphLeft:
        case blGlyphLeftTop:
        case blGlyphLeftBottom:
            p.Rest.left += w + space;
            break;
        case blGlyphRight:
        case blGlyphRightTop:
        case blGlyphRightBottom:
            p.Rest.right -= w + space;
            break;
        case blGlyphTop:
            p.Rest.top += h + space;
            break;
        case blGlyphBottom:
            p.Rest.bottom -= h + space;
            break;
    }
    if (horizontal) {
        p.NeededW += space + w;
        p.NeededH = std::max(p.NeededH, h);
    } else {
        p.NeededH += space + h;
        p.NeededW = std::max(p.NeededW, w);
    }
    return p;
}

namespace {

// std::clamp requires that the upper bound isn't below the lower one. The inner max guarantees
// that for a rectangle with negative width, where both edges then collapse to r.left.
void ClampHorz(Rect& c, const Rect& r) {
    c.left = std::clamp(c.left, r.left, std::max(r.left, r.right));
    c.right = std::clamp(c.right, r.left, std::max(r.left, r.right));
}

void ClampVert(Rect& c, const Rect& r) {
    c.top = std::clamp(c.top, r.top, std::max(r.top, r.bottom));
    c.bottom = std::clamp(c.bottom, r.top, std::max(r.top, r.bottom));
}

// Places a width by alignment and then cuts it to the rectangle, so the result may be narrower
// than w. Right-aligned, 120 in 0..100 gives -20..100 and is cut to 0..100.
void PlaceHorz(Rect& c, const Rect& r, int w, TAlignFlags horz) {
    switch (horz) {
        case afRight:
            c.left = r.right - w;
            break;
        case afCenter:
            c.left = r.left + (r.Width() - w) / 2;
            break;
        case afLeft:
        case afBlock:
            c.left = r.left;
            break;
    }
    c.right = c.left + w;
    ClampHorz(c, r);
}

void PlaceVert(Rect& c, const Rect& r, int h, TAlignmentVert vert) {
    switch (vert) {
        case taTopJustify:
            c.top = r.top;
            break;
        case taBottomJustify:
            c.top = r.bottom - h;
            break;
        case taCenterVert:
            c.top = r.top + (r.Height() - h) / 2;
            break;
    }
    c.bottom = c.top + h;
    ClampVert(c, r);
}

// Rejects alignments outside the enum ranges before anything is placed, as the switches of
// PlaceHorz and PlaceVert have no default and would leave the edges as they were.
void CheckAlignments(const TZuCaptionPair& p) {
    if (p.Horz2 < afLeft || p.Horz2 > afBlock) throw EZuStyle(u"Internal error 201203290850 !");
    if (p.Horz1 < afLeft || p.Horz1 > afBlock) throw EZuStyle(u"Internal error 201203291044 !");
    if (p.Vert2 < taTopJustify || p.Vert2 > taCenterVert)
        throw EZuStyle(u"Internal error 201203290851 !");
    if (p.Vert1 < taTopJustify || p.Vert1 > taCenterVert)
        throw EZuStyle(u"Internal error 201203291253 !");
}

// Tells whether the two captions would meet vertically and so have to be arranged side by side or
// stacked. A centred caption leaves half of the free height on each side, so the other one counts
// twice: with H1 20 centred and H2 15, 52 pixels are needed, which leaves 16 above and below.
bool ShareBand(const Rect& r, const TZuCaptionPair& p) {
    const int h = r.Height();
    if (p.Vert1 == p.Vert2) return true;
    if (p.Vert1 != taCenterVert && p.Vert2 != taCenterVert && h < p.H1 + p.H2 + 2) return true;
    if (p.Vert1 == taCenterVert && h < p.H1 + 2 * p.H2 + 2) return true;
    return p.Vert2 == taCenterVert && h < 2 * p.H1 + p.H2 + 2;
}

bool IsLeft(TAlignFlags a) {
    return a == afLeft || a == afBlock;
}

// The side-by-side arrangements of two captions sharing a band.
enum class TArrangement {
    Own,
    RightPair,
    MainThenSecond,
    SecondThenMain,
    CenteredPair,
    PairEndingRight,
    Stacked
};

// Own means that both captions fit at their own alignments. A centred main caption next to a
// right-aligned one needs the second width plus a gap of 2 on both sides: with W1 40 and W2 20
// that is 84, and anything narrower gives RightPair.
TArrangement ChooseArrangement(const Rect& r, const TZuCaptionPair& p) {
    const int width = r.Width();
    if (p.Horz2 == afRight) {
        if (p.Horz1 == afRight) return TArrangement::RightPair;
        if (IsLeft(p.Horz1) && width < p.W1 + p.W2 + 2) return TArrangement::RightPair;
        if (p.Horz1 == afCenter && width < 2 * p.W2 + p.W1 + 4) return TArrangement::RightPair;
        return TArrangement::Own;
    }
    if (p.Horz2 == afCenter) {
        // Two centred captions can be put one above the other only when both are centred
        // vertically too; otherwise they form one centred row.
        if (p.Horz1 == afCenter)
            return p.Vert1 == taCenterVert && p.Vert2 == taCenterVert ? TArrangement::Stacked
                                                                      : TArrangement::CenteredPair;
        const bool narrow = width < 2 * p.W1 + p.W2 + 4;
        if (IsLeft(p.Horz1) && narrow) return TArrangement::MainThenSecond;
        if (p.Horz1 == afRight && narrow) return TArrangement::PairEndingRight;
        return TArrangement::Own;
    }
    // From here the second caption is left-aligned or block. A main caption that is also
    // left-aligned starts at the same edge, so the two collide at any width and no width test is
    // needed.
    if (IsLeft(p.Horz1)) return TArrangement::MainThenSecond;
    if (p.Horz1 == afCenter && width < 2 * p.W2 + p.W1 + 4) return TArrangement::SecondThenMain;
    if (p.Horz1 == afRight && width < p.W2 + p.W1 + 2) return TArrangement::SecondThenMain;
    return TArrangement::Own;
}

// Two rectangles side by side, `first` starting at x, the second 2 pixels after it.
void Row(Rect& first, int w1, Rect& second, int w2, int x, const Rect& r) {
    // The second rectangle starts from the uncut end of the first, and both are cut afterwards. In
    // 0..100 with x 0 and widths 90 and 30, the second is 92..122 and becomes 92..100.
    first.left = x;
    first.right = x + w1;
    second.left = first.right + 2;
    second.right = second.left + w2;
    ClampHorz(first, r);
    ClampHorz(second, r);
}

}  // namespace

Rect PlaceCaptionRect(const Rect& r, int w, int h, TAlignFlags horz, TAlignmentVert vert) {
    Rect c;
    PlaceHorz(c, r, w, horz);
    PlaceVert(c, r, h, vert);
    return c;
}

// First places each caption as if it were alone, then overwrites both when they share a band and
// don't fit there. It must run before PlaceCaptionPairVert, which reads SideBySide and sets only
// the vertical edges.
TZuCaptionPairPlacement PlaceCaptionPairHorz(const Rect& r, const TZuCaptionPair& p) {
    CheckAlignments(p);
    TZuCaptionPairPlacement out;
    Rect& m = out.Rect1;
    Rect& s = out.Rect2;
    PlaceHorz(m, r, p.W1, p.Horz1);
    PlaceHorz(s, r, p.W2, p.Horz2);
    if (!ShareBand(r, p)) {
        out.W = std::max(m.Width(), s.Width());
        return out;
    }
    const TArrangement a = ChooseArrangement(r, p);
    switch (a) {
        case TArrangement::RightPair:
            // When the pair is too wide, the row starts left of the rectangle and the main caption
            // is the one that is cut. In 0..100 with W1 90 and W2 30 it starts at -22, so the main
            // caption gets 0..68 and the second keeps 70..100.
            Row(m, p.W1, s, p.W2, r.right - p.W2 - 2 - p.W1, r);
            break;
        case TArrangement::MainThenSecond:
            Row(m, p.W1, s, p.W2, r.left, r);
            break;
        case TArrangement::SecondThenMain:
            Row(s, p.W2, m, p.W1, r.left, r);
            break;
        case TArrangement::CenteredPair:
            Row(m, p.W1, s, p.W2, r.left + (r.Width() - (p.W1 + 2 + p.W2)) / 2, r);
            break;
        case TArrangement::PairEndingRight:
            // Here the start is held at r.left, so the second caption, which comes first in this
            // row, is kept and the main one is cut at the right: with the same widths 0..30 and
            // 32..100.
            Row(s, p.W2, m, p.W1, std::max(r.left, r.right - p.W1 - 2 - p.W2), r);
            break;
        case TArrangement::Stacked:
            out.W = std::max(m.Width(), s.Width());
            return out;
        case TArrangement::Own: {
            // The width reported is the one at which both captions keep their own places, matching
            // the limits in ChooseArrangement. If exactly one is centred, the other's width counts
            // twice.
            const bool c1 = p.Horz1 == afCenter, c2 = p.Horz2 == afCenter;
            if (c1 != c2)
                out.W = c1 ? 2 * p.W2 + p.W1 + 4 : 2 * p.W1 + p.W2 + 4;
            else
                out.W = p.W1 + p.W2 + 2;
            return out;
        }
    }
    out.SideBySide = true;
    // Measured on the cut rectangles, so it can't exceed the width of r. Automatic sizing
    // therefore depends on r having been widened beforehand.
    out.W = std::max(m.right, s.right) - std::min(m.left, s.left);
    return out;
}

// h1 comes separately from p.H1 because a main caption squeezed into a row may need more lines,
// and so more height, than when it was measured alone.
void PlaceCaptionPairVert(const Rect& r, const TZuCaptionPair& p, int h1,
                          TZuCaptionPairPlacement& out) {
    Rect& m = out.Rect1;
    Rect& s = out.Rect2;
    const bool stacked = !out.SideBySide && p.Horz1 == afCenter && p.Horz2 == afCenter &&
                         p.Vert1 == taCenterVert && p.Vert2 == taCenterVert;
    // This is the Stacked arrangement, recognised again from the alignments.
    if (stacked) {
        // Three cases by height. Below H2 both captions get the whole rectangle; below the full
        // sum the second keeps its height at the bottom and the main one gets the rest; otherwise
        // the block is centred. With h1 20 and H2 15 the sum is 37: a height of 30 gives 0..13 and
        // 15..30, a height of 50 gives 6..26 and 28..43.
        if (r.Height() < p.H2) {
            m.top = s.top = r.top;
            m.bottom = s.bottom = r.bottom;
        } else if (r.Height() < h1 + p.H2 + 2) {
            s.top = r.bottom - p.H2;
            s.bottom = r.bottom;
            m.top = r.top;
            m.bottom = s.top - 2;
        } else {
            m.top = r.top + (r.Height() - (h1 + p.H2 + 2)) / 2;
            m.bottom = m.top + h1;
            s.top = m.bottom + 2;
            s.bottom = s.top + p.H2;
        }
        ClampVert(m, r);
        ClampVert(s, r);
        out.H = h1 + p.H2 + 2;
        return;
    }
    PlaceVert(m, r, h1, p.Vert1);
    PlaceVert(s, r, p.H2, p.Vert2);
    if (p.Vert1 == p.Vert2)
        out.H = std::max(h1, p.H2);
    else if (p.Vert1 != taCenterVert && p.Vert2 != taCenterVert)
        out.H = h1 + p.H2 + 2;
    else
        out.H = p.Vert1 == taCenterVert ? 2 * h1 + p.H2 + 4 : 2 * p.H2 + h1 + 4;
}

// A default button gives up its highlight while the mouse is over it, while a part is pressed or
// while another object has the focus. The focused object itself loses it only under the mouse.
bool ButtonIsSelected(bool isDefault, bool mouseOver, bool anyPressed, bool focusedIsNilOrSelf,
                      bool focusedOnBackground) {
    return (isDefault && !mouseOver && !anyPressed && focusedIsNilOrSelf) ||
           (focusedOnBackground && !mouseOver);
}

// Returns the x offset of the cell for a state; the first matching test wins, so an unusable
// button looks the same whether pressed or not. A pressed button that the mouse has left falls
// through to the hover cell unless it is down or selected.
int ButtonCellX(const TZuCellState& s) {
    if (!s.Visible) return 462;
    if (!s.Usable) return 330;
    if (s.AllPressed && s.MouseOver) return 0;
    if (s.Down) return 396;
    if (s.Selected) return s.BlinkingOn ? 66 : 132;
    if (s.MouseOver || s.AllPressed || s.BlinkingOn) return 198;
    return 264;
}

// The same ladder as ButtonCellX without the selected step, each offset 3 higher than there.
int TabCellX(const TZuCellState& s) {
    if (!s.Visible) return 465;
    if (!s.Usable) return 333;
    if (s.AllPressed && s.MouseOver) return 3;
    if (s.Down) return 399;
    if (s.MouseOver || s.AllPressed || s.BlinkingOn) return 201;
    return 267;
}

// Translates the results of TabCellX, so the two must change together: a value with no case here
// silently gets the cell of the normal state, which is how 267 becomes 282.
int WindowsTabCellX(int tabCellX) {
    switch (tabCellX) {
        case 3:
            return 18;
        case 201:
            return 150;
        case 333:
            return 678;
        case 399:
            return 810;
        case 465:
            return 942;
        default:
            return 282;
    }
}

// Chooses three independent layers. For the frame the first match wins, so a focused glyph with an
// error shows the focus frame. The outline reacts to the mouse even when the glyph isn't usable,
// and the mark has a separate cell for glyphs that are unusable or hidden.
TZuGlyphCells GlyphCells(const TZuGlyphState& s) {
    TZuGlyphCells c;
    if (!s.Visible)
        c.Frame = 75;
    else if (!s.Usable)
        c.Frame = 60;
    else if (s.Focused)
        c.Frame = 15;
    else if (s.Error)
        c.Frame = 45;
    else if (s.Changed)
        c.Frame = 30;
    if (s.MouseOver)
        c.Outline = s.AnyPressed ? 120 : 105;
    else if (s.Usable)
        c.Outline = 90;
    const bool live = s.Usable && s.Visible;
    if (s.Check == acbChecked) c.Mark = live ? 135 : 150;
    if (s.Check == acbGrayed) c.Mark = live ? 165 : 180;
    return c;
}

// Cuts a sheet image into corners of fixed size and edges and centre that stretch, and writes the
// requested pieces to out, returning their number. Destinations count from 0,0. A strip of width D
// before the right edge holds the divider and a second centre: with w 100, R 5, D 20 and Dw 2, the
// divider covers 75..77 and the second centre 77..95.
int ElevenPartPieces(int w, int h, const TZuImageParts& p, TZuStyleComponentParts parts,
                     TZuPiece (&out)[11]) {
    const int xr = p.X0 + p.L + p.Dx + p.Dw + p.E;
    const int ym = p.Y0 + p.T;
    const int yb = p.Y0 + p.T + p.A;
    const int midW = w - p.L - p.R;
    const int midH = h - p.T - p.B;
    const TZuPiece all[11] = {
        {cpTL, Rect::FromSize(p.X0, p.Y0, p.L, p.T), Rect::FromSize(0, 0, p.L, p.T)},
        {cpT, Rect::FromSize(p.X0 + p.L, p.Y0, p.C, p.T), Rect::FromSize(p.L, 0, midW, p.T)},
        {cpTR, Rect::FromSize(xr, p.Y0, p.R, p.T), Rect::FromSize(w - p.R, 0, p.R, p.T)},
        {cpL, Rect::FromSize(p.X0, ym, p.L, p.M), Rect::FromSize(0, p.T, p.L, midH)},
        {cpC, Rect::FromSize(p.X0 + p.L, ym, p.C, p.M), Rect::FromSize(p.L, p.T, midW, midH)},
        {cpDivider, Rect::FromSize(p.X0 + p.L + p.Dx, ym, p.C, p.Dw),
         Rect::FromSize(w - p.R - p.D, p.T, p.Dw, midH)},
        {cpC2, Rect::FromSize(p.X0 + p.L + p.Dx + p.Dw, ym, p.C, p.M),
         Rect::FromSize(w - p.R - p.D + p.Dw, p.T, p.D - p.Dw, midH)},
        {cpR, Rect::FromSize(xr, ym, p.R, p.M), Rect::FromSize(w - p.R, p.T, p.R, midH)},
        {cpBL, Rect::FromSize(p.X0, yb, p.L, p.B), Rect::FromSize(0, h - p.B, p.L, p.B)},
        {cpB, Rect::FromSize(p.X0 + p.L, yb, p.C, p.B), Rect::FromSize(p.L, h - p.B, midW, p.B)},
        {cpBR, Rect::FromSize(xr, yb, p.R, p.B), Rect::FromSize(w - p.R, h - p.B, p.R, p.B)},
    };
    int n = 0;
    // The order of the table is the drawing order. The centre spans the full middle width, so the
    // divider and second centre must come after it or they would be covered.
    for (const TZuPiece& piece : all) {
        if (HasPart(parts, piece.Part)) out[n++] = piece;
    }
    return n;
}

// Turns clockwise: at 90 degrees the top-left pixel of a 3 by 2 image lands in the top-right
// corner of a 2 by 3 one. Any angle other than 90, 180 or 270 returns a plain copy.
platform::Bitmap32 RotateBitmap(const platform::Bitmap32& src, int angle) {
    const int w = src.Width(), h = src.Height();
    if (angle != 90 && angle != 180 && angle != 270) return src;
    const bool swap = angle != 180;
    platform::Bitmap32 out(swap ? h : w, swap ? w : h);
    for (int y = 0; y < h; ++y) {
        const platform::Color32* row = src.PixelPtr(y);
        for (int x = 0; x < w; ++x) {
            switch (angle) {
                case 90:
                    out.PixelPtr(x)[h - 1 - y] = row[x];
                    break;
                case 180:
                    out.PixelPtr(h - 1 - y)[w - 1 - x] = row[x];
                    break;
                default:
                    out.PixelPtr(w - 1 - x)[y] = row[x];
                    break;
            }
        }
    }
    return out;
}

// ---- TZuStyleComponent: construction

namespace {

// Maps a point from the control as it appears on screen to the upright picture the painter works
// in, the reverse of the final rotation. w and h are the on-screen size: at 90 degrees with w 20,
// the point (5, 30) becomes (30, 15).
Point RotatePoint(Point p, int angle, int w, int h) {
    switch (angle) {
        case 90:
            return {p.Y, w - p.X};
        case 180:
            return {w - p.X, h - p.Y};
        case 270:
            return {h - p.Y, p.X};
        default:
            return p;
    }
}

}  // namespace

TZuStyleComponent::TZuStyleComponent(const TZuStyleComponentArgs& args)
    : FCanvas(args.Canvas),
      FMousePosOnScreen(args.MousePosOnScreen),
      FRotationAngle(args.RotationAngle),
      FPaintRectNotRotated(args.PaintRect),
      FPaintRect(args.PaintRect),
      FDrawedObject(args.DrawedObject) {
    // Without an object there is no buffer, and the drawing stages that test for it return at
    // once. The mouse position of -1, -1 stands for no position.
    if (!FDrawedObject) {
        FMousePosNotRotated = FMousePosInClient = {-1, -1};
        return;
    }
    const int w = args.PaintRect.Width(), h = args.PaintRect.Height();
    FMousePosNotRotated = args.MousePosInClient;
    FMousePosInClient = RotatePoint(args.MousePosInClient, FRotationAngle, w, h);
    // At a quarter turn width and height change places, so that layout and painting see the
    // control upright.
    if (FRotationAngle == 90 || FRotationAngle == 270)
        FPaintRect = Rect::FromSize(args.PaintRect.left, args.PaintRect.top, h, w);
    FBufferImageCtrl = std::make_unique<platform::Bitmap32>(w, h);
    if (w > 0 && h > 0) CaptureBackground(args.ColorOrTransparent);
    // The background was captured as it lies on screen. Turning it back by the complementary angle
    // makes it fit the upright picture, and the forward turn in BeginPaintOverlayParts then brings
    // it back to its place.
    if (FRotationAngle == 90 || FRotationAngle == 180 || FRotationAngle == 270)
        *FBufferImageCtrl = RotateBitmap(*FBufferImageCtrl, 360 - FRotationAngle);
    FBufferImageBackup =
        std::make_unique<platform::Bitmap32>(FBufferImageCtrl->Width(), FBufferImageCtrl->Height());
}

TZuStyleComponent::~TZuStyleComponent() = default;

// clNone stands for transparent. A solid colour fills the buffer of controls and collection items;
// a transparent collection item, or an object of another kind, leaves the buffer as it was
// created.
void TZuStyleComponent::CaptureBackground(platform::Color colorOrTransparent) {
    const TZuStyledObject::Kind kind = FDrawedObject->CoreKind();
    const bool isControl =
        kind == TZuStyledObject::Kind::Control || kind == TZuStyledObject::Kind::ZuWinControl;
    if (colorOrTransparent != platform::clNone &&
        (isControl || kind == TZuStyledObject::Kind::CollectionItem)) {
        FBufferImageCtrl->Clear(
            platform::Color32FromColorRef(platform::ColorToRGB(colorOrTransparent)));
        return;
    }
    // A transparent control: its canvas already holds what its parent paints behind it.
    if (isControl && FCanvas)
        style_sys::CopyFromCanvas(*FCanvas, *FBufferImageCtrl,
                                  {FPaintRectNotRotated.left, FPaintRectNotRotated.top});
}

// ---- State with behaviour

void TZuStyleComponent::SetControlIsDefault(bool value) {
    // The default object is kept per parent form. Switching off clears the entry only if it still
    // names this object, so that another control which has become the default meanwhile keeps its
    // role.
    FControlIsDefault = value;
    if (!FDrawedObject) return;
    TZuCore& core = GetCore();
    TZuStyledObject* form = FDrawedObject->CoreParentForm();
    if (value)
        core.SetObjDefault(form, FDrawedObject);
    else if (core.GetObjDefault(form) == FDrawedObject)
        core.SetObjDefault(form, nullptr);
}

void TZuStyleComponent::SetControlIsFocusedOnForeground(bool value) {
    // On loss of focus the core's record is cleared only while the thread still has the focus. If
    // the whole thread lost it, the record stays, and ControlIsFocusedOnBackground goes on
    // reporting this control.
    FControlIsFocusedOnForeground = value;
    if (!FDrawedObject || !GetIsFocusAnytimeVisible()) return;
    TZuCore& core = GetCore();
    if (value)
        core.SetObjFocused(FDrawedObject);
    else if (core.ObjFocused() == FDrawedObject && sys::ThreadHasFocus())
        core.SetObjFocused(nullptr);
}

bool TZuStyleComponent::ControlIsFocusedOnBackground() const {
    return FDrawedObject && GetCore().ObjFocused() == FDrawedObject;
}

// Pressed means that all bits of cpsFrame are set; a single pressed part isn't enough. The setter
// replaces the whole mask, so it also drops any other pressed parts.
bool TZuStyleComponent::ControlIsPressed() const {
    return (FControlPressedParts & cpsFrame) == cpsFrame;
}

void TZuStyleComponent::SetControlIsPressed(bool value) {
    FControlPressedParts = value ? cpsFrame : 0;
}

bool TZuStyleComponent::ControlIsBlinking() const {
    const auto& list = GetCore().ObjBlinking();
    return FDrawedObject && std::find(list.begin(), list.end(), FDrawedObject) != list.end();
}

void TZuStyleComponent::SetControlIsBlinking(bool value) {
    // Returning when nothing changes keeps the object from entering the list twice.
    if (!FDrawedObject || value == ControlIsBlinking()) return;
    auto& list = GetCore().ObjBlinking();
    if (value)
        list.push_back(FDrawedObject);
    else
        list.erase(std::remove(list.begin(), list.end(), FDrawedObject), list.end());
}

// ---- Metrics

int TZuStyleComponent::GetSpaceAfterIcon() const {
    return GetCore().GetDPIpix(4);
}

Rect TZuStyleComponent::GetClientRectFor(const Rect& paintRect) const {
    return {paintRect.left + GetSX1(), paintRect.top + GetSY1(), paintRect.right - GetSX3(),
            paintRect.bottom - GetSY3()};
}

// The client rectangle of an empty rectangle has a negative width equal to the borders: borders of
// 3 and 4 give 3..-4, so the result is 7.
int TZuStyleComponent::GetMinimalSX() const {
    const Rect r = GetClientRectFor({});
    return -r.Width();
}

int TZuStyleComponent::GetMinimalSY() const {
    const Rect r = GetClientRectFor({});
    return -r.Height();
}

// This is more than a query: it lays everything out for automatic sizing and leaves the caption
// rectangles in that state until the next CalcLayout.
int TZuStyleComponent::GetMinimalSXWithCaptionsAndIcons() {
    CalcLayout(true);
    return FControlNewWidth;
}

int TZuStyleComponent::GetMinimalSYWithCaptionsAndIcons() {
    CalcLayout(true);
    return FControlNewHeight;
}

// ---- Layout

void TZuStyleComponent::CalcLayout(bool autosize) {
    Rect r = GetClientRect();
    int w = 0, h = 0;
    // Must come before PlaceCaptions, because WidenForAutosize decides by the normalized type.
    FControlAutoSizeType = NormalizeAutoSizeType(FControlAlign, FControlAutoSizeType);
    // This pass sets the icon positions and takes their room from r. The needed size it collects
    // is discarded, as PlaceCaptions starts again from zero.
    PlaceIcons(r, w, h, false);
    PlaceCaptions(autosize, r, w, h);
    // The second pass leaves the positions alone and adds the icons' room to the size of the
    // captions: a caption 50 wide with a 16 pixel icon at its left and a space of 4 needs 70, plus
    // the borders.
    if (autosize) PlaceIcons(r, w, h, true);
    if (FControlCaptionInfo1) FControlCaptionInfo1->SetPaintRect(FControlCaptionRect1);
    if (FControlCaptionInfo2) FControlCaptionInfo2->SetPaintRect(FControlCaptionRect2);
    FControlNewWidth = GetMinimalSX() + w;
    FControlNewHeight = GetMinimalSY() + h;
    const Rect icon = GetControlIconRect();
    FControlNewWidth = std::max(FControlNewWidth, GetMinimalSX() + icon.Width());
    FControlNewHeight = std::max(FControlNewHeight, GetMinimalSY() + icon.Height());
}

void TZuStyleComponent::PlaceIcons(Rect& r, int& w, int& h, bool autosize) {
    for (int i = 0; i < 2; ++i) {
        TZuPainterImage& image = FControlImage[i];
        if (!autosize) image.Pos = {};
        // A list set on the image has priority over the shared one of its type. An image without a
        // list or with a negative index takes no room.
        const TZuImageList* list = image.List ? image.List : SharedImageListOrNull(image.ListType);
        if (!list || image.Index < 0) continue;
        const int iw = list->Width(), ih = list->Height();
        const bool alone =
            !FControlCaptionInfo1 && !FControlCaptionInfo2 && FControlImage[1].Index < 0;
        if (i == 0 && FControlCanCenterImage1 && alone) {
            if (!autosize) image.Pos = CenterIcon(r, iw, ih);
            // A centred image that may limit the size asks for room of its own.
            if (FControlImageCanLimitSizeWhenCentered1 && autosize) {
                w = std::max(w, iw);
                h = std::max(h, ih);
            }
            // A centred icon leaves r and the needed size otherwise untouched.
            continue;
        }
        // The second icon is placed in what the first one left over, so two icons with the same
        // layout stand next to each other.
        const TZuIconPlacement p = PlaceIcon(image.Layout, r, iw, ih, GetSpaceAfterIcon(), w, h);
        if (!autosize) image.Pos = p.Pos;
        r = p.Rest;
        w = p.NeededW;
        h = p.NeededH;
    }
}

// Opens the rectangle on the growing axes up to the parent's far edge, so that captions are
// measured with the room they could have instead of the current size. With a parent 400 wide, a
// control at 100 and r.left 5, the right edge becomes 305. A control docked left or right keeps
// its present width as the limit.
Rect TZuStyleComponent::WidenForAutosize(Rect r) const {
    const bool stretchedSideways = FControlAlign == platform::Align::Left ||
                                   FControlAlign == platform::Align::Right ||
                                   FControlAlign == platform::Align::Client;
    const bool vertical = FControlAutoSizeType == asVertical || FControlAutoSizeType == asBoth;
    const bool horizontal = FControlAutoSizeType == asHorizontal || FControlAutoSizeType == asBoth;
    if (vertical) r.bottom = FControlParentHeight + r.top - FControlZeroPointInParent.Y;
    if (horizontal && !(FControlAutoSizeType == asHorizontal && stretchedSideways))
        r.right = FControlParentWidth + r.left - FControlZeroPointInParent.X;
    return r;
}

void TZuStyleComponent::PlaceCaptions(bool autosize, Rect r, int& w, int& h) {
    if (autosize) r = WidenForAutosize(r);
    TZuCaptionedComponentCaption* c1 = FControlCaptionInfo1;
    TZuCaptionedComponentCaption* c2 = FControlCaptionInfo2;
    FControlCaptionRect1 = {};
    // An absent second caption gets an empty rectangle just outside the area; PaintCaptions skips
    // rectangles without width.
    FControlCaptionRect2 = Rect::FromSize(r.right + 2, r.bottom + 2, 0, 0);
    w = h = 0;
    if (!c1 && !c2) return;
    if (!c2 || !c1) {
        TZuCaptionedComponentCaption& c = c1 ? *c1 : *c2;
        const Rect needed = c.NeededRectFor(r);
        Rect& out = c1 ? FControlCaptionRect1 : FControlCaptionRect2;
        if (!c1) FControlCaptionRect1 = Rect::FromSize(r.right + 2, r.bottom + 2, 0, 0);
        out = PlaceCaptionRect(r, needed.Width(), needed.Height(), c.AlignmentHorz(),
                               c.AlignmentVert());
        w = out.Width();
        h = out.Height();
        return;
    }
    const Rect n1 = c1->NeededRectFor(r), n2 = c2->NeededRectFor(r);
    const TZuCaptionPair pair{n1.Width(),          n1.Height(),         n2.Width(),
                              n2.Height(),         c1->AlignmentHorz(), c2->AlignmentHorz(),
                              c1->AlignmentVert(), c2->AlignmentVert()};
    TZuCaptionPairPlacement placed = PlaceCaptionPairHorz(r, pair);
    int h1 = pair.H1;
    // In a row the main caption may have got a narrower column, so its height is measured again at
    // that width. The second caption isn't measured again.
    if (placed.SideBySide)
        h1 = c1->NeededRectFor({placed.Rect1.left, r.top, placed.Rect1.right, r.bottom}).Height();
    PlaceCaptionPairVert(r, pair, h1, placed);
    FControlCaptionRect1 = placed.Rect1;
    FControlCaptionRect2 = placed.Rect2;
    w = placed.W;
    h = placed.H;
}

// Returns whether the control has to change its size, and leaves the target in FControlNewWidth
// and FControlNewHeight. An axis that isn't automatic gets its present extent: with asHorizontal,
// 80 by 25 now and 95 by 22 needed, the target is 95 by 25.
bool TZuStyleComponent::AutosizeNeeded() {
    CalcLayout(true);
    if (FControlAutoSizeType == asNone) return false;
    using platform::Align;
    const bool widthAuto =
        (FControlAutoSizeType == asHorizontal || FControlAutoSizeType == asBoth) &&
        FControlAlign != Align::Top && FControlAlign != Align::Bottom;
    const bool heightAuto =
        (FControlAutoSizeType == asVertical || FControlAutoSizeType == asBoth) &&
        FControlAlign != Align::Left && FControlAlign != Align::Right;
    if (!widthAuto) FControlNewWidth = FControlActualWidth;
    if (!heightAuto) FControlNewHeight = FControlActualHeight;
    return FControlNewWidth != FControlActualWidth || FControlNewHeight != FControlActualHeight;
}

// ---- The pipeline

void TZuStyleComponent::BeginPaintTopParts() {
    // Keeps the finished body. BeginPaintOverlayParts later takes just the client area from what
    // is painted after this point, so captions and icons can't spill over the borders.
    if (!FBufferImageCtrl) return;
    *FBufferImageBackup = *FBufferImageCtrl;
}

int TZuStyleComponent::CaptionFocusRect(TZuCaptionedComponentCaption& caption, const Rect& rect,
                                        Rect& focus) {
    const Rect needed = caption.NeededRectFor(rect);
    const int offset =
        CaptionVerticalOffset(caption.AlignmentVert(), rect.Height(), needed.Height());
    focus = needed.Moved(0, offset);
    return offset;
}

void TZuStyleComponent::PaintCaptions(platform::Bitmap32* target) {
    platform::Bitmap32* into = target ? target : FBufferImageCtrl.get();
    // Laid out again without automatic sizing, because AutosizeNeeded may have left the caption
    // rectangles placed in a widened area. PaintIcons relies on the icon positions set here.
    CalcLayout(false);
    FControlFocusRect1 = FControlFocusRect2 = {};
    style_sys::TCaptionJob jobs[2];
    int n = 0;
    const std::pair<TZuCaptionedComponentCaption*, const Rect*> captions[2] = {
        {FControlCaptionInfo1, &FControlCaptionRect1},
        {FControlCaptionInfo2, &FControlCaptionRect2}};
    const Rect client = GetClientRect();
    for (int i = 0; i < 2; ++i) {
        auto [caption, rect] = captions[i];
        if (!caption || rect->Width() <= 0) continue;
        caption->SetPaintRect(*rect);
        CaptionFocusRect(*caption, *rect, i == 0 ? FControlFocusRect1 : FControlFocusRect2);
        // A left-aligned text is painted with the room up to the client edge: laid out again at
        // exactly its needed width, a wrapped text may break its lines otherwise and be cut.
        Rect paint = *rect;
        const TAlignFlags horz = caption->AlignmentHorz();
        if ((horz == afLeft || horz == afBlock) && client.right > paint.right)
            paint.right = client.right;
        jobs[n++] = {caption, paint};
    }
    if (into && n > 0)
        style_sys::PaintCaptionTexts(*into, jobs, n, FControlIsEnabled, FMousePosInClient);
}

// Doesn't lay out by itself, so PaintCaptions has to run first. Icons painted after the overlay
// step are neither cut to the client area nor turned with the picture.
void TZuStyleComponent::PaintIcons(platform::Bitmap32* target) {
    platform::Bitmap32* into = target ? target : FBufferImageCtrl.get();
    if (!into) return;
    for (const TZuPainterImage& image : FControlImage) {
        if (image.Index < 0) continue;
        const TZuImageList* list = image.List ? image.List : SharedImageListOrNull(image.ListType);
        if (!list) continue;
        DrawListImage(list, *into, image.Pos.X, image.Pos.Y, image.Index, FControlIsEnabled, false,
                      false);
    }
}

void TZuStyleComponent::PaintFocusFrame(const Rect& r) {
    // A dotted frame: every other pixel black along each edge.
    platform::Bitmap32& b = *FBufferImageCtrl;
    const platform::Color32 black = platform::MakeColor32(0, 0, 0);
    // Right and bottom edges are exclusive, hence the -1. The dots count from the corner of the
    // rectangle, so the pattern moves with it.
    for (int x = r.left; x < r.right; ++x) {
        if ((x - r.left) % 2 == 0) {
            b.SetPixel(x, r.top, black);
            b.SetPixel(x, r.bottom - 1, black);
        }
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if ((y - r.top) % 2 == 0) {
            b.SetPixel(r.left, y, black);
            b.SetPixel(r.right - 1, y, black);
        }
    }
}

// Joins body and content and ends the upright phase. It needs the copy made by BeginPaintTopParts
// and can run once per painter, since it gives the backup away.
void TZuStyleComponent::BeginPaintOverlayParts() {
    if (!FBufferImageCtrl) return;
    // Makes the client area opaque whatever alpha the captions and icons left in it, unless the
    // painter keeps transparency.
    if (!KeepsTransparency()) FBufferImageCtrl->SetAlpha(255);
    const Rect client = Intersect(GetClientRect(), FBufferImageCtrl->BoundsRect());
    FBufferImageBackup->Draw(client, client, *FBufferImageCtrl, platform::DrawMode::Opaque);
    // From here on the coordinates are those of the screen orientation, for the focus frames and
    // for PaintOverlay.
    FPaintRect = FPaintRectNotRotated;
    if (FRotationAngle == 90 || FRotationAngle == 180 || FRotationAngle == 270)
        *FBufferImageCtrl = RotateBitmap(*FBufferImageBackup, FRotationAngle);
    else
        *FBufferImageCtrl = std::move(*FBufferImageBackup);
    FBufferImageBackup.reset();
    if (FControlIsFocusedOnForeground && GetIsFocusAnytimeVisible()) {
        for (const Rect& r : {GetFocusRect(), GetFocusRect2()}) {
            if (r.Width() > 0 && r.Height() > 0) PaintFocusFrame(r);
        }
    }
    PaintOverlay();
}

void TZuStyleComponent::DrawToCanvas() {
    if (!FBufferImageCtrl || !FCanvas) return;
    style_sys::CopyToCanvas(*FCanvas, *FBufferImageCtrl,
                            {FPaintRectNotRotated.left, FPaintRectNotRotated.top});
    // The colour is passed to the control only if FillWithStyleColor was used and the object is a
    // ZuWinControl.
    if (FColorToSet != platform::clNone && FDrawedObject &&
        FDrawedObject->CoreKind() == TZuStyledObject::Kind::ZuWinControl)
        style_sys::SetControlColor(*FDrawedObject, FColorToSet);
}

bool PaintThroughPainter(TZuStyleComponent& painter, bool sizesItself, TZuStylePaintOrder order) {
    painter.DrawBody();
    painter.BeginPaintTopParts();
    // False means that the control has the wrong size and nothing was copied to the canvas; the
    // wanted size is in the painter's new width and height. AutosizeNeeded isn't called when the
    // control doesn't size itself.
    if (sizesItself && painter.AutosizeNeeded()) return false;
    painter.PaintCaptions();
    if (order == TZuStylePaintOrder::IconsBeforeOverlay) {
        painter.PaintIcons();
        painter.BeginPaintOverlayParts();
    } else {
        painter.BeginPaintOverlayParts();
        painter.PaintIcons();
    }
    painter.DrawToCanvas();
    return true;
}

// ---- Helpers of the painter families

bool TZuStyleComponent::IsMouseOver() const {
    // Both the point and the rectangle are in upright coordinates here, while the window test
    // below takes the screen position. That test rules out a control whose place under the mouse
    // is covered by another window. A collection item asks its owner, which must be a
    // ZuWinControl.
    if (!FDrawedObject || !FPaintRect.Contains(FMousePosInClient)) return false;
    if (FDrawedObject->CoreDesigning()) return false;
    switch (FDrawedObject->CoreKind()) {
        case TZuStyledObject::Kind::Control:
        case TZuStyledObject::Kind::ZuWinControl:
            return FDrawedObject->CoreOwnsWindowAt(FMousePosOnScreen);
        case TZuStyledObject::Kind::CollectionItem: {
            const TZuStyledObject* owner = FDrawedObject->CoreCollectionOwner();
            return owner && owner->CoreKind() == TZuStyledObject::Kind::ZuWinControl &&
                   owner->CoreOwnsWindowAt(FMousePosOnScreen);
        }
        case TZuStyledObject::Kind::Other:
            break;
    }
    return true;
}

bool TZuStyleComponent::UpdateHotObject() {
    const bool over = IsMouseOver();
    TZuCore& core = GetCore();
    if (over) {
        core.SetObjWithMouseIn(FDrawedObject);
        core.ObjWithMouseInHoldRect = FPaintRect;
    } else if (FDrawedObject && core.ObjWithMouseIn() == FDrawedObject) {
        core.SetObjWithMouseIn(nullptr);
    }
    return over;
}

TZuCellState TZuStyleComponent::CellState(TZuStyleComponentParts parts, bool mouseOver) const {
    TZuCellState s;
    s.Visible = FControlIsVisible;
    s.Usable = FControlIsEnabled && !FControlIsReadOnly;
    // An empty mask would pass the comparison with any pressed state, so it is ruled out first.
    s.AllPressed = parts != 0 && (FControlPressedParts & parts) == parts;
    s.AnyPressed = FControlPressedParts != 0;
    s.MouseOver = mouseOver;
    s.Down = FButtonIsDown;
    s.BlinkingOn = ControlIsBlinking() && GetCore().BlinkState();
    TZuStyledObject* focused = GetCore().ObjFocused();
    // No focused object at all counts the same as this object having the focus.
    s.Selected =
        ButtonIsSelected(FControlIsDefault, mouseOver, s.AnyPressed,
                         !focused || focused == FDrawedObject, ControlIsFocusedOnBackground());
    return s;
}

void TZuStyleComponent::DrawImageParts(const Rect& paintRect, const char16_t* sheet,
                                       const TZuImageParts& parts, TZuStyleComponentParts which) {
    if (!FBufferImageCtrl) return;
    TZuPiece pieces[11];
    const int n = ElevenPartPieces(paintRect.Width(), paintRect.Height(), parts, which, pieces);
    const std::u16string name(sheet);
    for (int i = 0; i < n; ++i)
        DrawStylePiece(*FBufferImageCtrl, pieces[i].Dst, name, pieces[i].Src);
}

void TZuStyleComponent::DrawGlyph(const char16_t* sheet, const Rect& src, Point dst, int dpiDesign,
                                  int dpiActual) {
    if (!FBufferImageCtrl) return;
    // Only the size is scaled, from the design resolution to the actual one: 16 pixels designed at
    // 96 become 24 at 144. The caller must pass dst already scaled.
    const int w = MulDiv(src.Width(), dpiActual, dpiDesign);
    const int h = MulDiv(src.Height(), dpiActual, dpiDesign);
    DrawStylePiece(*FBufferImageCtrl, Rect::FromSize(dst.X, dst.Y, w, h), sheet, src);
}

void TZuStyleComponent::FillWithStyleColor(platform::Color color) {
    // Remembered even without a buffer; DrawToCanvas hands it on to the control at the end of
    // painting.
    FColorToSet = color;
    if (FBufferImageCtrl)
        FBufferImageCtrl->FillRect(FPaintRect, platform::Color32FromColorRef(color));
}

}  // namespace zu

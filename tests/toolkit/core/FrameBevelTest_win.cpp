// The bevel of the toolkit's non-client frame: its lines against the platform's own edge drawing
// (DrawEdge, the oracle, with every system colour it uses made distinct), the client rectangle the
// bevel leaves, and what whole frames paint (golden/framebevel_<case>_<dpi>.png): each bevel kind
// with every pair of cuts, and partial edges with the softer colours, a border and a band.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/TestWindows_win.h"
#include "toolkit/core/ZuWinControl.h"

using namespace zu;
using platform::Component;

namespace {

// System colours with a distinct value each while a test runs, so that a line in the wrong role
// cannot pass for the right one.
class DistinctSystemColors {
public:
    // The old values are read before SetSysColors overwrites them, since they could not be
    // recovered afterwards. System colours belong to the whole desktop session, not to this
    // process, so other windows change too while an object of this class lives.
    DistinctSystemColors() {
        for (size_t i = 0; i < kIndexes.size(); ++i) saved_[i] = GetSysColor(kIndexes[i]);
        SetSysColors(static_cast<int>(kIndexes.size()), kIndexes.data(), kDistinct.data());
    }
    // Puts the saved colours back at the end of the scope, which includes the early return of a
    // failed ASSERT in the test body.
    ~DistinctSystemColors() {
        SetSysColors(static_cast<int>(kIndexes.size()), kIndexes.data(), saved_.data());
    }
    // The role's number is the index, so kIndexes, kDistinct and the enumeration have to keep one
    // order.
    static COLORREF Of(TEdgeColorRole role) { return kDistinct[static_cast<size_t>(role)]; }

private:
    // In TEdgeColorRole order.
    static constexpr std::array<int, 7> kIndexes = {
        COLOR_WINDOW,       COLOR_WINDOWFRAME, COLOR_BTNFACE, COLOR_BTNSHADOW,
        COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,  COLOR_3DLIGHT};
    // The seven values differ from one another and from kUntouched. Drawing maps a colour back to
    // its role, so two equal values would share one letter and hide a swapped line.
    static constexpr std::array<COLORREF, 7> kDistinct = {
        RGB(250, 250, 250), RGB(10, 10, 200), RGB(200, 180, 150), RGB(120, 100, 80),
        RGB(240, 255, 220), RGB(40, 30, 20),  RGB(220, 200, 255)};
    std::array<COLORREF, 7> saved_{};
};

constexpr COLORREF kUntouched = RGB(255, 0, 255);
constexpr int kW = 12, kH = 9;  // the bevel's rectangle, at (2, 2) in a 16 x 13 picture

platform::Bitmap32 Untouched() {
    return platform::Bitmap32(kW + 4, kH + 4, platform::Color32FromColorRef(kUntouched));
}

// The expected picture. DrawEdge needs a device context, so it paints over a kUntouched background
// there, and the result is copied to a Bitmap32 that Drawing can read like the other side. The
// margin of two pixels stays in the picture, so a line outside the rectangle would show.
platform::Bitmap32 ByDrawEdge(UINT edge, UINT flags) {
    platform::MemoryCanvas canvas(kW + 4, kH + 4);
    canvas.SetBrush(kUntouched);
    canvas.FillRect({0, 0, kW + 4, kH + 4});
    RECT r{2, 2, 2 + kW, 2 + kH};
    DrawEdge(canvas.Handle(), &r, edge, flags);
    platform::Bitmap32 picture(kW + 4, kH + 4);
    picture.CopyFrom(canvas.Handle(), 0, 0);
    return picture;
}

// The actual picture. Lines are filled in the order BevelEdgeLines returns them; where two share a
// corner pixel the later one wins, so that order is part of what is compared.
platform::Bitmap32 ByBevelEdgeLines(TBevelCut inner, TBevelCut outer, TBevelEdges edges,
                                    TBevelKind kind, bool mono) {
    platform::Bitmap32 picture = Untouched();
    for (const TEdgeLine& line :
         BevelEdgeLines({2, 2, 2 + kW, 2 + kH}, inner, outer, edges, kind, mono))
        picture.FillRect(line.Rect,
                         platform::Color32FromColorRef(DistinctSystemColors::Of(line.Role)));
    return picture;
}

// The picture as letters, one per colour, for a readable failure.
std::string Drawing(const platform::Bitmap32& picture) {
    std::string text;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF c = platform::ColorRefFromColor32(picture.Pixel(x, y));
            char letter = '?';
            if (c == kUntouched) letter = '.';
            // The letters stand in role order, the order of kIndexes: W is COLOR_WINDOW, f
            // COLOR_WINDOWFRAME, F COLOR_BTNFACE and so on to l for COLOR_3DLIGHT. A colour that
            // matches no role keeps the '?'.
            for (int role = ecrWindow; role <= ecrLight; ++role)
                if (c == DistinctSystemColors::Of(static_cast<TEdgeColorRole>(role)))
                    letter = "WfFsHdl"[role];
            text += letter;
        }
        text += '\n';
    }
    return text;
}

// The two cuts set independent bits, so they combine freely: raised inside and raised outside give
// EDGE_RAISED, raised inside and lowered outside give EDGE_ETCHED. bvNone and bvSpace add no bit.
UINT EdgeOf(TBevelCut inner, TBevelCut outer) {
    UINT edge = 0;
    if (inner == bvRaised) edge |= BDR_RAISEDINNER;
    if (inner == bvLowered) edge |= BDR_SUNKENINNER;
    if (outer == bvRaised) edge |= BDR_RAISEDOUTER;
    if (outer == bvLowered) edge |= BDR_SUNKENOUTER;
    return edge;
}

// A windowed control whose client area is white.
class TFramedControl : public TPaintedWhole<TZuWinControl> {
public:
    using TPaintedWhole<TZuWinControl>::TPaintedWhole;

protected:
    void Paint(platform::Canvas& canvas) override {
        canvas.SetBrush(platform::clWhite);
        canvas.FillRect(ClientRect());
    }
};

}  // namespace

TEST(FrameBevel, LinesAreThoseOfThePlatformsEdgeDrawing) {
    DistinctSystemColors colors;
    // Stops the test if the replacement colours did not take effect, because the comparisons below
    // would then read the wrong roles.
    ASSERT_EQ(GetSysColor(COLOR_3DLIGHT), DistinctSystemColors::Of(ecrLight));
    const std::pair<TBevelKind, UINT> kinds[] = {{bkTile, 0}, {bkSoft, BF_SOFT}, {bkFlat, BF_FLAT}};
    int compared = 0;
    for (const auto& [kind, kindFlag] : kinds)
        for (bool mono : {false, true})
            for (TBevelCut inner : {bvNone, bvLowered, bvRaised})
                for (TBevelCut outer : {bvNone, bvLowered, bvRaised})
                    for (TBevelEdges edges = 0; edges <= AllBevelEdges; ++edges) {
                        // The edge set goes to DrawEdge unconverted, so the bits of TBevelEdges
                        // must equal BF_LEFT, BF_TOP, BF_RIGHT and BF_BOTTOM.
                        const UINT flags = edges | kindFlag | (mono ? BF_MONO : 0);
                        const platform::Bitmap32 expected = ByDrawEdge(EdgeOf(inner, outer), flags);
                        const platform::Bitmap32 actual =
                            ByBevelEdgeLines(inner, outer, edges, kind, mono);
                        ++compared;
                        // Two different unknown colours would both become '?' and compare as
                        // equal, so an unknown colour in the expected picture is a failure of its
                        // own.
                        ASSERT_EQ(Drawing(expected).find('?'), std::string::npos);
                        ASSERT_EQ(Drawing(actual), Drawing(expected))
                            << "kind " << kind << (mono ? " mono" : "") << ", inner " << inner
                            << ", outer " << outer << ", edges " << int(edges);
                    }
    // 864 comparisons. The count fails if a loop runs short, for example if AllBevelEdges no
    // longer spans the 16 subsets of four edges.
    EXPECT_EQ(compared, 3 * 2 * 3 * 3 * 16);
}

TEST(FrameBevel, ClientRectangleInsideBevelAndBand) {
    auto* form = new platform::Form(nullptr, u"TFrameBevelForm");
    auto* control = new TFramedControl(form, form);
    control->SetBounds(10, 10, 100, 40);
    control->EndLoading();
    form->Handle();
    // Each cut other than bvNone takes the bevel width on the chosen edges, and the border adds to
    // that. One raised cut of width 3 with border 2 leaves 5 on each side; bvRaised with bvSpace
    // at width 2 takes 4, at top and bottom only. With bkNone the cuts take nothing.
    struct Case {
        TBevelKind kind;
        TBevelCut inner, outer;
        TBevelEdges edges;
        int width, border;
        platform::Rect client;  // in window coordinates
    } cases[] = {
        {bkNone, bvLowered, bvLowered, AllBevelEdges, 1, 0, {0, 0, 100, 40}},
        {bkFlat, bvLowered, bvLowered, AllBevelEdges, 1, 0, {2, 2, 98, 38}},
        {bkSoft, bvNone, bvRaised, AllBevelEdges, 3, 2, {5, 5, 95, 35}},
        {bkTile,
         bvRaised,
         bvSpace,
         BevelEdgeBit(beTop) | BevelEdgeBit(beBottom),
         2,
         0,
         {0, 4, 100, 36}},
        {bkSoft, bvNone, bvNone, AllBevelEdges, 1, 1, {1, 1, 99, 39}},
    };
    for (const Case& c : cases) {
        control->SetBevelKind(c.kind);
        control->SetBevelInner(c.inner);
        control->SetBevelOuter(c.outer);
        control->SetBevelEdges(c.edges);
        control->SetBevelWidth(c.width);
        control->SetBorderWidth(c.border);
        // ClientRect is shifted by the client origin into window coordinates, so the check covers
        // the position of the client area as well as its size.
        const platform::Point o = control->ClientOrigin();
        EXPECT_EQ(control->ClientRect().Moved(o.X, o.Y), c.client) << int(&c - cases);
    }
    Component::Free(form);
}

namespace {

// A control with both scroll bars.
class TScrolledControl : public TFramedControl {
public:
    using TFramedControl::TFramedControl;

protected:
    // The inherited call comes first because it fills in the parameters; the scroll bar styles are
    // then added to what it set.
    void CreateParams(Params& params) override {
        TFramedControl::CreateParams(params);
        params.Style |= WS_VSCROLL | WS_HSCROLL;
    }
};

}  // namespace

TEST(FrameBevel, ScrollBarsStayTheSystemsInsideTheBevel) {
    auto* form = new platform::Form(nullptr, u"TFrameScrollForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(50, 50, 300, 200);
    auto* control = new TScrolledControl(form, form);
    control->SetBounds(10, 10, 200, 120);
    control->SetColor(0x90B8D8);
    control->SetBevelKind(bkFlat);
    control->SetBevelInner(bvLowered);
    control->SetBevelOuter(bvLowered);
    control->EndLoading();
    form->Show();
    Pump();
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    const platform::Point o = control->ClientOrigin();
    EXPECT_EQ(o.X, 2);
    // The bevel takes 2 on each side, two cuts of one pixel, hence the 4. The thickness of the
    // bars comes from the system metrics because it depends on the machine's settings.
    EXPECT_EQ(control->ClientRect().Width(), 200 - 4 - cx);
    EXPECT_EQ(control->ClientRect().Height(), 120 - 4 - cy);
    // RDW_FRAME together with RDW_INVALIDATE has the non-client area repainted, and RDW_UPDATENOW
    // does it before the call returns, so the pixels read below are current.
    RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    // A window DC starts at the window's top left corner, not the client area's, so the
    // coordinates below count the bevel and the bars.
    const platform::ScopedGetWindowDC dc(control->Handle());
    platform::Color light = 0, shadow = 0;
    DeriveLightShadow(0x90B8D8, 50, light, shadow);
    EXPECT_EQ(GetPixel(dc.Get(), 0, 50), shadow);                                  // the bevel
    EXPECT_EQ(GetPixel(dc.Get(), 200 - 2 - cx / 2, 120 - 2 - cy / 2), 0x90B8D8u);  // the corner
    // The bars themselves are the system's: neither the frame's colours nor the client's.
    for (const POINT p : {POINT{200 - 2 - cx / 2, 60}, POINT{100, 120 - 2 - cy / 2}}) {
        // The bars' exact colours depend on the system's theme, so the test can only say which
        // colours they must not have.
        const COLORREF c = GetPixel(dc.Get(), p.x, p.y);
        EXPECT_NE(c, 0x90B8D8u) << p.x << "," << p.y;
        EXPECT_NE(c, RGB(255, 255, 255)) << p.x << "," << p.y;
    }
    Component::Free(form);
}

namespace {

struct GoldenCase {
    const char* name;
    TBevelKind kind;
    TBevelEdges edges;
    bool softenThenSoft;
    TZuBorderStyle border;
    int borderWidth;
};

// The name becomes part of the reference image's file name, so renaming a case needs a renamed
// image.
const GoldenCase kCases[] = {
    {"tile", bkTile, AllBevelEdges, false, bsNone, 0},
    {"soft", bkSoft, AllBevelEdges, false, bsNone, 0},
    {"flat", bkFlat, AllBevelEdges, false, bsNone, 0},
    {"edges", bkTile, BevelEdgeBit(beLeft) | BevelEdgeBit(beBottom), true, bsSingle, 1},
};

class FrameBevelGolden : public ::testing::TestWithParam<golden::AtDpi<GoldenCase>> {};

}  // namespace

// One picture per case: rows are the inner cut, columns the outer cut (none, lowered, raised,
// space), each a control of bevel width 2 on a tan base colour.
TEST_P(FrameBevelGolden, PaintsAsTheReference) {
    const GoldenCase& c = *GetParam().c;
    const int dpi = GetParam().dpi;
    // Set before the form and its controls exist, so that they are built at the tested DPI.
    GetCore().OverrideDPI(dpi);
    auto* form = new platform::Form(nullptr, u"TFrameBevelGoldenForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(50, 50, 400, 300);
    constexpr TBevelCut kCuts[] = {bvNone, bvLowered, bvRaised, bvSpace};
    std::vector<TFramedControl*> controls;
    for (TBevelCut inner : kCuts)
        for (TBevelCut outer : kCuts) {
            auto* control = new TFramedControl(form, form);
            // The number of controls made so far gives the cell: with five made, the next goes to
            // column 1, row 1, which is bvLowered inside and outside. Cells of 44 x 30 leave a gap
            // of 4 around controls of 40 x 26.
            control->SetDesignBounds(static_cast<int>(controls.size() % 4) * 44,
                                     static_cast<int>(controls.size() / 4) * 30, 40, 26);
            control->SetColor(0x90B8D8);
            control->SetColorOfFrame(0x2020C0);
            control->SetBevelKind(c.kind);
            control->SetBevelInner(inner);
            control->SetBevelOuter(outer);
            control->SetBevelEdges(c.edges);
            control->SetBevelWidth(2);
            control->SetSoftenThenSoft(c.softenThenSoft);
            control->SetBorderStyle(c.border);
            control->SetBorderWidth(c.borderWidth);
            control->EndLoading();
            controls.push_back(control);
        }
    form->Show();
    Pump();
    // The real size after DPI scaling, taken from the first control since they share one design
    // size; the gap is scaled to match.
    const platform::Rect cell = controls.front()->BoundsRect();
    const int step = GetCore().GetDPIpix(4);
    platform::Bitmap32 grid(4 * (cell.Width() + step), 4 * (cell.Height() + step),
                            platform::MakeColor32(255, 255, 255));
    // The index is split as it was when the controls were made, which keeps inner cuts in rows and
    // outer cuts in columns.
    for (size_t i = 0; i < controls.size(); ++i)
        grid.Draw(static_cast<int>(i % 4) * (cell.Width() + step),
                  static_cast<int>(i / 4) * (cell.Height() + step), controls[i]->PaintWhole(),
                  platform::DrawMode::Opaque);
    golden::ExpectMatches("framebevel_" + std::string(c.name) + "_" + std::to_string(dpi), grid);
    Component::Free(form);
    // The core is shared between tests, so the override is put back to 96 for whichever runs next.
    GetCore().OverrideDPI(96);
    Pump();
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameBevelGolden, ::testing::ValuesIn(golden::AtDpis(kCases)),
                         golden::NameAtDpi<GoldenCase>);

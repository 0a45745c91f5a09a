// The text engine painting with GDI through the toolkit's canvas onto a memory canvas, with the
// core font.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "platform/ScopedWin.h"
#include "toolkit/core/ZuTextEnvironment.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace htmltext {
namespace {

// A memory canvas filled with one colour, and the painted pixels found on it.
class TSurface {
public:
    TSurface(int w, int h, platform::Color fill) : canvas_(w, h), w_(w), h_(h) {
        canvas_.SetBrush(fill);
        canvas_.FillRect({0, 0, w, h});
    }
    platform::Canvas& Canvas() { return canvas_; }
    // The bounds start at opposite extremes, so the first match sets all four. Without a match
    // count stays 0 and each minimum lies above its maximum. The bounds are inclusive, unlike the
    // right and bottom of a Rect.
    struct TBox {
        int count = 0, minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    };
    TBox Find(const std::function<bool(int, int, int)>& match) {
        platform::Bitmap32 pixels(w_, h_);
        // Searches a snapshot of the canvas, so painting done after this call needs another Find.
        EXPECT_TRUE(pixels.CopyFrom(canvas_.Handle(), 0, 0));
        TBox box;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const platform::Color32 p = pixels.Pixel(x, y);
                if (!match(platform::RedOf(p), platform::GreenOf(p), platform::BlueOf(p))) continue;
                ++box.count;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        return box;
    }

private:
    platform::MemoryCanvas canvas_;
    int w_, h_;
};

// The limits leave out most antialiased edge pixels: red blended half and half with white has
// green and blue near 128 and does not match. Counts are therefore compared with loose lower
// bounds or with each other.
bool IsRed(int r, int g, int b) {
    return r > 150 && g < 90 && b < 90;
}
bool IsDark(int r, int g, int b) {
    return r < 90 && g < 90 && b < 90;
}

std::unique_ptr<THTMLString> Text(const char16_t* source, platform::Rect rect) {
    // The environment has to be installed before the string is built, as none is passed in the
    // arguments. Each call installs it again, so a test may build several strings.
    zu::InstallTextEnvironment();
    auto t = std::make_unique<THTMLString>(
        THTMLTextArgs{.value = source, .canCreateRGN = true, .canCombineRGN = true});
    t->SetPaintRect(rect);
    return t;
}

void PaintInto(TSurface& surface, THTMLTextString& t, bool enabled = true,
               platform::Color highlight = platform::clWhite,
               platform::Color shadow = platform::clBtnShadow) {
    zu::TZuTextCanvas canvas(surface.Canvas());
    std::u16string url;
    // The mouse point (-1, -1) lies outside the text, so no link is hit and url can be ignored.
    // Highlight and shadow colours matter to the tests that paint disabled text.
    t.Paint(canvas, enabled, highlight, shadow, platform::clNone, platform::clNone, zu::shmNone, {},
            {-1, -1}, url);
}

TEST(Gdi, StatusLineShowsRedBoldDigitsAfterBlackText) {
    const platform::Rect rect{0, 0, 420, 40};
    auto line = Text(
        u"p\u0159ilo\u017Eena karta \u010D\u00EDslo: <b><font color=\"red\">04A21B3C</font></b>",
        rect);
    TSurface dib(420, 40, platform::clWhite);
    PaintInto(dib, *line);
    auto dark = dib.Find(IsDark);
    auto red = dib.Find(IsRed);
    ASSERT_GT(dark.count, 50);
    ASSERT_GT(red.count, 30);
    EXPECT_GT(red.minX, dark.maxX) << "the digits follow the black text";
    EXPECT_LE(red.maxX, line->NeededRect().right);
    // Bold: the same digits without <b> leave less ink.
    auto plain = Text(
        u"p\u0159ilo\u017Eena karta \u010D\u00EDslo: <font color=\"red\">04A21B3C</font>", rect);
    TSurface plainDib(420, 40, platform::clWhite);
    PaintInto(plainDib, *plain);
    auto plainRed = plainDib.Find(IsRed);
    EXPECT_GT(red.count, plainRed.count);
    // Sizes depend on the installed font, so bold is proved by comparison: the same digits have
    // more red pixels and take up more width than the plain ones.
    EXPECT_GT(red.maxX - red.minX, plainRed.maxX - plainRed.minX);
}

TEST(Gdi, LinkUnderTheMouse) {
    auto t = Text(u"see <a href=\"www.hkz.cz\">the help</a> page", {5, 5, 400, 40});
    const auto& drawers = t->Drawers();
    // The link splits the text into three pieces: the words before it, the link itself and the
    // words after it.
    ASSERT_EQ(drawers.size(), 3u);
    platform::Rect link = drawers[1]->FRect;
    std::u16string url;
    EXPECT_TRUE(t->IsAnchor({(link.left + link.right) / 2, (link.top + link.bottom) / 2}, url));
    EXPECT_EQ(url, u"www.hkz.cz");
    EXPECT_FALSE(t->IsAnchor({drawers[0]->FRect.left + 1, link.top + 2}, url));
    // Painting with the mouse over it reports it too, and draws the link in the anchor colour.
    TSurface dib(400, 40, platform::clWhite);
    zu::TZuTextCanvas canvas(dib.Canvas());
    // The miss just before has emptied url, so the address found afterwards comes from this call.
    t->Paint(canvas, true, platform::clWhite, platform::clBtnShadow, platform::clNone,
             platform::clNone, zu::shmNone, {}, {link.left + 2, link.top + 2}, url);
    EXPECT_EQ(url, u"www.hkz.cz");
    auto blue = dib.Find([](int r, int g, int b) { return b > 150 && r < 90 && g < 90; });
    EXPECT_GE(blue.minX, link.left);
    EXPECT_LE(blue.maxX, link.right);
}

TEST(Gdi, DisabledTextIsEmbossed) {
    auto t = Text(u"<font size=7>Disabled</font>", {0, 0, 400, 80});
    TSurface dib(400, 80, platform::RGBColor(192, 192, 192));
    // Grey ground, green highlight and blue shadow differ enough for each layer to be counted on
    // its own. Text painted in its own black would show up in the last check.
    PaintInto(dib, *t, false, platform::RGBColor(0, 255, 0), platform::RGBColor(0, 0, 255));
    auto highlight = dib.Find([](int r, int g, int b) { return g > 200 && r < 60 && b < 60; });
    auto shadow = dib.Find([](int r, int g, int b) { return b > 200 && r < 60 && g < 60; });
    ASSERT_GT(highlight.count, 20);
    ASSERT_GT(shadow.count, 20);
    // The shadow lies one pixel up and left of the highlight, which shows at the lower right.
    EXPECT_EQ(highlight.maxX, shadow.maxX + 1);
    EXPECT_EQ(highlight.maxY, shadow.maxY + 1);
    // The shadow is painted over the highlight, so on the left the highlight may be covered and
    // begin later than one pixel to the right.
    EXPECT_LE(shadow.minX, highlight.minX - 1);
    auto black = dib.Find(IsDark);
    EXPECT_EQ(black.count, 0) << "no text in its own colour";
}

TEST(Gdi, ClippingStaysInsideThePaintRect) {
    auto t = Text(u"<font size=7>WWWWWWWWWWWWWWWWWWWW</font>", {10, 10, 60, 30});
    TSurface dib(200, 80, platform::clWhite);
    PaintInto(dib, *t);
    auto dark = dib.Find(IsDark);
    ASSERT_GT(dark.count, 0);
    EXPECT_GE(dark.minX, 10);
    // The right and bottom of the paint rectangle are exclusive, so the last column that may be
    // painted is 59 and the last row 29.
    EXPECT_LT(dark.maxX, 60);
    EXPECT_GE(dark.minY, 10);
    EXPECT_LT(dark.maxY, 30);
    // The clipping region of the DC is restored afterwards.
    const platform::ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
    // GetClipRgn returns 0 when the DC has no clipping region, 1 when it has one and -1 on an
    // error. It needs an existing region to write into, hence the empty one.
    EXPECT_EQ(GetClipRgn(dib.Canvas().Handle(), region.Get()), 0);
}

}  // namespace
}  // namespace htmltext

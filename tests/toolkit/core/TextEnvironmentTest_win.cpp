// The text engine on the toolkit: the installed environment takes its font and DPI from the core,
// and images of the markup draw from the shared image lists onto a memory canvas.

#include "toolkit/core/ZuTextEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Bitmap32.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace zu;
using platform::Bitmap32;
using platform::Color32;

namespace {

constexpr Color32 kWhite = platform::MakeColor32(255, 255, 255);
constexpr Color32 kBlue = platform::MakeColor32(0, 0, 255);
constexpr Color32 kGreen = platform::MakeColor32(0, 160, 0);
constexpr int kRippleImage = 590;  // the wavy underline's picture in the 16-pixel list

std::unique_ptr<htmltext::THTMLString> Text(const char16_t* source, bool ripple) {
    auto t = std::make_unique<htmltext::THTMLString>(htmltext::THTMLTextArgs{
        .value = source, .ripple = ripple, .rippleColor = platform::clBlack});
    t->SetPaintRect({10, 10, 200, 60});
    return t;
}

// Paints the text on a white memory canvas and gives back its pixels.
Bitmap32 Painted(htmltext::THTMLTextString& text, bool enabled) {
    platform::MemoryCanvas canvas(200, 60);
    TZuTextCanvas target(canvas);
    std::u16string url;
    text.Paint(target, enabled, platform::clWhite, platform::clBtnShadow, platform::clNone,
               platform::clNone, shmNone, {}, {-1, -1}, url);
    Bitmap32 pixels(200, 60);
    EXPECT_TRUE(pixels.CopyFrom(canvas.Handle(), 0, 0));
    return pixels;
}

// Equal pixels, or where they first differ.
::testing::AssertionResult SamePixels(const Bitmap32& actual, const Bitmap32& expected) {
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (actual.Pixel(x, y) != expected.Pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << actual.Pixel(x, y)
                       << ", expected " << expected.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(TextEnvironment, FontAndDpiComeFromTheCore) {
    InstallTextEnvironment();
    TZuCore& core = GetCore();
    const int dpi = core.DPIActual();
    core.OverrideDPI(96);
    core.SetCoreFont(u"Arial", -15);
    core.OverrideDPI(144);
    htmltext::THTEnvironment& environment = htmltext::HtEnvironment();
    EXPECT_EQ(environment.CoreFontName(), u"Arial");
    EXPECT_EQ(environment.CoreFontHeight(), -22);  // -15 at 96 DPI, at 144
    EXPECT_EQ(environment.DpiPix(16), 24);
    auto text = Text(u"x", false);
    EXPECT_EQ(text->InitFontName(), u"Arial");
    EXPECT_EQ(text->InitFontHeight(), -22);
    core.OverrideDPI(dpi);
}

TEST(TextEnvironment, ImagesDrawFromTheSharedList) {
    InstallTextEnvironment();
    TZuImageList* shared = SharedImageList(ilt16, true);
    shared->SetSize(16, 16);
    EXPECT_EQ(htmltext::HtEnvironment().SharedImageList(ilt16), nullptr) << "empty: no list";
    // 32 x 19 cells: image 2 blue, the ripple image green, the rest transparent.
    Bitmap32 sheet(32 * 16, 19 * 16);
    sheet.FillRect(platform::Rect::FromSize(2 * 16, 0, 16, 16), kBlue);
    sheet.FillRect(platform::Rect::FromSize(kRippleImage % 32 * 16, kRippleImage / 32 * 16, 16, 16),
                   kGreen);
    shared->LoadFromBitmap(sheet);

    auto image = Text(u"<img src='idx:2'>", false);
    const platform::Rect cell = image->Drawers().at(0)->FRect;
    Bitmap32 expected(200, 60, kWhite);
    expected.FillRect(platform::Rect::FromSize(cell.left, cell.top, 16, 16), kBlue);
    EXPECT_TRUE(SamePixels(Painted(*image, true), expected));
    // Disabled: the list's washed-out look, in the shadow pass one pixel up and left.
    expected.Clear(kWhite);
    expected.FillRect(platform::Rect::FromSize(cell.left - 1, cell.top - 1, 16, 16),
                      DisabledPixel(kBlue));
    EXPECT_TRUE(SamePixels(Painted(*image, false), expected));

    // The wavy underline tiles the ripple image from the baseline down across the piece.
    auto rippled = Text(u"WWW", true);
    const auto& piece = *rippled->Drawers().at(0);
    const Bitmap32 painted = Painted(*rippled, true);
    int green = 0;
    for (int y = 0; y < painted.Height(); ++y)
        for (int x = 0; x < painted.Width(); ++x)
            if (painted.Pixel(x, y) == kGreen) {
                ++green;
                EXPECT_TRUE(piece.FRect.Contains({x, y}) && y >= piece.FBaseLineY) << x << "," << y;
            }
    EXPECT_EQ(green, piece.FRect.Width() * (piece.FRect.bottom - piece.FBaseLineY));
    SharedImageList(ilt16, true);
}

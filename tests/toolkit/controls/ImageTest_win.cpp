// The image control in real windows: golden images of pictures and list images painted by the
// control's own window at 96, 120, 144, 168 and 192 DPI, sizes that follow the image list, a
// destroyed list forgotten, the picture's canvas, and the hot look under the real pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>

#include "platform/Form.h"
#include "platform/Png.h"
#include "platform/ScopedWin.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/Golden.h"
#include "tests/toolkit/RealInput_win.h"
#include "tests/toolkit/ShippedSheets_win.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuImage.h"

using namespace zu;
using platform::Bitmap32;
using platform::Component;
using platform::MakeColor32;
using platform::Rect;
namespace fs = std::filesystem;

#ifndef VUZEDO_ASSETS_DIR
#error "VUZEDO_ASSETS_DIR must name the project's assets folder"
#endif

namespace {

constexpr int kSoundIcon = 238;  // an index the main window uses, drawn in the project's sheets
const platform::Color kParentColor = platform::RGBColor(230, 200, 120);

// A parent that paints a checker board (below its children too), so that what an image lets
// through differs from the parent's plain colour.
class TCheckerParent : public platform::Control {
public:
    TCheckerParent(Component* owner, platform::Window* parent)
        : Control(owner, parent, u"TCheckerParent") {
        SetColor(kParentColor);
        SetParentColor(false);
    }

protected:
    void Paint(platform::Canvas& canvas) override { Checker(canvas, ClientRect(), 0, 0); }
    void PaintChildBackground(platform::Control& child, platform::Canvas& canvas,
                              const Rect& rect) override {
        const Rect b = child.BoundsRect();
        Checker(canvas, rect, b.left, b.top);
    }

private:
    // Squares of 8 pixels in the parent's coordinates; (dx, dy) is where `r` lies in them.
    static void Checker(platform::Canvas& canvas, const Rect& r, int dx, int dy) {
        for (int y = (r.top + dy) / 8 * 8; y < r.bottom + dy; y += 8)
            for (int x = (r.left + dx) / 8 * 8; x < r.right + dx; x += 8) {
                const bool dark = ((x / 8) + (y / 8)) % 2 != 0;
                canvas.SetBrush(dark ? platform::RGBColor(64, 88, 128)
                                     : platform::RGBColor(96, 120, 160));
                canvas.FillRect(Rect::FromSize(x - dx, y - dy, 8, 8));
            }
    }
};

// A list image in the grey look, which the image control itself never asks for.
class TGreyListImage : public TZuGraphicControl {
public:
    TGreyListImage(Component* owner, platform::Window* parent)
        : TZuGraphicControl(owner, parent, u"TGreyListImage") {}
    int Index = -1;

protected:
    void Paint(platform::Canvas& canvas) override {
        DrawListImage(nullptr, canvas, 0, 0, Index, true, false, true);
    }
};

// The test's own picture, 128 x 128: a framed disc with a soft edge under a half transparent
// square, on a clear background.
Bitmap32 TestPicture() {
    Bitmap32 picture(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            const double cover = std::clamp(56 - d, 0.0, 1.0);
            if (cover > 0)
                picture.SetPixel(x, y,
                                 MakeColor32(220, static_cast<uint8_t>(60 + x), 40,
                                             static_cast<uint8_t>(cover * 255)));
        }
    picture.FillRect(Rect{10, 10, 60, 60}, MakeColor32(30, 60, 220, 128),
                     platform::DrawMode::Blend);
    const auto frame = MakeColor32(20, 110, 40);
    picture.FillRect(Rect{0, 0, 128, 2}, frame);
    picture.FillRect(Rect{0, 126, 128, 128}, frame);
    picture.FillRect(Rect{0, 0, 2, 128}, frame);
    picture.FillRect(Rect{126, 0, 128, 128}, frame);
    return picture;
}

// What the control's window shows, read back after it painted.
Bitmap32 Painted(platform::Control& control, platform::Form& form) {
    RedrawWindow(form.Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    Pump();
    const Rect client = control.ClientRect();
    Bitmap32 pixels(client.Width(), client.Height());
    platform::ScopedGetDC dc(control.Handle());
    EXPECT_TRUE(pixels.CopyFrom(dc.Get(), 0, 0));
    return pixels;
}

struct GoldenCase {
    const char* name;
    int width, height;  // design pixels
    bool picture, stretch, center, proportional, transparent;
    int imageIndex;
    bool enable, hot, grey;
};

const GoldenCase kCases[] = {
    // name                 w    h    pic    stretch center prop   transp index enable hot grey
    {"picture_plain", 170, 156, true, false, false, false, false, -1, true, false, false},
    {"picture_stretched", 34, 40, true, true, false, false, false, -1, true, false, false},
    {"picture_transparent", 34, 40, true, true, true, false, true, -1, true, false, false},
    {"picture_centred", 170, 156, true, false, true, false, false, -1, true, false, false},
    {"picture_proportional", 100, 60, true, false, true, true, false, -1, true, false, false},
    {"list_normal", 40, 40, false, false, false, false, false, kSoundIcon, true, false, false},
    {"list_disabled", 40, 40, false, false, false, false, false, kSoundIcon, false, false, false},
    {"list_hot", 40, 40, false, false, false, false, false, kSoundIcon, true, true, false},
    {"list_grey", 16, 16, false, false, false, false, false, kSoundIcon, true, false, true},
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// A borderless form with the checker parent and one control of a case on it.
class ImageScene {
public:
    ImageScene(const GoldenCase& c, int dpi) {
        GetCore().OverrideDPI(dpi);
        golden::ShippedSheets::LoadAtCoreDpi();
        form = new platform::Form(nullptr, u"TImageTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(40, 40, 300, 300);
        auto* parent = new TCheckerParent(form, form);
        parent->SetBounds(0, 0, 300, 300);
        if (c.grey) {
            auto* grey = new TGreyListImage(form, parent);
            grey->Index = c.imageIndex;
            grey->SetDesignBounds(5, 3, c.width, c.height);
            control = grey;
        } else {
            image = new TZuImage(form, parent);
            image->SetDesignBounds(5, 3, c.width, c.height);
            if (c.picture) image->Picture().LoadFromBytes(platform::EncodePng(TestPicture()));
            image->SetStretch(c.stretch);
            image->SetCenter(c.center);
            image->SetProportional(c.proportional);
            image->SetTransparent(c.transparent);
            image->SetEnable(c.enable);
            image->SetHot(c.hot);
            image->SetImageIndex(c.imageIndex);
            control = image;
        }
        for (Component* k : {static_cast<Component*>(parent), static_cast<Component*>(control)})
            k->EndLoading();
        form->Show();
        Pump();
    }
    ~ImageScene() {
        Component::Free(form);
        Pump();
        GetCore().OverrideDPI(96);
    }

    platform::Form* form = nullptr;
    platform::Control* control = nullptr;
    TZuImage* image = nullptr;
};

}  // namespace

class ImageGolden : public ::testing::TestWithParam<std::tuple<int, GoldenCase>> {};

TEST_P(ImageGolden, PaintsAsTheReference) {
    const auto& [dpi, c] = GetParam();
    ImageScene scene(c, dpi);
    const Bitmap32 painted = Painted(*scene.control, *scene.form);
    if (!c.picture) {
        // A list image takes the cell size of the shared list at that DPI.
        const int cell = GetCore().GetDPIpix(16);
        EXPECT_EQ(painted.Width(), c.grey ? GetCore().GetDPIpix(c.width) : cell);
        EXPECT_EQ(painted.Height(), c.grey ? GetCore().GetDPIpix(c.height) : cell);
    }
    golden::ExpectMatches(std::string("image_") + c.name + "_" + std::to_string(dpi), painted);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageGolden,
                         // DPI outermost, so that the shared lists are loaded once per DPI.
                         ::testing::Combine(::testing::ValuesIn(golden::kScreenDpis),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    std::to_string(std::get<0>(info.param));
                         });

TEST(ZuImage, PointerOverTheImageShowsItHot) {
    const GoldenCase normal = kCases[5];
    ImageScene scene(normal, 96);
    TZuImage* image = scene.image;
    image->OnMouseEnter = [image](Component*) { image->SetHot(true); };
    image->OnMouseLeave = [image](Component*) { image->SetHot(false); };
    const POINT away = realinput::OnScreen(scene.form->Handle(), 200, 200);
    realinput::MoveMouseTo(away.x, away.y);
    Pump();
    const POINT over = realinput::OnScreen(image->Handle(), 8, 8);
    realinput::MoveMouseTo(over.x, over.y);
    ASSERT_TRUE(PumpUntil([&] { return image->Hot(); }));
    golden::ExpectMatches("image_list_hot_96", Painted(*image, *scene.form));
    realinput::MoveMouseTo(away.x, away.y);
    ASSERT_TRUE(PumpUntil([&] { return !image->Hot(); }));
    golden::ExpectMatches("image_list_normal_96", Painted(*image, *scene.form));
}

TEST(ZuImage, AnIndexFollowsTheCellSizeOfItsList) {
    GetCore().OverrideDPI(96);
    SharedImageList(ilt16, true);
    auto* form = new platform::Form(nullptr, u"TImageSizeForm");
    auto* image = new TZuImage(form, form);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(0, 0, 105, 105));
    image->SetBounds(7, 9, 30, 25);
    image->SetImageIndex(-5);
    EXPECT_EQ(image->ImageIndex(), -1);

    // With the shared list empty an index draws nothing and the size stays.
    image->SetImageIndex(kSoundIcon);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(7, 9, 30, 25));
    EXPECT_TRUE(image->ListImageDestRect().IsEmpty());

    // A 20-pixel shared list, as at 120 DPI.
    TZuImageList* shared = SharedImageList(ilt16, true);
    shared->SetSize(20, 20);
    shared->LoadFromBitmap(Bitmap32(32 * 20, 8 * 20, MakeColor32(1, 2, 3)));
    image->SetImageIndex(kSoundIcon + 1);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(7, 9, 20, 20));

    // Its own list wins, and its changes reach the image through the change link.
    auto* own = new TZuImageList(form, 24, 24);
    image->SetImageListForControl(own);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(7, 9, 24, 24));
    own->SetSize(32, 32);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(7, 9, 32, 32));

    // A destroyed list is forgotten; the shared list takes over at the next change.
    Component::Free(own);
    EXPECT_EQ(image->ImageListForControl(), nullptr);
    EXPECT_EQ(image->ListForDrawing(), shared);
    image->SetCenter(true);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(7, 9, 20, 20));

    // Auto size prefers the picture to the list.
    image->Picture().SetPng(Bitmap32(50, 40, MakeColor32(9, 9, 9)));
    image->SetAutoSize(true);
    EXPECT_EQ(image->BoundsRect(), Rect::FromSize(7, 9, 50, 40));
    SharedImageList(ilt16, true);
    Component::Free(form);
}

TEST(ZuImage, CanvasOfAnEmptyPictureIsAWhiteBitmapOfTheControl) {
    GetCore().OverrideDPI(96);
    auto* form = new platform::Form(nullptr, u"TImageCanvasForm");
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(40, 40, 100, 100);
    auto* image = new TZuImage(form, form);
    image->SetBounds(0, 0, 20, 10);
    image->EndLoading();
    form->Show();
    Bitmap32& canvas = image->Canvas();
    EXPECT_EQ(canvas.Width(), 20);
    EXPECT_EQ(canvas.Height(), 10);
    canvas.FillRect(Rect{5, 5, 6, 6}, MakeColor32(255, 0, 0));
    image->Picture().Changed();
    const Bitmap32 painted = Painted(*image, *form);
    EXPECT_EQ(painted.Pixel(5, 5), MakeColor32(255, 0, 0));
    EXPECT_EQ(painted.Pixel(0, 0), MakeColor32(255, 255, 255));

    image->Picture().SetPng(Bitmap32(4, 4, MakeColor32(0, 0, 0)));
    EXPECT_THROW(image->Canvas(), EInvalidOperation);
    Component::Free(form);
}

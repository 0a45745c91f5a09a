// The project's own sprite sheets and tray pictures have pictures where the program looks
// (natively: the test reads the source folder by its path).
#include <gtest/gtest.h>

#include <set>

#include "platform/Text.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuImageList.h"

using namespace zu;

namespace {

std::u16string Asset(const char* name) {
    return platform::Utf8ToUtf16(std::string(VUZEDO_ASSETS_DIR) + "/resources/" + name);
}

bool Visible(const platform::Bitmap32& image) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (platform::AlphaOf(image.Pixel(x, y)) > 0) return true;
    return false;
}

}  // namespace

// A sheet for every standard size, so that no scaling finds its standard size missing.
TEST(Assets, SharedSheetsHoldThePicturesTheProgramUses) {
    std::set<int> firstVisible;
    for (int size : StandardSpriteSizes) {
        SCOPED_TRACE(size);
        TZuImageList list(nullptr, size, size);
        list.LoadFromFileAsPNG(Asset(("i" + std::to_string(size)).c_str()));
        ASSERT_GT(list.Count(), 590);
        // 96 and 169: the check and radio marks of checked menu items.
        for (int index : {418, 238, 129, 84, 150, 202, 161, 8, 95, 590, 558, 359, 96, 169})
            EXPECT_TRUE(Visible(list.GetImage(index))) << index;
        EXPECT_FALSE(Visible(list.GetImage(0)));
        // The same pictures at the same indexes in every size.
        std::set<int> visible;
        for (int i = 0; i < list.Count(); ++i)
            if (Visible(list.GetImage(i))) visible.insert(i);
        if (firstVisible.empty()) firstVisible = visible;
        EXPECT_EQ(visible, firstVisible);
    }
}

// The main window's reader picture and logo, in the sizes the window is designed for.
TEST(Assets, TheWindowsPictures) {
    const struct {
        const char* file;
        int size;
    } cases[] = {{"reader.png", 256}, {"logo.png", 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TZuImageList picture(nullptr, c.size, c.size);
        picture.LoadFromFileAsPNG(
            platform::Utf8ToUtf16(std::string(VUZEDO_ASSETS_DIR) + "/pictures/" + c.file));
        ASSERT_EQ(picture.Count(), 1);
        EXPECT_TRUE(Visible(picture.GetImage(0)));
        // Transparent corners: the pictures stand on the window's face.
        EXPECT_EQ(platform::AlphaOf(picture.GetImage(0).Pixel(0, 0)), 0);
    }
}

TEST(Assets, ThreeTrayPicturesWithAGreenLightOnTheLast) {
    TZuImageList tray(nullptr, 16, 16);
    tray.LoadFromFileAsPNG(Asset("tray.png"));
    ASSERT_EQ(tray.Count(), 3);
    EXPECT_NE(tray.GetImage(0), tray.GetImage(1));
    EXPECT_NE(tray.GetImage(1), tray.GetImage(2));
    auto greenest = [](const platform::Bitmap32& image) {
        int best = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const auto p = image.Pixel(x, y);
                best = std::max(
                    best, platform::GreenOf(p) - std::max(platform::RedOf(p), platform::BlueOf(p)));
            }
        return best;
    };
    EXPECT_GT(greenest(tray.GetImage(2)), 120);
    EXPECT_LT(greenest(tray.GetImage(1)), 60);
    // Alpha is used: the corners are transparent.
    EXPECT_EQ(platform::AlphaOf(tray.GetImage(0).Pixel(0, 0)), 0);
}

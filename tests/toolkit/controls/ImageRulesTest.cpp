// Rules of the image control that need no window: where a picture or a list image goes, the size
// the control takes after a change, when it covers what lies below, and its picture holder.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Png.h"
#include "platform/Resampler.h"
#include "tests/platform/TempFolder.h"
#include "toolkit/controls/ZuImage.h"

using namespace zu;
using platform::Align;
using platform::Rect;
using platform::Size;

// Pins the rules of DestRectFor one row at a time. Proportional without stretch only shrinks,
// while stretch with proportional also enlarges: 30 x 90 in a 100 x 50 client becomes 16 x 50.
// Centring halves the space left over, (100 - 16) / 2 = 42, which gives {42, 0, 58, 50}. A picture
// larger than the client gets negative edges instead of being cut, as (34 - 256) / 2 = -111 in the
// last row.
TEST(ImageRules, DestinationRectangles) {
    struct Case {
        const char* what;
        int w, h;
        bool stretch, proportional, center;
        int cw, ch;
        // Holds edges, not a size. For 3 x 2 in 10 x 10 the height is 10 * 2 / 3 = 6.67, and the
        // bottom edge is 6 because the fraction is dropped, not rounded.
        Rect expected;
    } cases[] = {
        {"plain, as it is", 128, 128, false, false, false, 170, 156, {0, 0, 128, 128}},
        {"centred logo", 128, 128, false, true, true, 170, 156, {21, 14, 149, 142}},
        {"proportional, larger than the client",
         128,
         128,
         false,
         true,
         true,
         100,
         60,
         {20, 0, 80, 60}},
        {"proportional, not centred", 128, 128, false, true, false, 100, 60, {0, 0, 60, 60}},
        {"stretched reader picture", 256, 256, true, false, true, 34, 40, {0, 0, 34, 40}},
        {"stretched up", 10, 20, true, false, false, 50, 70, {0, 0, 50, 70}},
        {"wide, limited by the width", 200, 100, true, true, false, 100, 80, {0, 0, 100, 50}},
        {"wide, then limited by the height", 200, 100, true, true, true, 100, 40, {10, 0, 90, 40}},
        {"tall, limited by the height", 30, 90, true, true, true, 100, 50, {42, 0, 58, 50}},
        {"tall, then limited by the width", 50, 100, true, true, false, 20, 100, {0, 0, 20, 40}},
        {"ratio truncated", 3, 2, true, true, false, 10, 10, {0, 0, 10, 6}},
        {"proportional, only wider than the client",
         120,
         10,
         false,
         true,
         false,
         60,
         60,
         {0, 0, 60, 5}},
        {"proportional, empty picture stays", 0, 0, true, true, false, 60, 60, {}},
        {"larger, centred, not scaled",
         256,
         256,
         false,
         false,
         true,
         34,
         40,
         {-111, -108, 145, 148}},
    };
    // A failed row does not stop the loop, so one run reports each wrong row by its description.
    for (const Case& c : cases)
        EXPECT_EQ(DestRectFor(c.w, c.h, c.stretch, c.proportional, c.center, c.cw, c.ch),
                  c.expected)
            << c.what;
}

// Chains the two steps of a resize: ImageControlSize picks the wanted size, then AlignedBounds
// lets through only the dimension that the alignment leaves free. An index with a list cell
// changes the size even without auto size, but with auto size a picture comes before the cell.
TEST(ImageRules, SizeAfterAChange) {
    const Size cell16{16, 16}, cell20{20, 20};
    struct Case {
        const char* what;
        bool autoSize;
        Size picture;
        int imageIndex;
        // A pointer, so that null can stand for a shared list without images; the current size is
        // then kept.
        const Size* cell;
        Align align;
        Rect expected;  // from bounds (5, 6) 105 x 105
    } cases[] = {
        {"nothing to follow", false, {128, 128}, -1, &cell16, Align::None, {5, 6, 110, 111}},
        {"auto size takes the picture",
         true,
         {128, 64},
         238,
         &cell16,
         Align::None,
         {5, 6, 133, 70}},
        {"auto size without picture takes the cell",
         true,
         {},
         238,
         &cell20,
         Align::None,
         {5, 6, 25, 26}},
        {"an index follows the cell without auto size",
         false,
         {128, 128},
         238,
         &cell20,
         Align::None,
         {5, 6, 25, 26}},
        {"an index and an empty shared list keep the size",
         false,
         {},
         238,
         nullptr,
         Align::None,
         {5, 6, 110, 111}},
        {"aligned to the left: width only", false, {}, 3, &cell16, Align::Left, {5, 6, 21, 111}},
        {"aligned to the right: width only", false, {}, 3, &cell16, Align::Right, {5, 6, 21, 111}},
        {"aligned to the top: height only", false, {}, 3, &cell16, Align::Top, {5, 6, 110, 22}},
        {"aligned to the bottom: height only",
         false,
         {},
         3,
         &cell16,
         Align::Bottom,
         {5, 6, 110, 22}},
        {"client aligned: neither", true, {40, 40}, 3, &cell16, Align::Client, {5, 6, 110, 111}},
    };
    // These are edges, so the size passed on is 110 - 5 = 105 by 111 - 6 = 105.
    const Rect bounds{5, 6, 110, 111};
    for (const Case& c : cases) {
        const Size size = ImageControlSize({bounds.Width(), bounds.Height()}, c.autoSize, c.picture,
                                           c.imageIndex, c.cell);
        // With a 16 x 16 cell and Align::Left only the right edge moves, to 5 + 16 = 21, and the
        // height stays 105. Right and bottom alignment keep the left and top edges here too.
        EXPECT_EQ(AlignedBounds(bounds, size, c.align), c.expected) << c.what;
    }
}

// Opaque needs three things together: a picture, no transparency, and a destination that reaches
// each edge of the 34 x 40 client. A destination ending at 39 leaves one row uncovered and fails,
// while one that overhangs the client still counts.
TEST(ImageRules, OpaqueOnlyWhenAPlainPictureCoversTheClient) {
    struct Case {
        bool hasPicture, transparent;
        Rect dest;
        bool opaque;
    } cases[] = {
        {true, false, {0, 0, 34, 40}, true},         {true, true, {0, 0, 34, 40}, false},
        {false, false, {0, 0, 34, 40}, false},       {true, false, {21, 14, 149, 142}, false},
        {true, false, {-111, -108, 145, 148}, true}, {true, false, {0, 0, 34, 39}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageControlOpaque(c.hasPicture, c.transparent, c.dest, {34, 40}), c.opaque)
            << c.dest.left << "," << c.dest.top << " " << c.transparent;
}

TEST(ImageRules, IndexesBelowMinusOneMeanNone) {
    // INT32_MIN checks the far end of the range, and 0 checks that the first image is not taken
    // for none.
    const std::pair<int, int> cases[] = {{-5, -1}, {-1, -1}, {0, 0}, {238, 238}, {INT32_MIN, -1}};
    for (auto [in, out] : cases) EXPECT_EQ(NormalizeImageIndex(in), out) << in;
}

TEST(ImagePicture, LoadsPngAndReportsEveryChange) {
    // The alpha of 128 makes the comparison after loading also prove that half transparent pixels
    // survive the PNG round trip.
    platform::Bitmap32 drawn(12, 7, platform::MakeColor32(10, 20, 30, 128));
    TZuPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    EXPECT_TRUE(picture.Empty());
    picture.LoadFromBytes(platform::EncodePng(drawn));
    EXPECT_EQ(picture.Kind(), TZuPicture::pkPng);
    EXPECT_EQ(picture.Size(), (Size{12, 7}));
    EXPECT_EQ(picture.Graphic(), drawn);
    EXPECT_EQ(changes, 1);

    // Bad data leaves the picture as it was.
    const std::vector<uint8_t> junk = {1, 2, 3};
    // A failed load must throw before it alters anything: the kind stays and OnChange is not
    // called.
    EXPECT_THROW(picture.LoadFromBytes(junk), platform::EPngError);
    EXPECT_EQ(picture.Kind(), TZuPicture::pkPng);
    EXPECT_EQ(changes, 1);

    // A PNG picture cannot be drawn on.
    try {
        // The message is checked as well as the type, hence try and catch; ADD_FAILURE covers the
        // case where nothing is thrown.
        picture.EditBitmap(5, 5);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"Can only modify an image if it contains a bitmap");
    }

    TZuPicture copy;
    copy.Assign(picture);
    EXPECT_EQ(copy.Graphic(), drawn);

    // From a file, as the main window loads its pictures.
    const ScopedTempFolder folder("vuzedo-image-picture");
    const std::filesystem::path file = folder / "picture.png";
    platform::Bitmap32 other(3, 5, platform::MakeColor32(1, 2, 3));
    platform::SavePngFile(file.u16string(), other);
    copy.LoadFromFile(file.u16string());
    // Removed before the comparison, so the loaded picture must not depend on the file, and the
    // next load meets a missing file.
    std::filesystem::remove(file);
    EXPECT_EQ(copy.Graphic(), other);
    EXPECT_THROW(copy.LoadFromFile(file.u16string()), platform::EInOutError);
    EXPECT_EQ(copy.Kind(), TZuPicture::pkPng);
    picture.Clear();
    EXPECT_TRUE(picture.Empty());
    // One load and one Clear. The failed load, the refused edit and the changes made to the copy
    // add nothing.
    EXPECT_EQ(changes, 2);

    // An empty picture becomes a white bitmap to draw on.
    platform::Bitmap32& bitmap = picture.EditBitmap(4, 3);
    EXPECT_EQ(picture.Kind(), TZuPicture::pkBitmap);
    EXPECT_EQ(bitmap, platform::Bitmap32(4, 3, platform::MakeColor32(255, 255, 255)));
    bitmap.SetPixel(1, 1, platform::MakeColor32(255, 0, 0));
    // The size passed to EditBitmap matters only when it has to create the bitmap.
    EXPECT_EQ(&picture.EditBitmap(9, 9), &bitmap);  // the same bitmap, size kept
    EXPECT_EQ(picture.Width(), 4);
}

namespace {

// A picture like the reader's: a soft disc with noise in every channel, alpha included.
platform::Bitmap32 ReaderLike(int size, uint32_t seed) {
    platform::Bitmap32 b(size, size);
    uint32_t noise = seed;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The unsigned product wraps, which is well defined, so a seed gives the same picture
            // in each run. It advances outside the disc too, so a pixel's noise depends only on
            // the seed and its position.
            noise = noise * 1664525u + 1013904223u;
            const int dx = x - size / 2, dy = y - size / 2;
            // For size 256 the limit is 65536 / 5 = 13107, a radius of about 114, so the disc
            // stays clear of the borders. The OR keeps a drawn pixel from being zero.
            if (dx * dx + dy * dy < size * size / 5) b.SetPixel(x, y, noise | 0x40000000u);
        }
    return b;
}

}  // namespace

// A picture loaded from PNG data keeps the data and one copy scaled to the size last asked for,
// not its decoded pixels (the main window's 256 x 256 reader picture in its 34 x 40 box). The
// copy has the pixels a paint scaled afresh before, at every size, and follows every change.
TEST(ImagePicture, KeepsItsDataAndOneScaledCopy) {
    const platform::Bitmap32 reader = ReaderLike(256, 1);
    const std::vector<uint8_t> png = platform::EncodePng(reader);
    TZuPicture picture;
    picture.LoadFromBytes(png);
    // Decoded pixels would take 256 * 256 * 4 = 262144 bytes; nothing beyond the PNG data may be
    // held before a size is asked for.
    EXPECT_LE(picture.HeldBytes(), png.size());
    // The repeated 34 x 40 asks for the kept copy again, and its return after other sizes makes a
    // new one. 256 x 256 is the picture's own size and must give its exact pixels.
    const Size sizes[] = {{34, 40}, {34, 40}, {60, 70}, {256, 256}, {34, 40}, {1, 1}, {300, 20}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.Cx << " x " << s.Cy);
        const platform::Bitmap32& scaled = picture.Scaled(s.Cx, s.Cy);
        EXPECT_TRUE(scaled ==
                    (s == Size{256, 256} ? reader : platform::ResampleLanczos(reader, s.Cx, s.Cy)))
            << "the kept copy is not the picture scaled";
        // Four bytes a pixel, so 5440 for 34 x 40. At 1 x 1 only 4 bytes are allowed on top of the
        // data, which fails if an earlier copy is still held.
        EXPECT_LE(picture.HeldBytes(), png.size() + size_t{4} * s.Cx * s.Cy)
            << "more than its data and one copy";
    }

    // Another picture, and a bitmap drawn on: the copy is made again from them.
    const platform::Bitmap32 other = ReaderLike(128, 2);
    // Makes a copy of the old picture at the very size asked for after the load, so a stale copy
    // would show.
    picture.Scaled(34, 40);
    picture.LoadFromBytes(platform::EncodePng(other));
    EXPECT_EQ(picture.Scaled(34, 40), platform::ResampleLanczos(other, 34, 40));
    // Needed before EditBitmap, which throws while the picture holds a PNG.
    picture.Clear();
    platform::Bitmap32& bitmap = picture.EditBitmap(20, 20);
    EXPECT_EQ(picture.Scaled(10, 10), platform::ResampleLanczos(bitmap, 10, 10));
    bitmap.FillRect(Rect{0, 0, 20, 10}, platform::MakeColor32(0, 0, 255));
    // Drawing goes straight to the bitmap through the reference, so the picture is told here,
    // before the same size is asked for again.
    picture.Changed();
    EXPECT_EQ(picture.Scaled(10, 10), platform::ResampleLanczos(bitmap, 10, 10));
    // Pixels given as such are their own copy at their size.
    EXPECT_EQ(&picture.Scaled(20, 20), &bitmap);
    picture.SetPng(other);
    EXPECT_EQ(picture.Scaled(128, 128), other);
    // 65536 bytes are the pixels alone: asking for their own size just before added no second
    // copy.
    EXPECT_EQ(picture.HeldBytes(), size_t{4} * 128 * 128);
}

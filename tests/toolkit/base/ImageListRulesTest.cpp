// The toolkit's image list without a window: its rules (assigning, adding, loading a sprite
// sheet), the looks of DrawBetter down to exact pixel values, and DrawListImage's choice of list.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"

using namespace zu;
using platform::Bitmap32;
using platform::Color32;
using platform::MakeColor32;
using platform::Rect;

namespace {

// A sheet of `columns` x `rows` cells of `cell` pixels; cell i is opaque in the middle, half
// transparent in a ring around it and clear at the edge, in a colour of its own.
Bitmap32 Sheet(int cell, int columns, int rows) {
    // A new bitmap is clear, which gives the cells their empty edge without drawing it.
    Bitmap32 sheet(cell * columns, cell * rows);
    for (int i = 0; i < columns * rows; ++i) {
        // Cells are numbered row by row: with 4 columns of 16 pixels, cell 5 starts at x = 16, y =
        // 16.
        const int x = (i % columns) * cell, y = (i / columns) * cell;
        // The casts hold up to cell 8, where red is 240; cell 9 would wrap. The largest sheet used
        // here has 8 cells.
        const auto r = static_cast<uint8_t>(30 * i), g = static_cast<uint8_t>(200 - 10 * i);
        // The larger square goes first and the opaque one covers its middle; the other way round
        // the ring colour would be drawn over the centre. In a 16-pixel cell the squares span 2 to
        // 13 and 4 to 11, so pixel (8, 8) is opaque.
        sheet.FillRect(Rect{x + 2, y + 2, x + cell - 2, y + cell - 2}, MakeColor32(r, g, 90, 128));
        sheet.FillRect(Rect{x + 4, y + 4, x + cell - 4, y + cell - 4}, MakeColor32(r, g, 90));
    }
    return sheet;
}

// The three channels differ, so an exchange of channels would show.
const Color32 kBack = MakeColor32(70, 80, 90);

}  // namespace

// Each look is a plain function of one pixel, so its exact values are pinned here, and the drawing
// test below can use the same functions to work out what it expects.
TEST(ImageListLooks, PixelFormulas) {
    struct Case {
        const char* look;
        Color32 (*f)(Color32);
        // Dimming keeps three quarters of a channel and adds a quarter of white, cut to a whole
        // number: 60 gives 45 + 63.75 = 108.75, so 108. Grey fits the usual weights 0.299, 0.587
        // and 0.114: for (0, 60, 255) that is 35.22 + 29.07 = 64.29, so 64. Alpha is passed
        // through unchanged in each case.
        Color32 in, out;
    } cases[] = {
        {"disabled, opaque", DisabledPixel, MakeColor32(0, 60, 255), MakeColor32(204, 214, 246)},
        {"disabled, clear pixel kept", DisabledPixel, MakeColor32(90, 90, 90, 0),
         MakeColor32(90, 90, 90, 0)},
        // Taken premultiplied, so a faint black edge washes out as light as the middle.
        {"disabled, faint black", DisabledPixel, MakeColor32(0, 0, 0, 51),
         MakeColor32(200, 200, 200, 51)},
        {"disabled, faint white", DisabledPixel, MakeColor32(255, 255, 255, 51),
         MakeColor32(240, 240, 240, 51)},
        {"disabled, half", DisabledPixel, MakeColor32(255, 0, 128, 128),
         MakeColor32(245, 203, 223, 128)},
        {"dimmed with white", DisabledBlendPixel, MakeColor32(0, 60, 255),
         MakeColor32(63, 108, 255)},
        {"dimmed with white, alpha kept", DisabledBlendPixel, MakeColor32(200, 100, 1, 40),
         MakeColor32(213, 138, 64, 40)},
        {"grey", GrayPixel, MakeColor32(0, 60, 255), MakeColor32(64, 64, 64)},
        {"grey red", GrayPixel, MakeColor32(255, 0, 0), MakeColor32(76, 76, 76)},
        {"grey white, alpha kept", GrayPixel, MakeColor32(255, 255, 255, 7),
         MakeColor32(255, 255, 255, 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.in), c.out) << c.look << std::hex << " " << c.in;
}

TEST(ImageListLooks, GlowFadesAroundTheImage) {
    // These fit an eighth of the size with a minimum of 1: 4 / 8 would be 0 and leave no glow.
    EXPECT_EQ(GlowRadius(4), 1);
    EXPECT_EQ(GlowRadius(16), 2);
    EXPECT_EQ(GlowRadius(24), 3);
    EXPECT_EQ(GlowRadius(64), 8);
    Bitmap32 lone(16, 16);
    const Color32 red = MakeColor32(220, 30, 30);
    // With a single source pixel, the glow at each point depends on one distance.
    lone.SetPixel(8, 8, red);
    const Bitmap32 glow = GlowImage(lone, GlowRadius(16));
    // Has no alpha of its own, so the expected strength can be put into the top byte below.
    const Color32 white = MakeColor32(255, 255, 255, 0);
    struct Case {
        int x, y;
        // With radius 2 the alphas follow 127.5 * (1 - distance / 3), cut to a whole number: 85 at
        // 1, 67 at 1.41 and 42 at 2. The radius is a hard limit: at 2.24 the formula would still
        // give 32, but the pixel stays clear.
        Color32 expected;
    } cases[] = {
        {8, 8, red},                 // the image stays on top
        {9, 8, white | 85u << 24},   // distance 1: 2/3 at half strength
        {7, 8, white | 85u << 24},   //
        {8, 10, white | 42u << 24},  // distance 2: 1/3
        {9, 9, white | 67u << 24},   // distance 1.41
        {10, 9, 0},                  // distance 2.24: beyond the radius
        {11, 8, 0},                  //
    };
    for (const Case& c : cases) EXPECT_EQ(glow.Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// The states have an order of precedence: disabled beats hot and grey, and hot beats grey. The
// system kind matters just for disabled images, where 2 selects dblDisabled and the 1 and 3 tried
// here select dblDisabledBlend.
TEST(ImageListLooks, LookForTheState) {
    struct Case {
        bool enabled, hot, gray;
        int osKind;
        TDrawBetterLook look;
    } cases[] = {
        {true, false, false, 1, dblNormal},
        {true, false, false, 2, dblNormal},
        {false, false, false, 2, dblDisabled},
        {false, true, true, 2, dblDisabled},
        {false, false, false, 1, dblDisabledBlend},
        {false, true, false, 3, dblDisabledBlend},
        {true, true, false, 2, dblHot},
        {true, true, true, 1, dblHot},
        {true, false, true, 2, dblGray},
        {true, false, true, 1, dblGray},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawBetterLook(c.enabled, c.hot, c.gray, c.osKind), c.look)
            << c.enabled << c.hot << c.gray << " os " << c.osKind;
}

TEST(ImageListLooks, DrawBetterPutsTheLookedCellInPlace) {
    TZuImageList list(nullptr, 16, 16);
    list.LoadFromBitmap(Sheet(16, 4, 2));
    const Bitmap32 cell = list.GetImage(5);  // row 1, column 1
    // The radius 2 is what GlowRadius gives for a 16-pixel cell, so this is the picture the hot
    // look has to draw.
    const Bitmap32 glow = GlowImage(cell, 2);
    struct Case {
        TDrawBetterLook look;
        int cx;  // 0: the cell
        // Takes coordinates within the cell and returns the pixel expected before it is blended
        // with the background.
        std::function<Color32(int x, int y)> pixel;
    } cases[] = {
        {dblNormal, 0, [&](int x, int y) { return cell.Pixel(x, y); }},
        {dblDisabled, 0, [&](int x, int y) { return DisabledPixel(cell.Pixel(x, y)); }},
        {dblDisabledBlend, 0, [&](int x, int y) { return DisabledBlendPixel(cell.Pixel(x, y)); }},
        {dblGray, 0, [&](int x, int y) { return GrayPixel(cell.Pixel(x, y)); }},
        {dblHot, 0, [&](int x, int y) { return glow.Pixel(x, y); }},
        // Looks other than the normal one are clipped to a smaller size, not scaled.
        {dblGray, 10,
         [&](int x, int y) { return x < 10 ? GrayPixel(cell.Pixel(x, y)) : Color32{0}; }},
    };
    for (const Case& c : cases) {
        // Larger than the cell and drawn at an offset, so that pixels written outside the cell's
        // place are noticed on all four sides.
        Bitmap32 target(24, 24, kBack);
        list.DrawBetter(target, 3, 2, 5, c.look, c.cx, c.cx);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                // The cell covers x 3 to 18 and y 2 to 17; with a size of 10 that shrinks to 3 to
                // 12 and 2 to 11. The limit on y is applied here alone, as the clipped case's
                // function checks just x.
                const bool inside = x >= 3 && y >= 2 && x < 19 && y < 18 &&
                                    (c.cx == 0 || (x < 3 + c.cx && y < 2 + c.cx));
                // The pixel function runs just for inside points, which keeps its reads within the
                // 16 by 16 cell.
                const Color32 expected =
                    inside ? platform::BlendOver(kBack, c.pixel(x - 3, y - 2)) : kBack;
                ASSERT_EQ(target.Pixel(x, y), expected) << c.look << " at " << x << "," << y;
            }
    }
    // The normal look is scaled to the size asked for: the opaque middle of the cell stays.
    Bitmap32 big(32, 32, kBack);
    list.DrawBetter(big, 0, 0, 5, dblNormal, 32, 32);
    // At double size, target pixel (16, 16) comes from (8, 8), well inside the opaque square, so
    // neither smoothing at its border nor the background can change the colour.
    EXPECT_EQ(big.Pixel(16, 16), cell.Pixel(8, 8));
}

TEST(ImageListLooks, NothingForNoImage) {
    TZuImageList list(nullptr, 16, 16);
    const Bitmap32 untouched(20, 20, kBack);
    Bitmap32 target = untouched;
    list.DrawBetter(target, 0, 0, 0, dblNormal);  // empty sheet
    list.LoadFromBitmap(Sheet(16, 2, 1));
    // The sheet holds images 0 and 1, so 2 is the first index past the end. The calls share one
    // target, and a single comparison afterwards covers them all, the draw from the empty list
    // included.
    for (int index : {-1, -7, 2, 100})
        for (TDrawBetterLook look : {dblNormal, dblDisabled, dblHot})
            list.DrawBetter(target, 0, 0, index, look);
    EXPECT_EQ(target, untouched);
}

TEST(ImageListRules, Table) {
    // Each case starts from a new list holding this sheet: four 16-pixel images in 32 by 32
    // pixels. Where a call is refused, the expected numbers are these same ones, which shows that
    // the list was left as it was.
    const Bitmap32 full16 = Sheet(16, 2, 2);
    struct Case {
        const char* what;
        std::function<void(TZuImageList& list)> act;
        const char16_t* message;  // the EZuImageList raised, or nullptr
        int count, cellWidth, cellHeight, sheetWidth, sheetHeight;
        int probeIndex;  // this image equals probe() of the case
        std::function<Bitmap32()> probe;
    } cases[] = {
        {"assign from another kind of object",
         [](TZuImageList& l) {
             // A bare component is not an image list, so the call must raise before it touches the
             // list.
             platform::Component other;
             l.Assign(&other);
         },
         u"Assign is allowed only from TZuImageList", 4, 16, 16, 32, 32, -1, nullptr},
        {"assign to another kind of object",
         [](TZuImageList& l) {
             platform::Component other;
             l.AssignTo(&other);
         },
         u"AssignTo is allowed only to TZuImageList", 4, 16, 16, 32, 32, -1, nullptr},
        {"assign nothing clears the sheet and the list", [](TZuImageList& l) { l.Assign(nullptr); },
         nullptr, 0, 16, 16, 0, 0, -1, nullptr},
        {"assign copies a toolkit list",
         [](TZuImageList& l) {
             // The source is gone when the action returns, and the probe reads image 2 afterwards,
             // so the pixels have to be copied, not shared. 72 / 24 gives the three images.
             TZuImageList source(nullptr, 24, 24);
             source.LoadFromBitmap(Sheet(24, 3, 1));
             l.Assign(&source);
         },
         nullptr, 3, 24, 24, 72, 24, 2,
         [] {
             return Sheet(24, 3, 1).Copy(Rect{48, 0, 72, 24});
         }},
        {"assign to a toolkit list copies into it",
         [](TZuImageList& l) {
             // Starts with another cell size to show that AssignTo carries the size over too.
             TZuImageList target(nullptr, 24, 24);
             l.AssignTo(&target);
             // Emptied before copying back, so the four images found later can have come just from
             // the target.
             l.Clear();
             l.Assign(&target);
         },
         nullptr, 4, 16, 16, 32, 32, 3,
         [] {
             return Sheet(16, 2, 2).Copy(Rect{16, 16, 32, 32});
         }},
        {"add to a full sheet grows it by a row", [](TZuImageList& l) { l.Add(Sheet(16, 1, 1)); },
         nullptr, 5, 16, 16, 32, 48, 4, [] { return Sheet(16, 1, 1); }},
        {"add to an empty list starts a 4000-pixel row",
         [](TZuImageList& l) {
             // The new size empties the list, so the next Add starts a sheet: 4000 / 20 leaves
             // room for 200 images in its single row.
             l.SetSize(20, 20);
             l.Add(Sheet(20, 1, 1));
             l.Add(Sheet(20, 2, 1));  // only its first cell
         },
         nullptr, 2, 20, 20, 4000, 20, 1, [] { return Sheet(20, 1, 1); }},
        {"a smaller image lands top-left in a clear cell",
         [](TZuImageList& l) {
             // Clear keeps the 16-pixel cell size, which the sheet started by the next Add depends
             // on.
             l.Clear();
             l.Add(Bitmap32(3, 2, MakeColor32(1, 2, 3)));
         },
         nullptr, 1, 16, 16, 4000, 16, 0,
         [] {
             Bitmap32 b(16, 16);
             b.FillRect(Rect{0, 0, 3, 2}, MakeColor32(1, 2, 3));
             return b;
         }},
        {"a sheet loads row by row, left over pixels ignored",
         [](TZuImageList& l) {
             // 53 / 16 gives 3 columns and 39 / 16 gives 2 rows, hence six images. The sheet
             // itself keeps its full 53 by 39 pixels.
             Bitmap32 sheet(3 * 16 + 5, 2 * 16 + 7);
             // The probe expects the half transparent rings unchanged, so this copy must carry
             // alpha over instead of blending it.
             sheet.Draw(0, 0, Sheet(16, 3, 2), platform::DrawMode::Opaque);
             l.LoadFromBitmap(sheet);
         },
         nullptr, 6, 16, 16, 53, 39, 4,
         [] {
             return Sheet(16, 3, 2).Copy(Rect{16, 16, 32, 32});
         }},
        {"cells of a loaded sheet are square",
         [](TZuImageList& l) {
             // Loading takes the width 16 for the height as well, so 48 rows of pixels give 3 rows
             // and six images; cells 24 high would give four.
             l.SetSize(16, 24);
             l.LoadFromBitmap(Sheet(16, 2, 3));
         },
         nullptr, 6, 16, 16, 32, 48, 5,
         [] {
             // With two columns, image 5 is row 2, column 1.
             return Sheet(16, 2, 3).Copy(Rect{16, 32, 32, 48});
         }},
        {"a new cell size empties the list", [](TZuImageList& l) { l.SetSize(24, 24); }, nullptr, 0,
         24, 24, 0, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        TZuImageList list(nullptr, 16, 16);
        list.LoadFromBitmap(full16);
        try {
            c.act(list);
            // Reached when nothing was raised, so a case that names a message fails here. The
            // state checks after the handler run either way.
            EXPECT_EQ(c.message, nullptr) << c.what << ": no exception";
        } catch (const EZuImageList& e) {
            EXPECT_EQ(c.message ? std::u16string(c.message) : u"", e.Message()) << c.what;
        }
        EXPECT_EQ(list.Count(), c.count) << c.what;
        EXPECT_EQ(list.Width(), c.cellWidth) << c.what;
        EXPECT_EQ(list.Height(), c.cellHeight) << c.what;
        EXPECT_EQ(list.Sheet().Width(), c.sheetWidth) << c.what;
        EXPECT_EQ(list.Sheet().Height(), c.sheetHeight) << c.what;
        // Cases without a probe leave the function empty, and calling an empty std::function would
        // throw.
        if (c.probe) {
            EXPECT_EQ(list.GetImage(c.probeIndex), c.probe()) << c.what;
        }
    }
}

TEST(ImageListRules, ChangeLinksHearEveryChange) {
    TZuImageList list(nullptr, 16, 16);
    int changes = 0;
    // The callback refers to changes, which is destroyed before the list because it is declared
    // after it; the link is removed further down, before that happens.
    const int link = list.AddChangeLink([&] { ++changes; });
    list.LoadFromBitmap(Sheet(16, 1, 1));
    list.Add(Sheet(16, 1, 1));
    list.SetSize(20, 20);
    list.SetSize(20, 20);  // no change
    list.Clear();
    // Loading, adding, the first resize and the first Clear make four; the repeated SetSize adds
    // nothing.
    EXPECT_EQ(changes, 4);
    list.RemoveChangeLink(link);
    list.Clear();
    EXPECT_EQ(changes, 4);
}

TEST(DrawListImage, NoListMeansTheShared16PixelList) {
    TZuImageList* shared = SharedImageList(ilt16, true);
    // Matches the cells to the 16-pixel sheet loaded further down.
    shared->SetSize(16, 16);
    const Bitmap32 untouched(16, 16, kBack);
    Bitmap32 target = untouched;
    // Index 1 has no image yet, and the call must draw nothing rather than fail.
    DrawListImage(nullptr, target, 0, 0, 1, true, false, false);  // the shared list is empty
    EXPECT_EQ(target, untouched);

    shared->LoadFromBitmap(Sheet(16, 2, 1));
    DrawListImage(nullptr, target, 0, 0, -1, true, false, false);
    EXPECT_EQ(target, untouched);
    DrawListImage(nullptr, target, 0, 0, 1, true, false, false);
    // The centre of the cell is opaque, so the target shows the image's own colour without any
    // background in it.
    EXPECT_EQ(target.Pixel(8, 8), shared->GetImage(1).Pixel(8, 8));

    TZuImageList own(nullptr, 16, 16);
    own.LoadFromBitmap(Sheet(16, 3, 1));
    Bitmap32 fromOwn = untouched;
    // Image 2 exists in this list but not in the shared one, which holds two, so drawing from the
    // wrong list would leave the background.
    DrawListImage(&own, fromOwn, 0, 0, 2, true, false, false);
    EXPECT_EQ(fromOwn.Pixel(8, 8), own.GetImage(2).Pixel(8, 8));
    SharedImageList(ilt16, true);
}

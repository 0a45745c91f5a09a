#include "toolkit/base/ZuSharedImageLists.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <set>
#include <stdexcept>

#include "platform/Png.h"
#include "platform/Resampler.h"
#include "tests/platform/TempFolder.h"
#include "toolkit/base/ZuCore.h"

using namespace zu;
namespace fs = std::filesystem;

namespace {

// A sprite sheet of `columns` x `rows` cells, each cell a different opaque colour.
platform::Bitmap32 Sheet(int cell, int columns, int rows) {
    platform::Bitmap32 sheet(cell * columns, cell * rows);
    for (int i = 0; i < columns * rows; ++i)
        sheet.FillRect(
            platform::Rect::FromSize((i % columns) * cell, (i / columns) * cell, cell, cell),
            platform::MakeColor32(static_cast<uint8_t>(40 * i), 100, 200));
    return sheet;
}

class SpriteFolder : public ::testing::Test {
protected:
    void SetUp() override { folder_ = (dir_ / "").u16string(); }

    void Write(int size, const platform::Bitmap32& sheet) {
        platform::SavePngFile(File(size), sheet);
    }
    std::u16string File(int size) const {
        return (dir_ / ("i" + std::to_string(size))).u16string();
    }
    bool Exists(int size) const { return fs::exists(dir_ / ("i" + std::to_string(size))); }
    void Load(int size, const TSpriteProvider& provider = nullptr) {
        LoadSharedImageList(ilt16, size, folder_, u"i", u"", provider);
    }

    ScopedTempFolder temp_{"vuzedo-sprites"};
    const fs::path& dir_ = temp_.Dir();
    std::u16string folder_;
};

}  // namespace

TEST_F(SpriteFolder, NoFilesLeaveEveryListEmpty) {
    LoadSharedImageLists(folder_, u"i", u"", nullptr);
    for (TCoreImageListType t : {ilt16, ilt24, ilt64}) {
        EXPECT_EQ(SharedImageList(t, false), nullptr);
        ASSERT_NE(SharedImageList(t, true), nullptr);  // emptied and returned
        EXPECT_EQ(SharedImageList(t, true)->Count(), 0);
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SpriteFolder, ExactSizeIsLoadedAsCellsRowByRow) {
    Write(16, Sheet(16, 4, 3));
    Load(16);
    TZuImageList* list = SharedImageList(ilt16, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 12);
    EXPECT_EQ(list->Width(), 16);
    EXPECT_EQ(list->Height(), 16);
    // Image 5 is row 1, column 1.
    EXPECT_EQ(list->GetImage(5).Pixel(3, 3), platform::MakeColor32(200, 100, 200));
    EXPECT_TRUE(list->GetImage(12).Empty());
}

TEST_F(SpriteFolder, SmallerStandardSizeWithoutItsFileGivesNothing) {
    Write(24, Sheet(24, 2, 1));
    Load(20);  // the standard size for 20 is 20 itself: no file
    EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
    EXPECT_FALSE(Exists(20));
    Write(48, Sheet(48, 2, 1));
    Load(36);  // 36 is standard: the 48 file is not used
    EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
    EXPECT_FALSE(Exists(36));
}

TEST_F(SpriteFolder, LargerStandardSheetIsScaledAndWrittenBack) {
    Write(48, Sheet(48, 3, 2));
    Load(40);
    TZuImageList* list = SharedImageList(ilt16, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Width(), 40);
    EXPECT_EQ(list->Count(), 6);
    ASSERT_TRUE(Exists(40));
    const platform::Bitmap32 written = platform::LoadPngFile(File(40));
    EXPECT_EQ(written.Width(), 120);
    EXPECT_EQ(written.Height(), 80);
    // The middle of a cell keeps its colour.
    EXPECT_EQ(list->GetImage(1).Pixel(20, 20), platform::MakeColor32(40, 100, 200));

    // The next start finds the exact size, even when the 48 file has gone.
    fs::remove(File(48));
    Load(40);
    ASSERT_NE(SharedImageList(ilt16, false), nullptr);
    EXPECT_EQ(SharedImageList(ilt16, false)->Count(), 6);
}

// Bytes of a PNG file whose header claims width x height but whose image data is garbage.
std::vector<uint8_t> HeaderOnlyPng(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = platform::EncodePng(Sheet(16, 1, 1));
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(SpriteFolder, OddFilesLeaveTheListEmptyAndWriteNothing) {
    const std::vector<uint8_t> good = platform::EncodePng(Sheet(16, 4, 3));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"not a PNG", "not a png"},
        {"signature only", Text(good).substr(0, 8)},
        {"truncated in the header", Text(good).substr(0, 20)},
        {"truncated in the image data", Text(good).substr(0, good.size() / 2)},
        {"1 x 1 picture", Text(platform::EncodePng(platform::Bitmap32(1, 1)))},
        {"less than one cell high",
         Text(platform::EncodePng(Sheet(16, 4, 3).Copy(platform::Rect::FromSize(0, 0, 64, 15))))},
        {"less than one cell wide",
         Text(platform::EncodePng(Sheet(16, 4, 3).Copy(platform::Rect::FromSize(0, 0, 15, 48))))},
        {"huge, little data", Text(HeaderOnlyPng(8000, 8000))},
        {"over the sheet limit", Text(HeaderOnlyPng(4096 + 16, 4096))},
        {"beyond the PNG limit", Text(HeaderOnlyPng(100000, 100000))},
        {"wider than an int", Text(HeaderOnlyPng(0x80000000u, 16))},
    };
    // The exact size, a size scaled from the odd standard file, and a file in both places.
    const struct {
        int file;
        int wanted;
    } places[] = {{16, 16}, {48, 40}, {40, 40}};
    for (const auto& p : places) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", file i" + std::to_string(p.file) + ", size " +
                         std::to_string(p.wanted));
            std::ofstream(fs::path(File(p.file)), std::ios::binary) << c.bytes;
            ASSERT_NO_THROW(Load(p.wanted));
            EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
            fs::remove(File(p.file));
        }
    }
}

// A sheet wider and higher than its whole cells: the partial last column and row are no images,
// the whole cells keep their indexes (row x whole columns + column), and a scaled copy is made
// of the whole cells alone, at their places.
TEST_F(SpriteFolder, PartialLastColumnAndRowAreNoImages) {
    const auto ragged = [](int cell, int extraX, int extraY) {
        const platform::Bitmap32 cells = Sheet(cell, 4, 3);
        platform::Bitmap32 sheet(cells.Width() + extraX, cells.Height() + extraY,
                                 platform::MakeColor32(255, 0, 0));
        sheet.Draw(0, 0, cells, platform::DrawMode::Opaque);
        return sheet;
    };
    const struct {
        int file, wanted, extraX, extraY;
    } cases[] = {{16, 16, 5, 0}, {16, 16, 0, 9}, {16, 16, 15, 15}, {48, 40, 47, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE("file i" + std::to_string(c.file) + ", size " + std::to_string(c.wanted) +
                     ", " + std::to_string(c.extraX) + " x " + std::to_string(c.extraY) + " over");
        Write(c.file, ragged(c.file, c.extraX, c.extraY));
        Load(c.wanted);
        TZuImageList* list = SharedImageList(ilt16, false);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), 12);
        const int middle = c.wanted / 2;
        for (int i : {0, 3, 4, 5, 11}) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list->GetImage(i).Pixel(middle, middle),
                      platform::MakeColor32(static_cast<uint8_t>(40 * i), 100, 200));
            if (c.file == c.wanted) {  // scaled cells blend with their neighbours at the edges
                EXPECT_EQ(list->GetImage(i).Pixel(c.wanted - 1, c.wanted - 1),
                          platform::MakeColor32(static_cast<uint8_t>(40 * i), 100, 200))
                    << "the partial column or row runs into the cell";
            }
        }
        EXPECT_TRUE(list->GetImage(12).Empty());
        if (c.file != c.wanted) {
            const platform::Bitmap32 written = platform::LoadPngFile(File(c.wanted));
            EXPECT_EQ(written.Width(), 4 * c.wanted);
            EXPECT_EQ(written.Height(), 3 * c.wanted);
            fs::remove(File(c.wanted));
        }
        fs::remove(File(c.file));
    }
}

TEST_F(SpriteFolder, OddCachedCopyGivesWayToTheStandardSheet) {
    // A scaled copy that went bad is made again from the standard sheet.
    Write(48, Sheet(48, 3, 2));
    std::ofstream(dir_ / "i40", std::ios::binary) << "broken";
    Load(40);
    ASSERT_NE(SharedImageList(ilt16, false), nullptr);
    EXPECT_EQ(SharedImageList(ilt16, false)->Count(), 6);
    EXPECT_EQ(platform::LoadPngFile(File(40)).Width(), 120);
}

TEST_F(SpriteFolder, NoCellSizeLoadsNothing) {
    Write(16, Sheet(16, 2, 2));
    for (int size : {0, -16}) {
        SCOPED_TRACE(size);
        ASSERT_NO_THROW(Load(size));
        EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SpriteFolder, FailureWhileLoadingLeavesTheListEmpty) {
    Write(16, Sheet(16, 2, 2));
    Load(16);
    ASSERT_NE(SharedImageList(ilt16, false), nullptr);
    // Out of memory or any other failure on the way: an empty list, not a failed start.
    ASSERT_NO_THROW(Load(16, [](int, const std::vector<uint8_t>&, std::vector<uint8_t>&) {
        throw std::bad_alloc();
    }));
    EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
    ASSERT_NO_THROW(Load(16, [](int, const std::vector<uint8_t>&, std::vector<uint8_t>& copy) {
        copy.assign(3, 'x');  // data that is no sheet
    }));
    EXPECT_EQ(SharedImageList(ilt16, false), nullptr);
}

TEST_F(SpriteFolder, ProviderDataReplacesTheStandardFiles) {
    std::ofstream(dir_ / "i18", std::ios::binary) << "stale";
    const std::vector<uint8_t> provided = platform::EncodePng(Sheet(20, 2, 2));
    int calledWith = 0;
    Load(20, [&](int s, const std::vector<uint8_t>& data, std::vector<uint8_t>& copy) {
        calledWith = s;
        EXPECT_TRUE(data.empty());
        copy = provided;
    });
    EXPECT_EQ(calledWith, 20);
    ASSERT_NE(SharedImageList(ilt16, false), nullptr);
    EXPECT_EQ(SharedImageList(ilt16, false)->Count(), 4);
    EXPECT_FALSE(Exists(18));  // the sizes between 16 and 20 are deleted
    ASSERT_TRUE(Exists(20));
    EXPECT_EQ(platform::LoadPngFile(File(20)), Sheet(20, 2, 2));

    // A provider that gives back the same data changes nothing.
    Load(20,
         [](int, const std::vector<uint8_t>& data, std::vector<uint8_t>& copy) { copy = data; });
    EXPECT_EQ(SharedImageList(ilt16, false)->Count(), 4);
}

TEST(SharedImageLists, MissingFolderLoadsNothingAndWritesNothing) {
    const ScopedTempFolder temp("vuzedo-sprites");
    const fs::path missing = temp / "no such folder" / "";
    LoadSharedImageList(ilt24, 24, missing.u16string(), u"i", u"",
                        [](int, const std::vector<uint8_t>&, std::vector<uint8_t>& copy) {
                            copy = platform::EncodePng(Sheet(24, 1, 1));
                        });
    EXPECT_FALSE(fs::exists(missing));
    // The provided data is still used for the list.
    ASSERT_NE(SharedImageList(ilt24, false), nullptr);
    EXPECT_EQ(SharedImageList(ilt24, false)->Count(), 1);
}

TEST(ImageList, AddGrowsTheSheetAndAssignCopies) {
    TZuImageList list(nullptr, 16, 16);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(list.Add(Sheet(16, 1, 1)), i);
    EXPECT_EQ(list.Count(), 300);
    EXPECT_EQ(list.Sheet().Width(), (4000 / 16) * 16);
    EXPECT_EQ(list.Sheet().Height(), 32);
    EXPECT_EQ(list.GetImage(299).Pixel(0, 0), platform::MakeColor32(0, 100, 200));
    int changes = 0;
    TZuImageList copy;
    const int link = copy.AddChangeLink([&] { ++changes; });
    copy.Assign(&list);
    EXPECT_EQ(copy.Count(), 300);
    EXPECT_EQ(changes, 1);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(changes, 2);
    copy.RemoveChangeLink(link);
    platform::Component other;
    EXPECT_THROW(copy.Assign(&other), EZuImageList);
}

TEST(ImageList, DisabledPixelsAreWashedOut) {
    EXPECT_EQ(DisabledPixel(platform::MakeColor32(0, 60, 255, 255)),
              platform::MakeColor32(204, 214, 246, 255));
    EXPECT_EQ(DisabledPixel(platform::MakeColor32(90, 90, 90, 0)),
              platform::MakeColor32(90, 90, 90, 0));
    TZuImageList list(nullptr, 16, 16);
    list.LoadFromBitmap(Sheet(16, 2, 1));
    platform::Bitmap32 target(16, 16, platform::MakeColor32(0, 0, 0));
    list.DrawBetter(target, 0, 0, 1, dblDisabled);
    EXPECT_EQ(target.Pixel(5, 5), DisabledPixel(list.GetImage(1).Pixel(5, 5)));
    platform::Bitmap32 untouched(16, 16, platform::MakeColor32(0, 0, 0));
    list.DrawBetter(untouched, 0, 0, -1, true, false, false);
    list.DrawBetter(untouched, 0, 0, 2, true, false, false);
    EXPECT_EQ(untouched, platform::Bitmap32(16, 16, platform::MakeColor32(0, 0, 0)));
}

namespace {

// The cell of `index` in a sheet of `cell`-pixel cells.
platform::Bitmap32 CellOf(const platform::Bitmap32& sheet, int cell, int index) {
    const int columns = sheet.Width() / cell;
    return sheet.Copy(
        platform::Rect::FromSize((index % columns) * cell, (index / columns) * cell, cell, cell));
}

}  // namespace

// The shipped sheets at each DPI: which file each list is read from and which scaled copy is
// written beside them (sizes between the standard ones come from the next larger file).
TEST_F(SpriteFolder, ShippedSheetsAtEveryDpi) {
    const struct {
        int dpi;
        int size;      // the list's cell size at that DPI (16, 24 or 64 design pixels)
        int read;      // the sheet file it comes from
        bool written;  // a copy "i" + size written beside it
    } cases[] = {
        {96, 16, 16, false},  {96, 24, 24, false},   {96, 64, 64, false},    {120, 20, 20, false},
        {120, 30, 30, false}, {120, 80, 80, false},  {144, 24, 24, false},   {144, 36, 36, false},
        {144, 96, 96, false}, {168, 28, 30, true},   {168, 42, 48, true},    {168, 112, 128, true},
        {192, 32, 32, false}, {192, 48, 48, false},  {192, 128, 128, false}, {240, 40, 48, true},
        {240, 60, 64, true},  {240, 160, 128, true},
    };
    const fs::path shipped = fs::path(VUZEDO_ASSETS_DIR) / "resources";
    std::set<std::string> files;
    for (int s : StandardSpriteSizes) files.insert("i" + std::to_string(s));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " DPI, " + std::to_string(c.size) + " px");
        ASSERT_EQ(MulDiv(c.size * 96 / c.dpi, c.dpi, 96), c.size);
        for (const auto& name : files) fs::copy_file(shipped / name, dir_ / name);
        Load(c.size);
        const TZuImageList* list = SharedImageList(ilt16, false);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Width(), c.size);

        const platform::Bitmap32 source = platform::LoadPngFile(File(c.read));
        const platform::Bitmap32 expected =
            c.read == c.size ? source
                             : platform::ResampleLanczos(source, source.Width() / c.read * c.size,
                                                         source.Height() / c.read * c.size);
        for (int index : {418, 238, 558, 590})
            EXPECT_EQ(list->GetImage(index), CellOf(expected, c.size, index)) << index;

        std::set<std::string> written;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (!files.count(entry.path().filename().string()))
                written.insert(entry.path().filename().string());
        EXPECT_EQ(written, c.written ? std::set<std::string>{"i" + std::to_string(c.size)}
                                     : std::set<std::string>{});
        if (c.written) {
            EXPECT_EQ(platform::LoadPngFile(File(c.size)), expected);
        }
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    }
}

// A loaded list keeps its sheet's cells compressed and decodes a cell when it is first drawn: a
// sheet that declares 4096 x 4096 pixels costs what it holds and what is drawn from it, and the
// cells are those of the sheet.
TEST_F(SpriteFolder, CellsAreDecodedOnFirstUse) {
    platform::Bitmap32 big(4096, 4096, platform::kTransparentBlack);
    big.FillRect(platform::Rect::FromSize(5 * 128, 3 * 128, 128, 128),
                 platform::MakeColor32(10, 20, 30));
    Write(128, big);
    Load(128);
    TZuImageList* list = SharedImageList(ilt16, false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 32 * 32);
    EXPECT_EQ(list->DecodedCells(), 0);
    EXPECT_TRUE(list->Sheet().Empty());  // no decoded sheet behind the list
    EXPECT_EQ(list->GetImage(3 * 32 + 5), CellOf(big, 128, 3 * 32 + 5));
    EXPECT_EQ(list->GetImage(0), CellOf(big, 128, 0));
    platform::Bitmap32 target(128, 128, platform::kTransparentBlack);
    list->DrawBetter(target, 0, 0, 3 * 32 + 5, true, false, false);
    EXPECT_EQ(target, CellOf(big, 128, 3 * 32 + 5));
    EXPECT_EQ(list->DecodedCells(), 2);  // the same cell again is not decoded again
    EXPECT_TRUE(list->GetImage(32 * 32).Empty());
    EXPECT_EQ(list->DecodedCells(), 2);
    // One cell of content kept, two decoded: far below the 64 MB the sheet declares.
    EXPECT_LT(list->HeldBytes(), size_t{1} << 20) << list->HeldBytes();

    // Every cell of the shipped sheets as the whole decoded sheet has it.
    const fs::path shipped = fs::path(VUZEDO_ASSETS_DIR) / "resources";
    fs::copy_file(shipped / "i48", dir_ / "i48");
    Load(48);
    list = SharedImageList(ilt16, false);
    ASSERT_NE(list, nullptr);
    const platform::Bitmap32 whole = platform::LoadPngFile(File(48));
    for (int i = 0; i < list->Count(); ++i) ASSERT_EQ(list->GetImage(i), CellOf(whole, 48, i)) << i;
}

// Forgotten decoded cells (a first paint measured again) are decoded anew on their next use, with
// the same pixels; the images at every index stay as they were.
TEST_F(SpriteFolder, ForgottenCellsAreDecodedAgain) {
    const platform::Bitmap32 sheet = Sheet(16, 3, 2);
    Write(16, sheet);
    Load(16);
    TZuImageList* list = SharedImageList(ilt16, false);
    ASSERT_NE(list, nullptr);
    for (int i : {4, 1}) EXPECT_EQ(list->GetImage(i), CellOf(sheet, 16, i)) << i;
    EXPECT_EQ(list->DecodedCells(), 2);
    list->ForgetDecodedCells();
    EXPECT_EQ(list->DecodedCells(), 0);
    EXPECT_EQ(list->Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list->GetImage(i), CellOf(sheet, 16, i)) << i;
    EXPECT_EQ(list->DecodedCells(), 6);
}

namespace {

// PNG data of a side x side sheet of `cell`-pixel cells, all one opaque colour but the last
// cell, made straight with zlib (a few tens of KB for 64 MB of pixels).
std::vector<uint8_t> PlainSheetPng(int side, int cell) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        const size_t at = png.size();
        for (int i = 0; i < 4; ++i)
            png.push_back(static_cast<uint8_t>(data.size() >> (24 - 8 * i)));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const uLong crc = crc32(0, png.data() + at + 4, static_cast<uInt>(data.size() + 4));
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
    };
    std::vector<uint8_t> header(13, 0);
    for (int i = 0; i < 4; ++i)
        header[i] = header[4 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
    header[8] = 8;  // 8 bits, RGBA
    header[9] = 6;
    chunk("IHDR", header);
    std::vector<uint8_t> row(1 + size_t{4} * side), marked, idat(1 << 20);
    for (int x = 0; x < side; ++x) {
        const uint8_t pixel[] = {200, 30, 30, 255};
        std::copy(pixel, pixel + 4, row.begin() + 1 + 4 * x);
    }
    marked = row;
    for (int x = side - cell; x < side; ++x) marked[1 + 4 * x] = 10;
    z_stream z{};
    deflateInit(&z, 9);
    auto deflateSome = [&](int flush) {
        if (z.total_out + 65536 > idat.size()) idat.resize(idat.size() * 2);
        z.next_out = idat.data() + z.total_out;
        z.avail_out = static_cast<uInt>(idat.size() - z.total_out);
        return deflate(&z, flush);
    };
    for (int y = 0; y < side; ++y) {
        std::vector<uint8_t>& line = y >= side - cell ? marked : row;
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(line.size());
        while (z.avail_in > 0) deflateSome(Z_NO_FLUSH);
    }
    while (deflateSome(Z_FINISH) != Z_STREAM_END) {
    }
    idat.resize(z.total_out);
    deflateEnd(&z);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return png;
}

}  // namespace

// A valid sheet that declares 4096 x 4096 pixels in a few tens of KB costs what is used of it
// in each list: its first cells kept compressed, its data for the cells beyond them and each
// cell drawn, not a cell's worth for each of the 65 536 cells it declares; a cell far beyond the
// kept ones is still the sheet's own.
TEST_F(SpriteFolder, DeclaredSizeCostsWhatIsUsed) {
    for (const int cell : {16, 24, 64}) {
        SCOPED_TRACE(cell);
        const int side = 4096 / cell * cell, columns = side / cell, last = columns * columns - 1;
        const std::vector<uint8_t> png = PlainSheetPng(side, cell);
        ASSERT_LT(png.size(), size_t{128} << 10);
        std::ofstream(dir_ / ("i" + std::to_string(cell)), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        Load(cell);
        TZuImageList* list = SharedImageList(ilt16, false);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), columns * columns);
        const platform::Bitmap32 plain(cell, cell, platform::MakeColor32(200, 30, 30));
        EXPECT_EQ(list->GetImage(0), plain);
        EXPECT_EQ(list->GetImage(platform::kPngCellsKept), plain);
        EXPECT_EQ(list->GetImage(last - 1), plain);
        EXPECT_EQ(list->GetImage(last),
                  platform::Bitmap32(cell, cell, platform::MakeColor32(10, 30, 30)));
        EXPECT_EQ(list->DecodedCells(), 4);
        EXPECT_LT(list->HeldBytes(), size_t{512} << 10) << list->HeldBytes();
    }
}

namespace {

// A sheet of cells with soft edges and noise in every channel, alpha included, so that the
// kernel's reach across cell borders and band borders shows in every pixel.
platform::Bitmap32 NoisySheet(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    platform::Bitmap32 sheet(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.SetPixel(x, y, (x / 7 + y / 5) % 4 == 0 ? platform::kTransparentBlack : rng());
    return sheet;
}

}  // namespace

// A sheet scaled a band of rows at a time has the pixels of the sheet scaled whole, its whole
// cells at their places: down and up, with partial columns and rows left out, in bands from one
// row to more than the sheet, and in the bands it takes by itself (several for a wide sheet).
TEST(SpriteSheetScaling, BandsGiveTheWholeSheetsPixels) {
    const struct {
        int from, to, columns, rows, extraX, extraY;
        std::initializer_list<int> bands;
    } cases[] = {
        {128, 112, 2, 2, 0, 0, {1, 2, 7, 112, 1000, 0}},
        {48, 42, 5, 3, 7, 30, {1, 3, 42, 0}},
        {30, 28, 6, 4, 0, 0, {5, 29, 0}},
        {16, 20, 3, 5, 15, 9, {1, 4, 0}},
        {64, 16, 4, 3, 0, 0, {1, 3, 0}},
        {128, 112, 32, 2, 0, 100, {0}},  // the width of the shipped sheet: bands of 73 rows
    };
    for (const auto& c : cases) {
        const platform::Bitmap32 sheet =
            NoisySheet(c.columns * c.from + c.extraX, c.rows * c.from + c.extraY, c.from + c.to);
        const std::vector<uint8_t> png = platform::EncodePng(sheet, 1);
        const platform::Bitmap32 whole = platform::ResampleLanczos(
            sheet, platform::Rect::FromSize(0, 0, c.columns * c.from, c.rows * c.from),
            c.columns * c.to, c.rows * c.to);
        for (int band : c.bands) {
            SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << ", " << c.columns
                                            << " x " << c.rows << " cells, bands of " << band);
            const platform::Bitmap32 banded =
                platform::DecodePng(ScaleSpriteSheet(png, c.from, c.to, band));
            ASSERT_EQ(banded.Width(), whole.Width());
            ASSERT_EQ(banded.Height(), whole.Height());
            EXPECT_TRUE(banded == whole) << "pixels differ from the whole sheet's scaling";
        }
    }
    const std::vector<uint8_t> png = platform::EncodePng(NoisySheet(40, 40, 1));
    EXPECT_THROW(ScaleSpriteSheet(png, 48, 40), std::invalid_argument);  // no whole cell
    EXPECT_THROW(ScaleSpriteSheet(png, 0, 40), std::invalid_argument);
    EXPECT_THROW(ScaleSpriteSheet(png, 20, 0), std::invalid_argument);
    EXPECT_THROW(ScaleSpriteSheet(png, 20, 4096), std::invalid_argument);  // too large a sheet
}

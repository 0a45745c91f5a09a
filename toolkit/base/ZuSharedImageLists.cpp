#include "toolkit/base/ZuSharedImageLists.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "platform/Png.h"
#include "platform/Resampler.h"
#include "platform/Text.h"
#include "toolkit/base/ZuCore.h"

namespace zu {

namespace {

struct TSharedLists {
    std::unique_ptr<TZuImageList> lists[3];
    bool created = false;
};

TSharedLists& Shared() {
    static TSharedLists shared;
    return shared;
}

// The list of the type; made on first use, so that loading works before CreateSharedImageLists.
TZuImageList& ListOf(TCoreImageListType type) {
    std::unique_ptr<TZuImageList>& list = Shared().lists[type];
    if (!list) list = std::make_unique<TZuImageList>();
    return *list;
}

std::u16string SpriteFile(const std::u16string& folder, const std::u16string& prefix, int size,
                          const std::u16string& suffix) {
    return folder + prefix + platform::AsciiToUtf16(std::to_string(size)) + suffix;
}

// A sheet file no larger than any sheet within the pixel limit could be (8 bytes a pixel,
// uncompressed, and room for the chunks around them).
constexpr uintmax_t MaxSheetFileBytes = 8 * MaxSpriteSheetPixels + (1u << 20);

// Sprite sheet data and the checked image the lists keep (they decode cells as they are drawn).
struct TSheet {
    std::vector<uint8_t> Bytes;
    std::shared_ptr<const platform::PngCells> Image;
    bool Empty() const { return !Image; }
};

// The data as a sheet of cells of `cell` pixels, or nothing when it is not one. The size is
// checked from the header first; then the whole image is read once, holding no more than two
// rows and a band of cells, and each visible cell is kept compressed.
TSheet DecodeSheet(std::vector<uint8_t> bytes, int cell) {
    try {
        const platform::PngSize size = platform::ReadPngSize(bytes);
        if (!IsSpriteSheetSize(size.Width, size.Height, cell)) return {};
        auto image = std::make_shared<const platform::PngCells>(bytes, cell);
        return {std::move(bytes), std::move(image)};
    } catch (const platform::Exception&) {
        return {};
    }
}

// The sheet of a sprite file, or nothing when it is missing, unreadable or no sheet of its size.
// An allocation failure skips the file like any other unreadable one.
TSheet ReadSheet(const std::u16string& path, int cell) {
    try {
        return DecodeSheet(platform::ReadFileBytes(path, MaxSheetFileBytes), cell);
    } catch (const std::exception&) {
        return {};
    }
}

// A cached scaled copy; one that cannot be written is made again at the next start.
void WriteFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    try {
        platform::WriteFileBytes(path, bytes);
    } catch (const platform::Exception&) {
    }
}

bool FolderExists(const std::u16string& folder) {
    return !folder.empty() && platform::DirectoryExists(folder);
}

// Output pixels of one band of a sheet's scaling: the 128-pixel sheet scaled to 112 pixels then
// holds about 8 MB (its source rows, their working copy and the band) instead of 210 MB.
constexpr int64_t kScaledBandPixels = 256 * 1024;

// Makes `held` hold the source rows `reached` (its row 0 the first of them): the rows it holds
// already (from heldFirst to the reader's next row) are moved up, the others read on.
void HoldRows(platform::PngRowReader& source, const platform::RowSpan& reached,
              platform::Bitmap32& held, int& heldFirst) {
    const int width = source.Width();
    const int keep = std::clamp(source.NextRow() - reached.First, 0, reached.Count);
    const int from = reached.First - heldFirst;
    if (held.Height() < reached.Count) {
        platform::Bitmap32 larger(width, reached.Count);
        if (keep > 0)
            larger.Draw(0, 0, held.Copy(platform::Rect::FromSize(0, from, width, keep)),
                        platform::DrawMode::Opaque);
        held = std::move(larger);
    } else if (keep > 0 && from > 0) {
        std::memmove(held.PixelPtr(0), held.PixelPtr(from),
                     static_cast<size_t>(keep) * width * sizeof(platform::Color32));
    }
    // Rows no band reaches are read past.
    while (source.NextRow() < reached.First)
        source.Read(held, 0, std::min(held.Height(), reached.First - source.NextRow()));
    source.Read(held, keep, reached.First + reached.Count - source.NextRow());
    heldFirst = reached.First;
}

// The sheet of cells of `from` pixels scaled to cells of `to` pixels, cell for cell; nothing when
// the result would be too large a sheet. Once per size and machine (the copy is written).
TSheet ScaleSheet(const TSheet& sheet, int from, int to) {
    const platform::PngSize size = platform::ReadPngSize(sheet.Bytes);
    const int64_t width = int64_t{size.Width / from} * to;
    const int64_t height = int64_t{size.Height / from} * to;
    if (!IsSpriteSheetSize(width, height, to)) return {};
    std::vector<uint8_t> bytes = ScaleSpriteSheet(sheet.Bytes, from, to);
    auto image = std::make_shared<const platform::PngCells>(bytes, to);
    return {std::move(bytes), std::move(image)};
}

// The sheet for cells of `size` pixels as the steps of the loading give it (see the header).
TSheet FindSheet(int size, const std::u16string& folder, const std::u16string& prefix,
                 const std::u16string& suffix, const TSpriteProvider& provider) {
    auto [S, P] = FindStandardSize(size);
    TSheet sheet = ReadSheet(SpriteFile(folder, prefix, S, suffix), S);

    if (provider) {
        std::vector<uint8_t> copy = sheet.Bytes;
        provider(S, sheet.Bytes, copy);
        if (!copy.empty() && copy != sheet.Bytes) {
            sheet = DecodeSheet(copy, S);
            if (FolderExists(folder)) {
                for (int n = P + 1; n <= S; ++n)
                    platform::RemoveFile(SpriteFile(folder, prefix, n, suffix));
                WriteFile(SpriteFile(folder, prefix, S, suffix), copy);
            }
        }
    }

    if (size == S) return sheet;
    if (TSheet exact = ReadSheet(SpriteFile(folder, prefix, size, suffix), size); !exact.Empty())
        return exact;
    if (sheet.Empty()) return sheet;
    TSheet scaled = ScaleSheet(sheet, S, size);
    if (!scaled.Empty() && FolderExists(folder))
        WriteFile(SpriteFile(folder, prefix, size, suffix), scaled.Bytes);
    return scaled;
}

}  // namespace

std::vector<uint8_t> ScaleSpriteSheet(const std::vector<uint8_t>& png, int from, int to,
                                      int bandRows) {
    platform::PngRowReader source(png);
    const int columns = from > 0 ? source.Width() / from : 0;
    const int rows = from > 0 ? source.Height() / from : 0;
    if (!IsSpriteSheetSize(int64_t{columns} * to, int64_t{rows} * to, to))
        throw std::invalid_argument("no sprite sheet of that size");
    // Only the whole cells: a partial last column or row would squeeze them out of place.
    const platform::LanczosScaling scaling{columns * from, rows * from, columns * to, rows * to};
    if (bandRows <= 0)
        bandRows = static_cast<int>(
            std::clamp<int64_t>(kScaledBandPixels / scaling.NewWidth, 1, scaling.NewHeight));
    platform::PngWriter out(scaling.NewWidth, scaling.NewHeight);
    platform::Bitmap32 held;
    int heldFirst = 0;
    for (int first = 0; first < scaling.NewHeight; first += bandRows) {
        HoldRows(source, platform::LanczosSourceRows(scaling, first, bandRows), held, heldFirst);
        out.Write(platform::ResampleLanczosRows(scaling, held, first, bandRows));
    }
    return out.Finish();
}

bool IsSpriteSheetSize(int64_t width, int64_t height, int cell) {
    // A partial last column or row holds no whole cell: it is no image, the cells before it are.
    return cell > 0 && width >= cell && height >= cell && width <= MaxSpriteSheetPixels &&
           height <= MaxSpriteSheetPixels && width * height <= MaxSpriteSheetPixels;
}

TZuImageList* SharedImageList(TCoreImageListType type, bool clear) {
    if (clear) {
        TZuImageList& list = ListOf(type);
        list.Clear();
        return &list;
    }
    TZuImageList* list = Shared().lists[type].get();
    return list && list->Count() > 0 ? list : nullptr;
}

TZuImageList* SharedImageListOrNull(TCoreImageListType type) {
    return SharedImageList(type, false);
}

void CreateSharedImageLists() {
    TSharedLists& shared = Shared();
    if (shared.created) return;
    shared.created = true;
    TZuCore& core = GetCore();
    for (TCoreImageListType type : {ilt16, ilt24, ilt64}) {
        const int size = core.GetDPIpxForImageListType(type);
        ListOf(type).SetSize(size, size);
    }
    LoadSharedImageLists(ToolkitResourceFolder(), u"i", u"", nullptr);
}

void FreeSharedImageLists() {
    TSharedLists& shared = Shared();
    for (auto& list : shared.lists) list.reset();
    shared.created = false;
}

void LoadSharedImageLists(const std::u16string& folder, const std::u16string& prefix,
                          const std::u16string& suffix, const TSpriteProvider& provider) {
    TZuCore& core = GetCore();
    for (TCoreImageListType type : {ilt16, ilt24, ilt64})
        LoadSharedImageList(type, core.GetDPIpxForImageListType(type), folder, prefix, suffix,
                            provider);
}

void LoadSharedImageList(TCoreImageListType type, int size, const std::u16string& folder,
                         const std::u16string& prefix, const std::u16string& suffix,
                         const TSpriteProvider& provider) {
    TZuImageList& list = *SharedImageList(type, true);
    list.SetSize(size, size);
    if (size <= 0) return;
    // Odd files never stop a start: whatever fails (memory included) leaves the list empty.
    try {
        TSheet sheet = FindSheet(size, folder, prefix, suffix, provider);
        if (!sheet.Empty()) list.LoadFromPngKept(std::move(sheet.Image));
    } catch (const std::exception&) {
        list.Clear();
    }
}

}  // namespace zu

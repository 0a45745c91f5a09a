/*
 * Keeps equally sized images in one of two stores: a decoded sheet buffer, or a shared compressed
 * sheet whose cells are decoded on first use and cached per list. Reading and drawing go through
 * CellPixels, which hides the difference, while Add first turns a compressed sheet into a buffer.
 * Changes to the images or the cell size empty or update the store first and then call the change
 * links, so listeners see the finished state. The pixel functions produce the disabled, hot and
 * grey looks, and TZuImageListRef ties a control to a list it does not own.
 */
#include "toolkit/base/ZuImageList.h"

#include <algorithm>
#include <cmath>

#include "platform/Png.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"

namespace zu {

using platform::Bitmap32;
using platform::Color32;
using platform::Rect;

TZuImageList::TZuImageList(platform::Component* owner, int width, int height)
    : Component(owner), FWidth(width), FHeight(height) {}

// Drops both stores, the decoded cells and the count, but keeps the cell size and the links. It
// does not notify, so callers finish their update and then call Changed themselves.
void TZuImageList::Forget() {
    FSheet = Bitmap32();
    FPng.reset();
    FCells.clear();
    FCount = 0;
}

void TZuImageList::SetSize(int width, int height) {
    if (width == FWidth && height == FHeight) return;
    FWidth = width;
    FHeight = height;
    Forget();
    Changed();
}

void TZuImageList::Clear() {
    Forget();
    Changed();
}

void TZuImageList::LoadFromBitmap(const Bitmap32& bitmap) {
    Forget();
    FSheet = bitmap;
    FHeight = FWidth;  // cells are square
    FCount = 0;
    if (FWidth > 0) FCount = (FSheet.Width() / FWidth) * (FSheet.Height() / FWidth);
    Changed();
}

void TZuImageList::LoadFromBytesAsPNG(const uint8_t* data, size_t size) {
    // Decoding finishes before LoadFromBitmap forgets anything, so a decoding error leaves the old
    // images in place.
    LoadFromBitmap(platform::DecodePng(data, size));
}

void TZuImageList::LoadFromFileAsPNG(const std::u16string& fileName) {
    LoadFromBitmap(platform::LoadPngFile(fileName));
}

void TZuImageList::LoadFromPngKept(std::shared_ptr<const platform::PngCells> sheet) {
    Forget();
    FHeight = FWidth;  // cells are square
    // A null sheet or a zero cell width leaves an empty list, and the links are still told.
    if (FWidth > 0 && sheet) {
        FCount = sheet->Count();
        FPng = std::move(sheet);
    }
    Changed();
}

size_t TZuImageList::HeldBytes() const {
    // The size_t factor comes first so that the whole product is computed in size_t rather than
    // int. A kept sheet shared by several lists is counted in full by each of them.
    size_t bytes = size_t{4} * FSheet.Width() * FSheet.Height();
    if (FPng) bytes += FPng->HeldBytes() + size_t{4} * FWidth * FHeight * FCells.size();
    return bytes;
}

const Bitmap32* TZuImageList::CellPixels(int index, Rect& rect) const {
    if (!FPng) {
        rect = CellRect(index);
        return rect.IsEmpty() ? nullptr : &FSheet;
    }
    if (index < 0 || index >= FCount) return nullptr;
    rect = Rect::FromSize(0, 0, FWidth, FHeight);
    auto cell = FCells.find(index);
    // Decoding happens inside a const method, hence the mutable cache. The returned pointer
    // survives later insertions, since unordered_map does not move its elements, but not a Forget
    // or ForgetDecodedCells.
    if (cell == FCells.end()) {
        // A cell that fails to decode stays transparent and is cached that way, so painting goes
        // on and the decoding is not retried at each paint.
        Bitmap32 pixels(FWidth, FHeight, platform::kTransparentBlack);
        try {
            pixels = FPng->Cell(index);
        } catch (const std::exception&) {
        }
        cell = FCells.emplace(index, std::move(pixels)).first;
    }
    return &cell->second;
}

Rect TZuImageList::CellRect(int index) const {
    const int columns = FWidth > 0 ? FSheet.Width() / FWidth : 0;
    if (index < 0 || index >= FCount || columns <= 0) return {};
    // With 16-pixel cells on a sheet 64 wide there are 4 columns, so index 5 lies in column 1, row
    // 1, at (16, 16).
    return Rect::FromSize((index % columns) * FWidth, (index / columns) * FHeight, FWidth, FHeight);
}

int TZuImageList::Add(const Bitmap32& image) {
    if (FWidth <= 0 || FHeight <= 0) return -1;
    if (FPng) {
        // A kept sheet grows as a buffer: decoded whole first, one row of cells per sheet row.
        const int count = FCount;
        const int columns = FPng->Width() / FWidth;
        // The row count rounds up: 10 cells in 4 columns need (10 + 3) / 4 = 3 rows.
        Bitmap32 sheet(columns * FWidth, (count + columns - 1) / columns * FHeight);
        for (int i = 0; i < count; ++i)
            sheet.Draw((i % columns) * FWidth, (i / columns) * FHeight, FPng->Cell(i),
                       platform::DrawMode::Opaque);
        // Only now are the old stores dropped, because the loop above still reads FPng and an
        // error there must leave the list intact. Forget also zeroes FCount, which is why count
        // was saved.
        Forget();
        FSheet = std::move(sheet);
        FCount = count;
    }
    if (FSheet.Width() < FWidth || FSheet.Height() < FHeight) {
        // A list without a sheet starts one 4000 pixels wide, one row high.
        FSheet = Bitmap32(std::max(1, 4000 / FWidth) * FWidth, FHeight);
        FCount = 0;
    }
    const int columns = FSheet.Width() / FWidth;
    const int rows = FSheet.Height() / FHeight;
    // Growing by rows keeps the column count, so the existing indexes still map to the same cells.
    if (FCount >= columns * rows) {
        Bitmap32 grown(FSheet.Width(), (rows + 1) * FHeight);
        grown.Draw(0, 0, FSheet, platform::DrawMode::Opaque);
        FSheet = std::move(grown);
    }
    const int index = FCount++;
    const Rect cell = CellRect(index);
    // Clears the whole cell first, so an image smaller than the cell leaves transparent margins.
    FSheet.FillRect(cell, platform::kTransparentBlack);
    // Only the image's top-left cell-sized part, unscaled.
    const Rect part =
        Rect::FromSize(0, 0, std::min(FWidth, image.Width()), std::min(FHeight, image.Height()));
    FSheet.Draw(Rect::FromSize(cell.left, cell.top, part.Width(), part.Height()), part, image,
                platform::DrawMode::Opaque);
    Changed();
    return index;
}

void TZuImageList::Assign(const platform::Component* source) {
    if (!source) {
        Clear();
        return;
    }
    const auto* list = dynamic_cast<const TZuImageList*>(source);
    if (!list) throw EZuImageList(u"Assign is allowed only from TZuImageList");
    // Must come before Forget, which would otherwise empty the very list being copied.
    if (list == this) return;
    Forget();
    FWidth = list->FWidth;
    FHeight = list->FHeight;
    FSheet = list->FSheet;
    // The compressed sheet is shared, but decoded cells are not copied; this list decodes its own
    // on demand. Links stay with their own list.
    FPng = list->FPng;
    FCount = list->FCount;
    Changed();
}

Bitmap32 TZuImageList::GetImage(int index) const {
    Rect cell;
    const Bitmap32* pixels = CellPixels(index, cell);
    return pixels ? pixels->Copy(cell) : Bitmap32();
}

void TZuImageList::AssignTo(platform::Component* target) const {
    auto* list = dynamic_cast<TZuImageList*>(target);
    // A null target fails the cast as well and raises the same exception.
    if (!list) throw EZuImageList(u"AssignTo is allowed only to TZuImageList");
    list->Assign(this);
}

TDrawBetterLook DrawBetterLook(bool enabled, bool hot, bool gray, int osKind) {
    // Disabled outranks hot, and hot outranks grey, whatever else is set.
    if (!enabled) return osKind == 2 ? dblDisabled : dblDisabledBlend;
    if (hot) return dblHot;
    if (gray) return dblGray;
    return dblNormal;
}

Color32 DisabledPixel(Color32 pixel) {
    const uint32_t a = platform::AlphaOf(pixel);
    // Fully transparent pixels return early, since the formula below divides by a.
    if (a == 0) return pixel;
    auto channel = [a](uint8_t v) {
        // Premultiplies, washes out, then divides the alpha back out. For v = 200 and a = 128:
        // 100, then 102 + 16 = 118, then 235; an opaque pixel of the same value gives 204 + 33 =
        // 237.
        const uint32_t premultiplied = (v * a + 127) / 255;
        const uint32_t washed = 4 * a / 5 + premultiplied / 6;
        return static_cast<uint8_t>(std::min<uint32_t>(255, (washed * 255 + a / 2) / a));
    };
    return platform::MakeColor32(channel(platform::RedOf(pixel)), channel(platform::GreenOf(pixel)),
                                 channel(platform::BlueOf(pixel)), static_cast<uint8_t>(a));
}

Color32 DisabledBlendPixel(Color32 pixel) {
    // Black becomes 63, 100 becomes 138 and white stays 255.
    auto channel = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) / 4); };
    return platform::MakeColor32(channel(platform::RedOf(pixel)), channel(platform::GreenOf(pixel)),
                                 channel(platform::BlueOf(pixel)), platform::AlphaOf(pixel));
}

Color32 GrayPixel(Color32 pixel) {
    // The weights add up to 256, so the shift by 8 maps white to exactly 255; pure red gives 76.
    const int l = (platform::RedOf(pixel) * 77 + platform::GreenOf(pixel) * 150 +
                   platform::BlueOf(pixel) * 29) >>
                  8;
    const auto g = static_cast<uint8_t>(l);
    return platform::MakeColor32(g, g, g, platform::AlphaOf(pixel));
}

int GlowRadius(int cellSize) {
    // A 16-pixel cell gets radius 2 and a 48-pixel cell 6; the minimum of 1 serves cells below 16.
    return std::max(1, cellSize / 8);
}

Bitmap32 GlowImage(const Bitmap32& image, int radius) {
    constexpr int kStrength = 50;  // percent of the alpha it grows from
    struct Tap {
        int dx, dy, weight;  // weight in 1/256
    };
    // The offsets within a circle of the radius are weighted once here and reused for every pixel.
    // For radius 2 the weights are 256 at the centre, 171 at distance 1 and 85 at distance 2.
    std::vector<Tap> taps;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const double d = std::sqrt(double(dx * dx + dy * dy));
            if (d <= radius)
                taps.push_back({dx, dy, int(std::lround(256 * (radius + 1 - d) / (radius + 1)))});
        }
    Bitmap32 result(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Takes the strongest contribution instead of the sum, so dense areas do not glow
            // brighter than a single opaque pixel would.
            int glow = 0;
            for (const Tap& t : taps)
                glow =
                    std::max(glow, platform::AlphaOf(image.Pixel(x + t.dx, y + t.dy)) * t.weight);
            const Color32 pixel = image.Pixel(x, y);
            // Next to an opaque pixel with radius 2 this is 255 * 171 * 50 / 25600 = 85; the
            // highest possible value is 127.
            const int alpha = glow * kStrength / (256 * 100);
            result.SetPixel(x, y,
                            alpha == 0
                                ? pixel
                                : platform::BlendOver(
                                      platform::MakeColor32(255, 255, 255, uint8_t(alpha)), pixel));
        }
    return result;
}

namespace {

int ThisOSKind() {
    // Worked out once per process, as GetOSKind may read the registry and this is asked at each
    // draw by state.
    static const int kind = [] {
        std::u16string version;
        return GetOSKind(version);
    }();
    return kind;
}

// Expects a look other than dblNormal, which DrawBetter handles beforehand; it would come out grey
// here.
Bitmap32 WithLook(Bitmap32 image, TDrawBetterLook look) {
    if (look == dblHot) return GlowImage(image, GlowRadius(image.Width()));
    Color32 (*pixelLook)(Color32) = look == dblDisabled        ? DisabledPixel
                                    : look == dblDisabledBlend ? DisabledBlendPixel
                                                               : GrayPixel;
    for (int row = 0; row < image.Height(); ++row) {
        Color32* p = image.PixelPtr(row);
        for (int col = 0; col < image.Width(); ++col) p[col] = pixelLook(p[col]);
    }
    return image;
}

}  // namespace

void TZuImageList::DrawBetter(Bitmap32& target, int x, int y, int index, bool enabled, bool hot,
                              bool gray, int cx, int cy) const {
    DrawBetter(target, x, y, index, DrawBetterLook(enabled, hot, gray, ThisOSKind()), cx, cy);
}

void TZuImageList::DrawBetter(Bitmap32& target, int x, int y, int index, TDrawBetterLook look,
                              int cx, int cy) const {
    Rect cell;
    const Bitmap32* pixels = CellPixels(index, cell);
    if (!pixels || pixels->Empty()) return;
    if (cx == 0) cx = FWidth;
    if (cy == 0) cy = FHeight;
    if (look == dblNormal) {
        target.Draw(Rect::FromSize(x, y, cx, cy), cell, *pixels);
        return;
    }
    // Works on a copy, so the look never reaches the sheet or the cached cell.
    const Bitmap32 image = WithLook(pixels->Copy(cell), look);
    const Rect part = Rect::FromSize(0, 0, std::min(cx, FWidth), std::min(cy, FHeight));
    target.Draw(Rect::FromSize(x, y, part.Width(), part.Height()), part, image);
}

void DrawListImage(const TZuImageList* list, Bitmap32& target, int x, int y, int index,
                   bool enabled, bool hot, bool gray) {
    // Checked before the fallback, so a negative index does not even ask for the shared list.
    if (index < 0) return;
    if (!list) list = SharedImageListOrNull(ilt16);
    if (list) list->DrawBetter(target, x, y, index, enabled, hot, gray);
}

int TZuImageList::AddChangeLink(std::function<void()> onChange) {
    FLinks.emplace_back(FNextLink, std::move(onChange));
    // Ids only count upwards, so a removed link's id is not handed out again to another listener.
    return FNextLink++;
}

void TZuImageList::RemoveChangeLink(int id) {
    FLinks.erase(std::remove_if(FLinks.begin(), FLinks.end(),
                                [id](const auto& link) { return link.first == id; }),
                 FLinks.end());
}

void TZuImageList::Changed() {
    // Iterates over a copy, because a callback may add or remove links and that would invalidate
    // iterators into FLinks.
    for (auto links = FLinks; auto& [id, onChange] : links)
        if (onChange) onChange();
}

// ---- TZuImageListRef

TZuImageListRef::TZuImageListRef(platform::Component& owner, std::function<void()> onChange)
    : FOwner(owner), FOnChange(std::move(onChange)) {}

TZuImageListRef::~TZuImageListRef() {
    // Takes the link out of a list that outlives this reference; its callback captures this.
    // FOwner must still exist at this point.
    Set(nullptr);
}

bool TZuImageListRef::Set(TZuImageList* list) {
    if (list == FList) return false;
    if (FList) {
        FList->RemoveChangeLink(FLink);
        FList->RemoveFreeNotification(&FOwner);
    }
    FList = list;
    if (list) {
        // The callback reads FOnChange through this, which the deleted copy operations keep at a
        // fixed address. Set itself does not call FOnChange; the caller reacts to the true result.
        FLink = list->AddChangeLink([this] {
            if (FOnChange) FOnChange();
        });
        list->FreeNotification(&FOwner);
    }
    return true;
}

bool TZuImageListRef::Forget(const platform::Component* removed) {
    // Compares addresses only, so a component in the middle of its destruction can be passed.
    if (!FList || removed != FList) return false;
    FList = nullptr;  // it is going away with its links
    return true;
}

}  // namespace zu

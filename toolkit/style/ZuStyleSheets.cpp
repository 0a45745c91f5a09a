#include "toolkit/style/ZuStyleSheets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/Png.h"
#include "platform/Resampler.h"

namespace zu {

namespace {

// 1 MB: every piece of several windows full of controls at 192 dpi (the program's window and
// menus need a few percent of it), and a bound a long run never passes.
constexpr size_t kPiecePixelBudget = size_t{256} * 1024;
// A piece drawn within this many draws of pieces counts as in use: a paint draws far fewer. When
// the pieces in use fill the budget, a new one is made for its draw and not kept, so that a
// working set above the budget keeps most of its pieces instead of pushing each other out.
constexpr uint64_t kRecentDraws = 1024;

struct TPieceKey {
    std::u16string Sheet;
    int X, Y, W, H, Width, Height;
    bool operator<(const TPieceKey& o) const {
        return std::tie(Sheet, X, Y, W, H, Width, Height) <
               std::tie(o.Sheet, o.X, o.Y, o.W, o.H, o.Width, o.Height);
    }
};

struct TPiece {
    platform::Bitmap32 Image;
    uint64_t LastDraw = 0;  // the count of draws when it was last drawn
};

// The scaled pieces within a budget of pixels. A draw only notes its count on the piece; the
// least recently drawn piece is looked for when one has to go, which is seldom.
struct TPieceCache {
    std::map<TPieceKey, TPiece> Pieces;
    platform::Bitmap32 Passing;  // a piece made for one draw and not kept
    size_t Pixels = 0;
    size_t Budget = kPiecePixelBudget;
    size_t Made = 0;
    uint64_t Draws = 0;

    const platform::Bitmap32* Find(const TPieceKey& key);
    const platform::Bitmap32& Keep(TPieceKey key, platform::Bitmap32 image);
    bool MakeRoom(size_t pixels);
    void Clear();
};

struct TCaches {
    TStyleSheetLoader Loader = nullptr;
    std::map<std::u16string, std::unique_ptr<platform::Bitmap32>, std::less<>> Sheets;
    TPieceCache Pieces;
};

TCaches& Cache() {
    static TCaches caches;
    return caches;
}

platform::Bitmap32 DecodeSheet(const std::u16string& name, const std::vector<uint8_t>& data) {
    try {
        const platform::Bitmap32 png = platform::DecodePng(data);
        // Over transparent white, so that resampling at the edges of a piece pulls in no black.
        platform::Bitmap32 sheet(png.Width(), png.Height(), platform::kTransparentWhite);
        sheet.Draw(0, 0, png, platform::DrawMode::Opaque);
        return sheet;
    } catch (const platform::EPngError& e) {
        throw EZuStyleSheet(u"Style sheet " + name + u": " + e.Message());
    }
}

const platform::Bitmap32* TPieceCache::Find(const TPieceKey& key) {
    ++Draws;
    auto it = Pieces.find(key);
    if (it == Pieces.end()) return nullptr;
    it->second.LastDraw = Draws;
    return &it->second.Image;
}

// Drops least recently used pieces until `pixels` more fit; false (nothing dropped beyond the
// pieces not in use) when pieces in use would have to go.
bool TPieceCache::MakeRoom(size_t pixels) {
    if (pixels > Budget) return false;
    while (Pixels + pixels > Budget) {
        const auto last = std::min_element(
            Pieces.begin(), Pieces.end(),
            [](const auto& a, const auto& b) { return a.second.LastDraw < b.second.LastDraw; });
        if (last->second.LastDraw + kRecentDraws > Draws) return false;
        Pixels -= static_cast<size_t>(last->second.Image.Width()) * last->second.Image.Height();
        Pieces.erase(last);
    }
    return true;
}

const platform::Bitmap32& TPieceCache::Keep(TPieceKey key, platform::Bitmap32 image) {
    ++Made;
    const size_t pixels = static_cast<size_t>(image.Width()) * image.Height();
    if (!MakeRoom(pixels)) {
        Passing = std::move(image);
        return Passing;
    }
    const auto it = Pieces.emplace(std::move(key), TPiece{std::move(image), Draws}).first;
    Pixels += pixels;
    return it->second.Image;
}

void TPieceCache::Clear() {
    Pieces.clear();
    Passing = platform::Bitmap32();
    Pixels = 0;
}

}  // namespace

// The cache is cleared so that sheets of the former loader are not served under the same names. A
// null loader means LoadStyleSheetData.
void SetStyleSheetLoader(TStyleSheetLoader loader) {
    ClearStyleSheetCache();
    Cache().Loader = loader;
}

const platform::Bitmap32& GetStyleImage(const std::u16string& name) {
    TCaches& c = Cache();
    if (auto it = c.Sheets.find(name); it != c.Sheets.end()) return *it->second;
    const std::vector<uint8_t> data = c.Loader ? c.Loader(name) : LoadStyleSheetData(name);
    auto sheet = std::make_unique<platform::Bitmap32>(DecodeSheet(name, data));
    return *c.Sheets.emplace(name, std::move(sheet)).first->second;
}

const platform::Bitmap32& ScaledStylePiece(const std::u16string& sheet, const platform::Rect& src,
                                           int width, int height) {
    TPieceCache& cache = Cache().Pieces;
    TPieceKey key{sheet, src.left, src.top, src.Width(), src.Height(), width, height};
    if (const platform::Bitmap32* kept = cache.Find(key)) return *kept;
    return cache.Keep(std::move(key),
                      platform::ResampleLanczos(GetStyleImage(sheet), src, width, height));
}

void DrawStylePiece(platform::Bitmap32& target, const platform::Rect& dst,
                    const std::u16string& sheet, const platform::Rect& src) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    const platform::Bitmap32& image = GetStyleImage(sheet);
    // Clipping shrinks the source but not dst, so what remains is stretched over the full target.
    const platform::Rect clipped = platform::Intersect(src, image.BoundsRect());
    if (clipped.IsEmpty()) return;
    if (clipped.Width() == dst.Width() && clipped.Height() == dst.Height()) {
        target.Draw(dst, clipped, image, platform::DrawMode::Blend);  // same size: a plain copy
        return;
    }
    target.Draw(dst.left, dst.top, ScaledStylePiece(sheet, clipped, dst.Width(), dst.Height()),
                platform::DrawMode::Blend);
}

void ClearStyleSheetCache() {
    TCaches& c = Cache();
    c.Sheets.clear();
    c.Pieces.Clear();
}

TStyleSheetCacheStats StyleSheetCacheStats() {
    const TCaches& c = Cache();
    return {c.Sheets.size(), c.Pieces.Pieces.size(), c.Pieces.Pixels, c.Pieces.Made};
}

size_t SetStylePieceBudget(size_t pixels) {
    TPieceCache& cache = Cache().Pieces;
    const size_t was = cache.Budget;
    cache.Budget = pixels;
    cache.Clear();
    return was;
}

}  // namespace zu

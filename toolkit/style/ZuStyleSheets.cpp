#include "toolkit/style/ZuStyleSheets.h"

#include <map>
#include <memory>
#include <tuple>

#include "platform/Png.h"
#include "platform/Resampler.h"

namespace zu {

namespace {

// Enough for every piece of a window full of controls at 192 dpi; when it fills up the pieces
// are dropped and made again as they are needed.
constexpr size_t kPiecePixelBudget = size_t{4} * 1024 * 1024;

struct TPieceKey {
    std::u16string Sheet;
    int X, Y, W, H, Width, Height;
    bool operator<(const TPieceKey& o) const {
        return std::tie(Sheet, X, Y, W, H, Width, Height) <
               std::tie(o.Sheet, o.X, o.Y, o.W, o.H, o.Width, o.Height);
    }
};

struct TCaches {
    TStyleSheetLoader Loader = nullptr;
    std::map<std::u16string, std::unique_ptr<platform::Bitmap32>, std::less<>> Sheets;
    std::map<TPieceKey, platform::Bitmap32> Pieces;
    size_t PiecePixels = 0;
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

}  // namespace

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
    TCaches& c = Cache();
    TPieceKey key{sheet, src.left, src.top, src.Width(), src.Height(), width, height};
    if (auto it = c.Pieces.find(key); it != c.Pieces.end()) return it->second;
    platform::Bitmap32 piece = platform::ResampleLanczos(GetStyleImage(sheet), src, width, height);
    const size_t pixels = static_cast<size_t>(piece.Width()) * piece.Height();
    if (c.PiecePixels + pixels > kPiecePixelBudget) {
        c.Pieces.clear();
        c.PiecePixels = 0;
    }
    c.PiecePixels += pixels;
    return c.Pieces.emplace(std::move(key), std::move(piece)).first->second;
}

void DrawStylePiece(platform::Bitmap32& target, const platform::Rect& dst,
                    const std::u16string& sheet, const platform::Rect& src) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    const platform::Bitmap32& image = GetStyleImage(sheet);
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
    c.Pieces.clear();
    c.PiecePixels = 0;
}

TStyleSheetCacheStats StyleSheetCacheStats() {
    const TCaches& c = Cache();
    return {c.Sheets.size(), c.Pieces.size(), c.PiecePixels};
}

}  // namespace zu

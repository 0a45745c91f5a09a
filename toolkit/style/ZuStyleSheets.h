#pragma once
// The style sprite sheets: PNG images kept as resources of the program (RCDATA "ZUSTYLE_*"),
// decoded on first use and kept for the life of the process, and the pieces cut from them and
// scaled with the Lanczos kernel, kept per size so that repaints only copy.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Exceptions.h"
#include "platform/Geometry.h"

namespace zu {

inline constexpr char16_t ZUSTYLE_BUTTON[] = u"ZUSTYLE_BUTTON";
inline constexpr char16_t ZUSTYLE_BUTTON_FLAT[] = u"ZUSTYLE_BUTTON_FLAT";
inline constexpr char16_t ZUSTYLE_BUTTON_APPMODULELIST[] = u"ZUSTYLE_BUTTON_APPMODULELIST";
inline constexpr char16_t ZUSTYLE_BUTTON_APPISMENU[] = u"ZUSTYLE_BUTTON_APPISMENU";
inline constexpr char16_t ZUSTYLE_RADIOCHECK_SMALL[] = u"ZUSTYLE_RADIOCHECK_SMALL";
inline constexpr char16_t ZUSTYLE_TABS[] = u"ZUSTYLE_TABS";
inline constexpr char16_t ZUSTYLE_TABS_WINDOWS[] = u"ZUSTYLE_TABS_WINDOWS";
inline constexpr char16_t ZUSTYLE_SCROLLBAR[] = u"ZUSTYLE_SCROLLBAR";

// A sheet that cannot be had (no such resource, or its data is not a PNG image).
class EZuStyleSheet : public platform::Exception {
public:
    using Exception::Exception;
};

// The PNG data of a sheet: the program's RCDATA resource on Windows, the file <name>.png of the
// project's sheet folder elsewhere. EZuStyleSheet when there is none.
std::vector<uint8_t> LoadStyleSheetData(const std::u16string& name);

// Where sheets come from (tests and the fuzzer put their own data in); nullptr restores
// LoadStyleSheetData. Clears the caches.
using TStyleSheetLoader = std::vector<uint8_t> (*)(const std::u16string& name);
void SetStyleSheetLoader(TStyleSheetLoader loader);

// The decoded sheet (straight alpha over transparent white), loaded on first use. EZuStyleSheet
// (nothing cached) when it cannot be loaded.
const platform::Bitmap32& GetStyleImage(const std::u16string& name);

// The part `src` of a sheet scaled to width x height with the Lanczos kernel (only pixels inside
// `src` are sampled). Kept per sheet, source and size within a budget of pixels, the least
// recently drawn going first; when the pieces in use fill the budget a new piece is made for the
// draw and not kept. The reference holds until the next call.
const platform::Bitmap32& ScaledStylePiece(const std::u16string& sheet, const platform::Rect& src,
                                           int width, int height);

// Draws the part `src` of a sheet blended into `dst` of the target; a piece whose source or
// destination is empty is skipped.
void DrawStylePiece(platform::Bitmap32& target, const platform::Rect& dst,
                    const std::u16string& sheet, const platform::Rect& src);

// Forgets every decoded sheet and scaled piece.
void ClearStyleSheetCache();

// What the caches hold (for tests and measurements).
struct TStyleSheetCacheStats {
    size_t Sheets = 0;
    size_t Pieces = 0;
    size_t PiecePixels = 0;
    size_t PiecesMade = 0;  // pieces scaled since the program started
};
TStyleSheetCacheStats StyleSheetCacheStats();

// Sets the pieces' budget in pixels (tests and measurements) and empties the pieces; returns the
// budget it replaces.
size_t SetStylePieceBudget(size_t pixels);

}  // namespace zu

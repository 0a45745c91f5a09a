#pragma once
// The toolkit's three shared image lists (16, 24 and 64 design pixels). Controls with an image
// index and no list of their own draw from them. They are filled once at start-up from the
// sprite sheet files of the resource folder: the file "i" + size in pixels (no extension). A
// missing size is made from the next larger standard size by Lanczos scaling (a band of rows at
// a time) and written back, so that the scaling runs once per size and machine. A list keeps each
// cell of its sheet that is not blank compressed on its own and decodes a cell when it is first
// drawn, so it holds what the sheet holds and the program draws, not the whole sheet decoded (the
// 128-pixel sheet alone would be 40 MB).
//
// A file counts as a sprite sheet of cell size n only when it is a readable PNG image holding at
// least one whole n x n cell and not larger than MaxSpriteSheetPixels. Its images are its whole
// cells, row by row; what is left of a width or height that is no multiple of n (a partial last
// column or row) is no image. Anything else (garbage, a truncated file, a 1 x 1 picture) counts
// as missing, and a failure while loading (an allocation included) leaves the list empty: odd
// files in the resource folder never stop a start.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuUDef.h"

namespace zu {

// Supplies sprite sheet data for the standard size S: it receives the current data (perhaps
// empty) and may fill `copy` with other data, which then replaces it.
using TSpriteProvider = std::function<void(int standardSize, const std::vector<uint8_t>& data,
                                           std::vector<uint8_t>& copy)>;

// The largest sprite sheet taken, in pixels (a sheet of 128-pixel cells, 32 x 32 of them).
inline constexpr int64_t MaxSpriteSheetPixels = int64_t{4096} * 4096;
// Whether a picture of width x height pixels can be a sprite sheet of cells of `cell` pixels
// (partial cells at its right and bottom edges left out).
bool IsSpriteSheetSize(int64_t width, int64_t height, int cell);

// The PNG image `png`, a sheet of cells of `from` pixels, scaled to cells of `to` pixels cell
// for cell (its whole cells only, at their places), as a PNG image. It is decoded, scaled and
// encoded a band of `bandRows` output rows at a time (0: as many as fit a fixed number of
// pixels), holding a band, not the sheet; the pixels are those of the whole sheet scaled at
// once. Interlaced images are decoded whole first. EPngError as the decoder raises it,
// std::invalid_argument when either size holds no whole cell or the result would be too large a
// sheet (IsSpriteSheetSize).
std::vector<uint8_t> ScaleSpriteSheet(const std::vector<uint8_t>& png, int from, int to,
                                      int bandRows = 0);

// The shared list of the type; with clear it is emptied first and returned even when empty,
// without clear an empty list gives nullptr (so that an empty list behaves like none).
TZuImageList* SharedImageList(TCoreImageListType type, bool clear);
// The shared list of a size (nullptr while it is empty), for the controls that draw from it.
TZuImageList* SharedImageListOrNull(TCoreImageListType type);

// Creates the three lists at their sizes for the core's DPI and fills them from the resource
// folder. Runs once until FreeSharedImageLists; later calls do nothing.
void CreateSharedImageLists();
// Frees the three lists (at the end of the program, after every control).
void FreeSharedImageLists();
// Fills the three lists from `folder` (with its trailing separator).
void LoadSharedImageLists(const std::u16string& folder, const std::u16string& prefix,
                          const std::u16string& suffix, const TSpriteProvider& provider);
// Fills one list for cells of `size` pixels (nothing for a size below 1).
void LoadSharedImageList(TCoreImageListType type, int size, const std::u16string& folder,
                         const std::u16string& prefix, const std::u16string& suffix,
                         const TSpriteProvider& provider);

}  // namespace zu

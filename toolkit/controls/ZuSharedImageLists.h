#pragma once
// The toolkit's three shared image lists (16, 24 and 64 design pixels). Controls with an image
// index and no list of their own draw from them. They are filled once at start-up from the
// sprite sheet files of the resource folder: the file "i" + size in pixels (no extension). A
// missing size is made from the next larger standard size by Lanczos scaling and written back,
// so that the scaling runs once per size and machine.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls/ZuImageList.h"
#include "toolkit/core/ZuUDef.h"

namespace zu {

// Supplies sprite sheet data for the standard size S: it receives the current data (perhaps
// empty) and may fill `copy` with other data, which then replaces it.
using TSpriteProvider = std::function<void(int standardSize, const std::vector<uint8_t>& data,
                                           std::vector<uint8_t>& copy)>;

// The shared list of the type; with clear it is emptied first and returned even when empty,
// without clear an empty list gives nullptr (so that an empty list behaves like none).
TZuImageList* SharedImageList(TCoreImageListType type, bool clear);

// Creates the three lists at their sizes for the core's DPI and fills them from the resource
// folder. Runs once; later calls do nothing.
void CreateSharedImageLists();
// Fills the three lists from `folder` (with its trailing separator).
void LoadSharedImageLists(const std::u16string& folder, const std::u16string& prefix,
                          const std::u16string& suffix, const TSpriteProvider& provider);
void LoadSharedImageList(TCoreImageListType type, int size, const std::u16string& folder,
                         const std::u16string& prefix, const std::u16string& suffix,
                         const TSpriteProvider& provider);

}  // namespace zu

/*
 * Fills three process-wide image lists from PNG sprite sheets on disk and hands them out by type.
 * CreateSharedImageLists sizes the lists for the core's DPI and loads them once; each load clears
 * its list, takes a sheet of the exact size if there is one, and otherwise scales the sheet of the
 * standard size and writes the result back for the next start. Missing or unreadable sheets come
 * through as empty data, which leaves the list empty, and SharedImageList then returns nullptr for
 * it.
 */
#include "toolkit/controls/ZuSharedImageLists.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/Paths.h"
#include "platform/Png.h"
#include "platform/Resampler.h"
#include "platform/Text.h"
#include "toolkit/core/ZuCore.h"
#include "toolkit/core/ZuWinControl.h"

namespace zu {

namespace fs = std::filesystem;

namespace {

// The lists are indexed directly by TCoreImageListType, so the values used must stay within 0 to
// 2.
struct SharedLists {
    std::unique_ptr<TZuImageList> lists[3];
    bool created = false;
    SharedLists() {
        for (auto& list : lists) list = std::make_unique<TZuImageList>();
        // Controls find the lists through the base control unit, which cannot see this one.
        SetSharedImageListLookup(
            [](TCoreImageListType type) { return SharedImageList(type, false); });
    }
};

SharedLists& Shared() {
    static SharedLists shared;
    return shared;
}

fs::path PathOf(const std::u16string& path) {
    return fs::path(path);
}

std::u16string SpriteFile(const std::u16string& folder, const std::u16string& prefix, int size,
                          const std::u16string& suffix) {
    return folder + prefix + platform::AsciiToUtf16(std::to_string(size)) + suffix;
}

// The bytes of a sprite file, or nothing when it is missing or not a readable PNG image.
std::vector<uint8_t> ReadSpriteFile(const std::u16string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(PathOf(path), ec)) return {};
    std::ifstream in(PathOf(path), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return {};
    try {
        // Decoded only to check it: the result is dropped, and data that fails here counts as a
        // missing file.
        platform::DecodePng(bytes);
    } catch (const platform::Exception&) {
        return {};
    }
    return bytes;
}

void WriteFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

bool FolderExists(const std::u16string& folder) {
    return !folder.empty() && platform::DirectoryExists(folder);
}

}  // namespace

TZuImageList* SharedImageList(TCoreImageListType type, bool clear) {
    TZuImageList* list = Shared().lists[type].get();
    if (clear) {
        list->Clear();
        return list;
    }
    return list->Count() > 0 ? list : nullptr;
}

void CreateSharedImageLists() {
    SharedLists& shared = Shared();
    if (shared.created) return;
    // Set whatever the load finds, so a start without sprite files is not tried again on later
    // calls.
    shared.created = true;
    TZuCore& core = GetCore();
    for (TCoreImageListType type : {ilt16, ilt24, ilt64}) {
        const int size = core.GetDPIpxForImageListType(type);
        shared.lists[type]->SetSize(size, size);
    }
    LoadSharedImageLists(ToolkitResourceFolder(), u"i", u"", nullptr);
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
    // Emptied first, so a load that finds no sheet does not leave the old images in place.
    TZuImageList* list = SharedImageList(type, true);
    auto [S, P] = FindStandardSize(size);
    std::vector<uint8_t> data = ReadSpriteFile(SpriteFile(folder, prefix, S, suffix));

    if (provider) {
        // The copy starts out equal to the data, so a provider that leaves it alone, or empties
        // it, changes nothing.
        std::vector<uint8_t> copy = data;
        provider(S, data, copy);
        if (!copy.empty() && copy != data) {
            data = std::move(copy);
            if (FolderExists(folder)) {
                // Sheets of the sizes above P up to S may have been scaled from the replaced one
                // and would be picked up as exact files below. With P = 16 and S = 24, the files
                // for 17 to 24 go.
                for (int n = P + 1; n <= S; ++n) {
                    std::error_code ec;
                    fs::remove(PathOf(SpriteFile(folder, prefix, n, suffix)), ec);
                }
                WriteFile(SpriteFile(folder, prefix, S, suffix), data);
            }
        }
    }

    // A file of the exact size takes precedence; setting S to size then skips the scaling.
    if (std::vector<uint8_t> exact = ReadSpriteFile(SpriteFile(folder, prefix, size, suffix));
        !exact.empty()) {
        data = std::move(exact);
        S = size;
    }

    if (size != S && !data.empty()) {
        const platform::Bitmap32 sheet = platform::DecodePng(data);
        // The whole sheet is scaled by size / S, multiplying before the integer division: a 320 x
        // 32 sheet with S = 32 and size = 20 becomes 200 x 20.
        const platform::Bitmap32 scaled =
            platform::ResampleLanczos(sheet, sheet.Width() * size / S, sheet.Height() * size / S);
        data = platform::EncodePng(scaled);
        if (FolderExists(folder)) WriteFile(SpriteFile(folder, prefix, size, suffix), data);
    }

    list->SetSize(size, size);
    if (!data.empty()) list->LoadFromBitmap(platform::DecodePng(data));
}

}  // namespace zu

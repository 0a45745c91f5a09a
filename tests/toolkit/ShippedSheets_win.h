#pragma once
// The shared image lists filled from a copy of the project's shipped sprite sheets at the core's
// DPI: a copy, because loading writes scaled sheets beside the files it reads (at 168 dpi, for
// one), and the source folder must stay as it is. The copy lives in a folder of its own per test
// process and goes at its end.

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/platform/TempFolder.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuSharedImageLists.h"

#ifndef VUZEDO_ASSETS_DIR
#error "VUZEDO_ASSETS_DIR must name the project's assets folder"
#endif

namespace golden {

class ShippedSheets {
public:
    // Loads the three lists for the core's DPI (again only when the DPI changed or somebody
    // emptied them).
    static void LoadAtCoreDpi() {
        static ShippedSheets sheets;
        const int dpi = zu::GetCore().DPIActual();
        if (dpi == sheets.loadedDpi_ && zu::SharedImageList(zu::ilt16, false)) return;
        zu::LoadSharedImageLists((sheets.dir_ / "").u16string(), u"i", u"", nullptr);
        sheets.loadedDpi_ = dpi;
    }

private:
    ShippedSheets() {
        // The build gives a Unix path, which Wine shows as drive Z:.
        std::string source = VUZEDO_ASSETS_DIR "/resources";
        std::replace(source.begin(), source.end(), '/', '\\');
        for (int size : zu::StandardSpriteSizes) {
            const std::string name = "i" + std::to_string(size);
            std::filesystem::copy_file(std::filesystem::path("Z:" + source) / name, dir_ / name);
        }
    }

    ScopedTempFolder folder_{"vuzedo-shipped-sheets"};
    const std::filesystem::path& dir_ = folder_.Dir();
    int loadedDpi_ = 0;
};

}  // namespace golden

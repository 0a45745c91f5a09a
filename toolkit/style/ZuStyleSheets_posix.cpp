#include <fstream>
#include <iterator>

#include "platform/Text.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

// Outside Windows the sheets are read from the project's folder of them (the build sets it).
std::vector<uint8_t> LoadStyleSheetData(const std::u16string& name) {
    std::ifstream file(
        std::string(VUZEDO_STYLE_SHEET_DIR) + "/" + platform::Utf16ToUtf8(name) + ".png",
        std::ios::binary);
    if (!file) throw EZuStyleSheet(u"Resource " + name + u" not found");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace zu

/*
 * Fetches a sheet's bytes from the program's resources and turns an empty result into an
 * EZuStyleSheet exception.
 */
#include "platform/Resource.h"
#include "toolkit/style/ZuStyleSheets.h"

namespace zu {

std::vector<uint8_t> LoadStyleSheetData(const std::u16string& name) {
    std::vector<uint8_t> data = platform::ResourceData(name);
    if (data.empty()) throw EZuStyleSheet(u"Resource " + name + u" not found");
    return data;
}

}  // namespace zu

/*
 * Works out the program's directory and completes paths, on the text alone.
 */
#include "platform/Paths.h"

namespace platform {

std::u16string ExeDirectory() {
    const std::u16string path = ExePath();
    const auto slash = path.find_last_of(u"\\/");
    // Keeps the separator: "/opt/x/app" gives "/opt/x/".
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string IncludeTrailingPathDelimiter(const std::u16string& path) {
    if (!path.empty() && (path.back() == PathDelimiter() || path.back() == u'/')) return path;
    return path + PathDelimiter();
}

}  // namespace platform

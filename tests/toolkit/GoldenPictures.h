#pragma once
// The golden pictures' folder and their comparison, without a test framework: the tests' checks
// (Golden.h) and the paint benchmark's pixel check share them.

#include <string>

#include "platform/Bitmap32.h"
#include "platform/Text.h"

#ifndef VUZEDO_GOLDEN_DIR
#error "VUZEDO_GOLDEN_DIR must name the folder of the reference images"
#endif

namespace golden {

inline std::u16string PathOf(const std::string& name) {
    std::string dir = VUZEDO_GOLDEN_DIR;
#ifdef _WIN32
    // The build gives a Unix path; Wine maps "/" to drive Z:.
    for (char& c : dir)
        if (c == '/') c = '\\';
    dir = "Z:" + dir + "\\";
#else
    dir += "/";
#endif
    return platform::Utf8ToUtf16(dir + name);
}

// Pixels that differ by more than `tolerance` in some channel.
inline int CountDifferences(const platform::Bitmap32& a, const platform::Bitmap32& b,
                            int tolerance) {
    int differences = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const platform::Color32 p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const int d =
                    static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (d > tolerance || d < -tolerance) {
                    ++differences;
                    break;
                }
            }
        }
    return differences;
}

}  // namespace golden

#pragma once
// A digest of a bitmap's pixels (FNV-1a over the pixels, row by row), to hold scaled results to
// recorded ones in tests and benchmarks.

#include <cstdint>

#include "platform/Bitmap32.h"

inline uint64_t PixelDigest(const platform::Bitmap32& b) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            h ^= b.Pixel(x, y);
            h *= 1099511628211ull;
        }
    return h;
}

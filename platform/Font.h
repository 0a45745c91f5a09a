#pragma once
// A font as the program asks for it, and the metrics the system measures for it. Portable.

#include <cstdint>
#include <string>

#include "platform/Color.h"

namespace platform {

enum FontStyle : uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using FontStyles = uint32_t;  // a set of FontStyle bits

// Orientation 0, default character set, pitch and quality.
struct FontSpec {
    std::u16string Name = u"Tahoma";
    int Height = -11;  // negative: character height in pixels; positive: cell height
    Color FontColor = clWindowText;
    FontStyles Style = 0;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextMetrics {
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int Weight = 0;
    int Overhang = 0;
    bool operator==(const TextMetrics&) const = default;
};

}  // namespace platform

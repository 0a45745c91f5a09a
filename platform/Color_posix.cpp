// Colours outside Windows: system colours take the values of a default Windows colour scheme, so
// that portable code (light and shadow colours, recolouring) gives the same answers in tests.

#include <array>

#include "platform/Color.h"

namespace platform {

Color ColorToRGB(Color color) {
    static constexpr std::array<Color, 31> kSystem = {
        0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0xFFFFFF, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
    if ((color & 0xFF000000) == clSystemColor) {
        const Color index = color & 0xFF;
        return index < kSystem.size() ? kSystem[index] : 0;
    }
    if (color == clNone || color == clDefault) return clBlack;
    return color & 0xFFFFFF;
}

}  // namespace platform

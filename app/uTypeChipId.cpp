/*
 * Turns text into key events for a sink. TypeChipId picks the key and shift state of each
 * character, and SendKey wraps that key in its modifiers, so each stroke is complete before the
 * next begins and no modifier stays down between characters.
 */
#include "app/uTypeChipId.h"

namespace app {

bool IsNumPadChar(char16_t AChar) {
    return (AChar >= u'0' && AChar <= u'9') || AChar == u'-' || AChar == u'+';
}

uint16_t NumPadKeyOf(char16_t AChar) {
    // The keypad digits have consecutive codes: '7' gives 0x60 + 7 = 0x67.
    if (AChar >= u'0' && AChar <= u'9')
        return static_cast<uint16_t>(VK_NUMPAD0_KEY + (AChar - u'0'));
    if (AChar == u'-') return VK_SUBTRACT_KEY;
    if (AChar == u'+') return VK_ADD_KEY;
    return VK_SPACE_KEY;
}

void SendKey(uint16_t AKey, uint32_t AShift, bool AExtended, TKeySink& ASink) {
    auto event = [&ASink](uint16_t key, uint32_t flags) {
        ASink.KeyEvent(static_cast<uint8_t>(key & 0xFF), ASink.ScanCodeOf(key), flags);
    };
    for (const auto& [member, key] : ModifierKeys)
        if (AShift & member) event(key, 0);
    const uint32_t extended = AExtended ? KEYEVENTF_EXTENDEDKEY_FLAG : 0;
    event(AKey, extended);
    event(AKey, KEYEVENTF_KEYUP_FLAG | extended);
    // Ctrl and Shift together go down as Ctrl, Shift and come up as Shift, Ctrl.
    for (auto it = ModifierKeys.rbegin(); it != ModifierKeys.rend(); ++it)
        if (AShift & it->first) event(it->second, KEYEVENTF_KEYUP_FLAG);
}

void TypeChipId(const std::u16string& AText, bool AEnter, TKeySink& ASink) {
    if (AText.empty()) return;
    for (char16_t c : AText) {
        // Letter keys have the codes of the capitals; an unconverted 'a' (0x61) would press keypad
        // 1.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
        if (IsNumPadChar(c))
            SendKey(NumPadKeyOf(c), 0, false, ASink);
        else
            SendKey(static_cast<uint16_t>(c), platform::ssShift, false, ASink);
    }
    if (AEnter) SendKey(VK_RETURN_KEY, 0, false, ASink);
}

}  // namespace app

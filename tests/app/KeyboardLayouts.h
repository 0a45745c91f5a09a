#pragma once
// What VkKeyScanExW answers on some keyboard layouts for the characters typing meets: the letters,
// the digits of the number row, and a character that needs AltGr. Shift bits are
// platform::ShiftState ones.

#include <map>
#include <optional>
#include <string>

#include "app/uTypeChipId.h"

namespace keyboards {

struct TLayout {
    const char* Name;
    std::map<char16_t, app::TKeyStroke> Keys;
    // As the keyboard answers: nothing where the layout has no key.
    std::optional<app::TKeyStroke> KeyOf(char16_t c) const {
        const auto it = Keys.find(c);
        if (it == Keys.end()) return std::nullopt;
        return it->second;
    }
};

inline constexpr uint32_t kShift = platform::ssShift;
inline constexpr uint32_t kAltGr = platform::ssCtrl | platform::ssAlt;

// A Latin layout: the letter keys are the letters' virtual keys; atKey types '@' with AltGr (0:
// Shift and 2 does).
inline TLayout Latin(const char* name, bool digitsShifted, char16_t atKey) {
    TLayout layout{name, {}};
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        layout.Keys[c] = {c, kShift};
        layout.Keys[static_cast<char16_t>(c + 32)] = {c, 0};
    }
    for (char16_t c = u'0'; c <= u'9'; ++c) layout.Keys[c] = {c, digitsShifted ? kShift : 0};
    layout.Keys[u'@'] = atKey ? app::TKeyStroke{atKey, kAltGr} : app::TKeyStroke{u'2', kShift};
    return layout;
}

// A layout of another script: its letters on the letter keys A, B, C..., no key for Latin ones.
inline TLayout OtherScript(const char* name, const std::u16string& upper,
                           const std::u16string& lower) {
    TLayout layout{name, {}};
    for (size_t i = 0; i < upper.size(); ++i) {
        const auto key = static_cast<uint16_t>(u'A' + i);
        layout.Keys[upper[i]] = {key, kShift};
        layout.Keys[lower[i]] = {key, 0};
    }
    for (char16_t c = u'0'; c <= u'9'; ++c) layout.Keys[c] = {c, 0};
    layout.Keys[u'@'] = {u'2', kShift};
    return layout;
}

inline const TLayout& Us() {
    static const TLayout l = Latin("US", false, 0);
    return l;
}
inline const TLayout& Czech() {
    static const TLayout l = Latin("Czech", true, u'V');
    return l;
}
inline const TLayout& French() {
    static const TLayout l = Latin("French", true, u'0');
    return l;
}
inline const TLayout& German() {
    static const TLayout l = Latin("German", false, u'Q');
    return l;
}
// The letters on the keys A to F.
inline const TLayout& Russian() {
    static const TLayout l = OtherScript("Russian", u"ФИСВУА", u"фисвуа");
    return l;
}
inline const TLayout& Ukrainian() {
    static const TLayout l = OtherScript("Ukrainian", u"ФИСВУА", u"фисвуа");
    return l;
}
inline const TLayout& Greek() {
    static const TLayout l = OtherScript("Greek", u"ΑΒΨΔΕΦ", u"αβψδεφ");
    return l;
}

}  // namespace keyboards

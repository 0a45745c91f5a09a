#include "app/uTypeChipId.h"

namespace app {

namespace {

void Event(TKeySink& ASink, uint16_t AKey, uint32_t AFlags) {
    ASink.KeyEvent(static_cast<uint8_t>(AKey & 0xFF), ASink.ScanCodeOf(AKey), AFlags);
}

// A stroke queued without sending, so that a whole number goes in one piece.
void QueueKey(uint16_t AKey, uint32_t AShift, bool AExtended, TKeySink& ASink) {
    for (const auto& [member, key] : ModifierKeys)
        if (AShift & member) Event(ASink, key, 0);
    const uint32_t extended = AExtended ? KEYEVENTF_EXTENDEDKEY_FLAG : 0;
    Event(ASink, AKey, extended);
    Event(ASink, AKey, KEYEVENTF_KEYUP_FLAG | extended);
    for (auto it = ModifierKeys.rbegin(); it != ModifierKeys.rend(); ++it)
        if (AShift & it->first) Event(ASink, it->second, KEYEVENTF_KEYUP_FLAG);
}

void QueueChar(char16_t AChar, TKeySink& ASink) {
    ASink.CharEvent(AChar, 0);
    ASink.CharEvent(AChar, KEYEVENTF_KEYUP_FLAG);
}

char16_t Upper(char16_t AChar) {
    return (AChar >= u'a' && AChar <= u'z') ? static_cast<char16_t>(AChar - (u'a' - u'A')) : AChar;
}

// The letter key under Caps Lock: the key must type the lower-case letter plainly and the upper
// case one with Shift, which Caps Lock then inverts. What Caps Lock does to any other key depends
// on the layout, so those characters go as themselves.
std::optional<TKeyStroke> UnderCapsLock(char16_t AChar, const TKeyStroke& AStroke,
                                        TKeyboard& AKeyboard) {
    if (AChar < u'A' || AChar > u'Z' || AStroke.Shift != platform::ssShift) return std::nullopt;
    const auto lower = AKeyboard.KeyOf(static_cast<char16_t>(AChar + (u'a' - u'A')));
    if (lower != TKeyStroke{AStroke.Key, 0}) return std::nullopt;
    return TKeyStroke{AStroke.Key, 0};
}

class TPlainKeyboard final : public TKeyboard {
public:
    std::optional<TKeyStroke> KeyOf(char16_t AChar) override {
        return TKeyStroke{static_cast<uint16_t>(AChar), platform::ssShift};
    }
    bool Toggled(uint16_t) override { return false; }
    bool IsDown(uint16_t) override { return false; }
    void Pause(uint32_t) override {}
};

std::vector<THeldModifier> Held(TKeyboard& AKeyboard) {
    std::vector<THeldModifier> held;
    for (const THeldModifier& m : HeldModifiers)
        if (AKeyboard.IsDown(m.Key)) held.push_back(m);
    return held;
}

bool AnyOpensMenu(const std::vector<THeldModifier>& AHeld) {
    for (const THeldModifier& m : AHeld)
        if (m.OpensMenu) return true;
    return false;
}

// A held modifier would make the digits shortcuts or other characters. Typing waits for it to be
// let go of, and after the bound releases it itself; it never presses one again, so no key can be
// left down that the user does not hold. A stroke of an unassigned key keeps the release of Alt or
// a Windows key from opening a menu that would take the number. False when typing may no longer
// go ahead after the wait.
bool LetGoOfModifiers(TKeySink& ASink, TKeyboard& AKeyboard, const TMayStillType& AMayStillType) {
    auto held = Held(AKeyboard);
    if (held.empty()) return true;
    if (AnyOpensMenu(held)) {
        QueueKey(VK_MASK_KEY, 0, false, ASink);
        ASink.Flush();
    }
    for (uint32_t waited = 0; !held.empty() && waited < HeldModifierWaitMs;
         waited += HeldModifierPollMs) {
        AKeyboard.Pause(HeldModifierPollMs);
        held = Held(AKeyboard);
    }
    if (AMayStillType && !AMayStillType()) return false;
    if (AnyOpensMenu(held)) QueueKey(VK_MASK_KEY, 0, false, ASink);
    for (const THeldModifier& m : held)
        Event(ASink, m.Key, KEYEVENTF_KEYUP_FLAG | (m.Extended ? KEYEVENTF_EXTENDEDKEY_FLAG : 0));
    return true;
}

}  // namespace

TKeyboard& PlainKeyboard() {
    static TPlainKeyboard keyboard;
    return keyboard;
}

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
    QueueKey(AKey, AShift, AExtended, ASink);
    ASink.Flush();
}

std::optional<TKeyStroke> KeyStrokeFor(char16_t AChar, TKeyboard& AKeyboard) {
    AChar = Upper(AChar);
    // The keypad types digits whatever the layout and Num Lock.
    if (IsNumPadChar(AChar)) return TKeyStroke{NumPadKeyOf(AChar), 0};
    const auto stroke = AKeyboard.KeyOf(AChar);
    // Ctrl and Alt (AltGr) could make a shortcut of the key in some programs.
    if (!stroke || (stroke->Shift & ~uint32_t{platform::ssShift})) return std::nullopt;
    if (AKeyboard.Toggled(VK_CAPITAL_KEY)) return UnderCapsLock(AChar, *stroke, AKeyboard);
    return stroke;
}

void TypeChipId(const std::u16string& AText, bool AEnter, TKeySink& ASink, TKeyboard& AKeyboard,
                const TMayStillType& AMayStillType) {
    if (AText.empty() || !LetGoOfModifiers(ASink, AKeyboard, AMayStillType)) return;
    for (char16_t c : AText) {
        if (const auto stroke = KeyStrokeFor(c, AKeyboard))
            QueueKey(stroke->Key, stroke->Shift, false, ASink);
        else
            QueueChar(Upper(c), ASink);
    }
    if (AEnter) QueueKey(VK_RETURN_KEY, 0, false, ASink);
    ASink.Flush();
}

void TypeChipId(const std::u16string& AText, bool AEnter, const TMayStillType& AMayStillType) {
    TypeChipId(AText, AEnter, SystemKeySink(), SystemKeyboard(), AMayStillType);
}

}  // namespace app

#pragma once
// Typing a chip identifier into the foreground application: every character becomes a complete
// synthesised key stroke. Digits and the signs go through the numeric keypad, whose keys type the
// same on every keyboard layout; letters are typed as Shift plus the letter key.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace app {

enum class TShiftStateMember : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateMember m) : FBits(static_cast<uint8_t>(m)) {}
    constexpr bool Contains(TShiftStateMember m) const {
        return (FBits & static_cast<uint8_t>(m)) != 0;
    }
    constexpr TShiftState operator|(TShiftState other) const {
        return TShiftState(static_cast<uint8_t>(FBits | other.FBits));
    }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    constexpr explicit TShiftState(uint8_t bits) : FBits(bits) {}
    uint8_t FBits = 0;
};

// Virtual keys and key event flags used here (the platform's values).
inline constexpr uint16_t VK_RETURN_KEY = 0x0D;
inline constexpr uint16_t VK_SHIFT_KEY = 0x10;
inline constexpr uint16_t VK_CONTROL_KEY = 0x11;
inline constexpr uint16_t VK_MENU_KEY = 0x12;
inline constexpr uint16_t VK_SPACE_KEY = 0x20;
inline constexpr uint16_t VK_NUMPAD0_KEY = 0x60;
inline constexpr uint16_t VK_ADD_KEY = 0x6B;
inline constexpr uint16_t VK_SUBTRACT_KEY = 0x6D;
inline constexpr uint32_t KEYEVENTF_EXTENDEDKEY_FLAG = 0x0001;
inline constexpr uint32_t KEYEVENTF_KEYUP_FLAG = 0x0002;

// Modifiers with the keys that produce them, in the order they are pressed (released in reverse).
inline constexpr std::array<std::pair<TShiftStateMember, uint16_t>, 3> ModifierKeys{{
    {TShiftStateMember::ssCtrl, VK_CONTROL_KEY},
    {TShiftStateMember::ssShift, VK_SHIFT_KEY},
    {TShiftStateMember::ssAlt, VK_MENU_KEY},
}};

// Where key events go: the platform's input stream (SystemKeySink), or a recorder in tests.
class TKeySink {
public:
    virtual ~TKeySink() = default;
    // The scan code the platform gives the virtual key.
    virtual uint8_t ScanCodeOf(uint16_t AKey) = 0;
    // One key event: the virtual key's low 8 bits, its scan code and the event flags.
    virtual void KeyEvent(uint8_t AVirtualKey, uint8_t AScanCode, uint32_t AFlags) = 0;
};

// keybd_event on Windows; elsewhere there is no input stream and the events are dropped.
TKeySink& SystemKeySink();

// One of "0123456789-+": typed on the numeric keypad.
bool IsNumPadChar(char16_t AChar);
// The keypad key of such a character; any other character gives the space key.
uint16_t NumPadKeyOf(char16_t AChar);

// One complete key stroke: modifiers down, the key down and up, modifiers up.
void SendKey(uint16_t AKey, TShiftState AShift, bool AExtended, TKeySink& ASink = SystemKeySink());

// Types AText (letters a to z as upper-case ones) and then ENTER when asked; an empty text sends
// nothing at all. All events are queued at once, without pauses.
void TypeChipId(const std::u16string& AText, bool AEnter, TKeySink& ASink = SystemKeySink());

}  // namespace app

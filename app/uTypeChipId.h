#pragma once
// Typing a chip identifier into the foreground application: every character becomes a complete
// synthesised key stroke. Digits and the signs go through the numeric keypad, whose keys type the
// same on every keyboard layout; letters are typed as Shift plus the letter key.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Messages.h"  // ShiftState

namespace app {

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
inline constexpr std::array<std::pair<platform::ShiftState, uint16_t>, 3> ModifierKeys{{
    {platform::ssCtrl, VK_CONTROL_KEY},
    {platform::ssShift, VK_SHIFT_KEY},
    {platform::ssAlt, VK_MENU_KEY},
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

// One complete key stroke: modifiers down, the key down and up, modifiers up. AShift is a set of
// platform::ShiftState bits; only Ctrl, Shift and Alt are pressed.
void SendKey(uint16_t AKey, uint32_t AShift, bool AExtended, TKeySink& ASink = SystemKeySink());

// Types AText (letters a to z as upper-case ones) and then ENTER when asked; an empty text sends
// nothing at all. All events are queued at once, without pauses.
void TypeChipId(const std::u16string& AText, bool AEnter, TKeySink& ASink = SystemKeySink());

}  // namespace app

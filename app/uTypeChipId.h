#pragma once
// Typing a chip identifier into the foreground application: every character becomes a complete
// synthesised key stroke. Digits and the signs go through the numeric keypad, whose keys type the
// same on every keyboard layout; letters are typed as Shift plus the letter key. Where that would
// give another character (Caps Lock on, a layout without the letter) the letter goes without Shift
// or as the character itself, and modifiers the user holds are let go of first.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Messages.h"  // ShiftState

namespace app {

// Virtual keys and key event flags used here (the platform's values).
inline constexpr uint16_t VK_RETURN_KEY = 0x0D;
inline constexpr uint16_t VK_SHIFT_KEY = 0x10;
inline constexpr uint16_t VK_CONTROL_KEY = 0x11;
inline constexpr uint16_t VK_MENU_KEY = 0x12;
inline constexpr uint16_t VK_CAPITAL_KEY = 0x14;
inline constexpr uint16_t VK_SPACE_KEY = 0x20;
inline constexpr uint16_t VK_LWIN_KEY = 0x5B;
inline constexpr uint16_t VK_RWIN_KEY = 0x5C;
inline constexpr uint16_t VK_NUMPAD0_KEY = 0x60;
inline constexpr uint16_t VK_ADD_KEY = 0x6B;
inline constexpr uint16_t VK_SUBTRACT_KEY = 0x6D;
inline constexpr uint16_t VK_NUMLOCK_KEY = 0x90;
inline constexpr uint16_t VK_SCROLL_KEY = 0x91;
inline constexpr uint16_t VK_LSHIFT_KEY = 0xA0;
inline constexpr uint16_t VK_RSHIFT_KEY = 0xA1;
inline constexpr uint16_t VK_LCONTROL_KEY = 0xA2;
inline constexpr uint16_t VK_RCONTROL_KEY = 0xA3;
inline constexpr uint16_t VK_LMENU_KEY = 0xA4;
inline constexpr uint16_t VK_RMENU_KEY = 0xA5;
// An unassigned key, struck while Alt or a Windows key is held: letting go of that key then opens
// no menu.
inline constexpr uint16_t VK_MASK_KEY = 0xE8;
inline constexpr uint32_t KEYEVENTF_EXTENDEDKEY_FLAG = 0x0001;
inline constexpr uint32_t KEYEVENTF_KEYUP_FLAG = 0x0002;

// Modifiers with the keys that produce them, in the order they are pressed (released in reverse).
inline constexpr std::array<std::pair<platform::ShiftState, uint16_t>, 3> ModifierKeys{{
    {platform::ssCtrl, VK_CONTROL_KEY},
    {platform::ssShift, VK_SHIFT_KEY},
    {platform::ssAlt, VK_MENU_KEY},
}};

// A held key that would turn typed characters into other ones or into shortcuts.
struct THeldModifier {
    uint16_t Key;
    bool Extended;
    bool OpensMenu;  // letting go of it alone opens a menu (Alt, the Windows keys)
};
inline constexpr std::array<THeldModifier, 8> HeldModifiers{{
    {VK_LSHIFT_KEY, false, false},
    {VK_RSHIFT_KEY, false, false},
    {VK_LCONTROL_KEY, false, false},
    {VK_RCONTROL_KEY, true, false},
    {VK_LMENU_KEY, false, true},
    {VK_RMENU_KEY, true, true},
    {VK_LWIN_KEY, true, true},
    {VK_RWIN_KEY, true, true},
}};

// How long typing waits for held modifiers to be let go, and how often it looks.
inline constexpr uint32_t HeldModifierWaitMs = 1000;
inline constexpr uint32_t HeldModifierPollMs = 10;

// A key with the modifiers that make it type a character.
struct TKeyStroke {
    uint16_t Key = 0;
    uint32_t Shift = 0;  // platform::ShiftState bits
    bool operator==(const TKeyStroke&) const = default;
};

// What typing asks of the keyboard just before a number: the foreground window's layout and the
// lock and key states (the platform's, or a table in tests).
class TKeyboard {
public:
    virtual ~TKeyboard() = default;
    // The key that types AChar on the foreground window's keyboard layout with the locks off;
    // nothing where that layout has no key for it.
    virtual std::optional<TKeyStroke> KeyOf(char16_t AChar) = 0;
    // A lock key (Caps Lock, Num Lock, Scroll Lock) is on.
    virtual bool Toggled(uint16_t AKey) = 0;
    // The key is held down now.
    virtual bool IsDown(uint16_t AKey) = 0;
    // Lets time pass while held keys are waited for.
    virtual void Pause(uint32_t AMilliseconds) = 0;
};

// The keyboard the plain rule assumes: every character is Shift plus the key of its code, no lock
// on, nothing held.
TKeyboard& PlainKeyboard();
// The platform's keyboard on Windows; elsewhere there is none to ask, and the plain one answers.
TKeyboard& SystemKeyboard();

// Where key events go: the platform's input stream (SystemKeySink), or a recorder in tests.
class TKeySink {
public:
    virtual ~TKeySink() = default;
    // The scan code the platform gives the virtual key.
    virtual uint8_t ScanCodeOf(uint16_t AKey) = 0;
    // One key event: the virtual key's low 8 bits, its scan code and the event flags.
    virtual void KeyEvent(uint8_t AVirtualKey, uint8_t AScanCode, uint32_t AFlags) = 0;
    // One event of a character sent as itself rather than as a key: AFlags 0 (down) or
    // KEYEVENTF_KEYUP_FLAG.
    virtual void CharEvent(char16_t AChar, uint32_t AFlags) = 0;
    // Sends what has been queued in one go, so that no other input comes between its events.
    virtual void Flush() {}
};

// SendInput on Windows; elsewhere there is no input stream and the events are dropped.
TKeySink& SystemKeySink();

// One of "0123456789-+": typed on the numeric keypad.
bool IsNumPadChar(char16_t AChar);
// The keypad key of such a character; any other character gives the space key.
uint16_t NumPadKeyOf(char16_t AChar);

// One complete key stroke: modifiers down, the key down and up, modifiers up. AShift is a set of
// platform::ShiftState bits; only Ctrl, Shift and Alt are pressed.
void SendKey(uint16_t AKey, uint32_t AShift, bool AExtended, TKeySink& ASink = SystemKeySink());

// The key stroke that types AChar (a-z taken as A-Z) as the keyboard stands, if a key does: the
// keypad for digits and signs, else the layout's key for it (Shift inverted on a letter under
// Caps Lock). Nothing when only the character itself will do.
std::optional<TKeyStroke> KeyStrokeFor(char16_t AChar, TKeyboard& AKeyboard);

// Asked after typing waited for held keys: whether it may still type (another window may have
// come forward meanwhile). Empty: it may.
using TMayStillType = std::function<bool()>;

// Types AText (letters a to z as upper-case ones) and then ENTER when asked; an empty text sends
// nothing at all. Held modifiers are waited for (HeldModifierWaitMs at most) and let go of when
// they stay; the lock states are left alone. All events of the number are queued at once. Into
// the system's input as its keyboard stands, or into a sink of one's own on the given keyboard.
void TypeChipId(const std::u16string& AText, bool AEnter, const TMayStillType& AMayStillType = {});
void TypeChipId(const std::u16string& AText, bool AEnter, TKeySink& ASink,
                TKeyboard& AKeyboard = PlainKeyboard(), const TMayStillType& AMayStillType = {});

}  // namespace app

#include "app/uTypeChipId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/KeyboardLayouts.h"

using namespace app;

namespace {

struct TEvent {
    uint8_t Key;
    uint8_t Scan;
    uint32_t Flags;
    char16_t Char = 0;  // a character sent as itself
    bool operator==(const TEvent&) const = default;
};

void PrintTo(const TEvent& e, std::ostream* os) {
    *os << "{vk 0x" << std::hex << int(e.Key) << ", scan 0x" << int(e.Scan) << ", flags "
        << e.Flags;
    if (e.Char) *os << ", char 0x" << int(e.Char);
    *os << "}";
}

// Records events; its scan codes are made up so that each key's own one can be checked, and are
// computed from the full 16-bit key.
class TRecorder final : public TKeySink {
public:
    std::vector<uint16_t> ScanRequests;
    std::vector<TEvent> Events;
    uint8_t ScanCodeOf(uint16_t AKey) override {
        ScanRequests.push_back(AKey);
        return static_cast<uint8_t>((AKey >> 8) ^ (AKey + 0x40));
    }
    void KeyEvent(uint8_t AKey, uint8_t AScan, uint32_t AFlags) override {
        Events.push_back({AKey, AScan, AFlags});
    }
    void CharEvent(char16_t AChar, uint32_t AFlags) override {
        Events.push_back({0, 0, AFlags, AChar});
    }
};

// Repeats the formula of TRecorder::ScanCodeOf; the two must change together. For 0x1D2E it gives
// 0x73, while the low byte 0x2E alone would give 0x6E, so a key cut to 8 bits too early shows up.
uint8_t Scan(uint16_t key) {
    return static_cast<uint8_t>((key >> 8) ^ (key + 0x40));
}
TEvent Down(uint16_t key, uint32_t flags = 0) {
    return {uint8_t(key & 0xFF), Scan(key), flags};
}
TEvent Up(uint16_t key, uint32_t flags = 0) {
    return {uint8_t(key & 0xFF), Scan(key), KEYEVENTF_KEYUP_FLAG | flags};
}

std::vector<TEvent> Keypad(uint16_t key) {
    return {Down(key), Up(key)};
}
// Shift encloses the letter: it goes down first and comes up last.
std::vector<TEvent> Shifted(char16_t letter) {
    return {Down(VK_SHIFT_KEY), Down(letter), Up(letter), Up(VK_SHIFT_KEY)};
}

std::vector<TEvent> Concat(std::initializer_list<std::vector<TEvent>> parts) {
    std::vector<TEvent> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<TEvent> Typed(const std::u16string& text, bool enter) {
    TRecorder recorder;
    TypeChipId(text, enter, recorder);
    return recorder.Events;
}

}  // namespace

TEST(TypeChipId, HexadecimalNumberWithEnterInKeyOrder) {
    const auto expected =
        Concat({Keypad(0x60), Keypad(0x64), Shifted(u'A'), Keypad(0x62), Keypad(0x61),
                Shifted(u'B'), Keypad(0x63), Shifted(u'C'), Keypad(VK_RETURN_KEY)});
    EXPECT_EQ(Typed(u"04A21B3C", true), expected);
}

TEST(TypeChipId, SignedDecimalStartsWithKeypadMinus) {
    std::vector<TEvent> expected = Keypad(0x6D);
    // Digits map by offset from 0x60, so '7' becomes 0x67.
    for (char16_t c : std::u16string(u"1672535798"))
        for (const auto& e : Keypad(static_cast<uint16_t>(0x60 + (c - u'0'))))
            expected.push_back(e);
    EXPECT_EQ(Typed(u"-1672535798", false), expected);
}

TEST(TypeChipId, BinaryNumberIsSixteenKeypadStrokesWithoutShift) {
    const auto events = Typed(u"0000010010100010", false);
    ASSERT_EQ(events.size(), 32u);
    // Events come in pairs, press then release, hence the step of two; 16 characters give 32
    // events.
    for (size_t i = 0; i < events.size(); i += 2) {
        EXPECT_TRUE(events[i].Key == 0x60 || events[i].Key == 0x61) << i;
        EXPECT_EQ(events[i].Flags, 0u);
        EXPECT_EQ(events[i + 1], Up(events[i].Key));
    }
}

TEST(TypeChipId, LowerCaseLettersAreShiftedLetterKeys) {
    EXPECT_EQ(Typed(u"af", false), Concat({Shifted(u'A'), Shifted(u'F')}));
    // z is the upper end of the converted range, and Z must come out the same.
    EXPECT_EQ(Typed(u"zZ", false), Concat({Shifted(u'Z'), Shifted(u'Z')}));
}

// Enter follows a text, so with no text the flag has no effect.
TEST(TypeChipId, EmptyTextSendsNothingNotEvenEnter) {
    EXPECT_TRUE(Typed(u"", true).empty());
    EXPECT_TRUE(Typed(u"", false).empty());
}

TEST(TypeChipId, OtherCharactersGoAsShiftedKeysOfTheirCode) {
    // Only a-z change case; everything else is sent as its own code with Shift.
    EXPECT_EQ(Typed(u"+", false), Keypad(0x6B));
    EXPECT_EQ(Typed(u"\u00e1", false), Shifted(u'\u00e1'));  // 0xE1 keeps its code
    EXPECT_EQ(Typed(u" ", false), Shifted(u' '));
}

TEST(NumPadKeys, TableOfCharacters) {
    const std::u16string keypad = u"0123456789-+";
    const uint16_t keys[] = {0x60, 0x61, 0x62, 0x63, 0x64, 0x65,
                             0x66, 0x67, 0x68, 0x69, 0x6D, 0x6B};
    for (size_t i = 0; i < keypad.size(); ++i) {
        EXPECT_TRUE(IsNumPadChar(keypad[i]));
        EXPECT_EQ(NumPadKeyOf(keypad[i]), keys[i]);
    }
    // Characters outside the table yield 0x20. The last two are digits of other scripts, which
    // must not count as 0.
    for (char16_t c : std::u16string(u"A a*/.,=\u0660\uff10")) {
        EXPECT_FALSE(IsNumPadChar(c)) << int(c);
        EXPECT_EQ(NumPadKeyOf(c), 0x20) << int(c);
    }
}

TEST(SendKey, ModifiersPressInTableOrderAndReleaseInReverse) {
    TRecorder r;
    // The modifiers are a bit set, so the order written here has no influence on the expected
    // Ctrl, Shift, Alt.
    const uint32_t all = platform::ssAlt | platform::ssShift | platform::ssCtrl;
    SendKey(0x41, all, false, r);
    EXPECT_EQ(r.Events, (std::vector<TEvent>{Down(0x11), Down(0x10), Down(0x12), Down(0x41),
                                             Up(0x41), Up(0x12), Up(0x10), Up(0x11)}));
}

TEST(SendKey, ExtendedFlagOnTheKeyOnlyAndScanFromTheFullKey) {
    TRecorder r;
    SendKey(0x1D2E, platform::ssCtrl, true, r);
    EXPECT_EQ(r.Events, (std::vector<TEvent>{Down(0x11), Down(0x1D2E, KEYEVENTF_EXTENDEDKEY_FLAG),
                                             Up(0x1D2E, KEYEVENTF_EXTENDEDKEY_FLAG), Up(0x11)}));
    EXPECT_EQ(r.Events[1].Key, 0x2E);  // the low 8 bits as the virtual key
    EXPECT_THAT(r.ScanRequests, ::testing::Contains(0x1D2E));
}

namespace {

// A keyboard from a table: a layout's keys, the locks that are on, the keys held (let go of after
// a number of pauses, or never).
class TTableKeyboard final : public TKeyboard {
public:
    const keyboards::TLayout* Layout = &keyboards::Us();
    std::set<uint16_t> On, Down;
    int ReleaseAfterPauses = -1;
    uint32_t Paused = 0;

    std::optional<TKeyStroke> KeyOf(char16_t c) override { return Layout->KeyOf(c); }
    bool Toggled(uint16_t key) override { return On.count(key) != 0; }
    bool IsDown(uint16_t key) override { return Down.count(key) != 0; }
    void Pause(uint32_t ms) override {
        Paused += ms;
        if (--ReleaseAfterPauses == 0) Down.clear();
    }
};

std::vector<TEvent> Plain(char16_t letter) {
    return Keypad(letter);
}
std::vector<TEvent> Character(char16_t c) {
    return {{0, 0, 0, c}, {0, 0, KEYEVENTF_KEYUP_FLAG, c}};
}

// The events of a text by a pattern of one letter per character: k keypad, S Shift and the key,
// P the key alone, U the character itself; ENTER at the end.
std::vector<TEvent> ByPattern(const std::u16string& text, const std::string& pattern) {
    std::vector<TEvent> all;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const auto part = pattern[i] == 'k'   ? Keypad(NumPadKeyOf(c))
                          : pattern[i] == 'S' ? Shifted(c)
                          : pattern[i] == 'P' ? Plain(c)
                                              : Character(c);
        all.insert(all.end(), part.begin(), part.end());
    }
    const auto enter = Keypad(VK_RETURN_KEY);
    all.insert(all.end(), enter.begin(), enter.end());
    return all;
}

std::vector<TEvent> TypedOn(TTableKeyboard& keyboard, const std::u16string& text) {
    TRecorder recorder;
    TypeChipId(text, true, recorder, keyboard);
    return recorder.Events;
}

const std::vector<const keyboards::TLayout*> kLatin = {&keyboards::Us(), &keyboards::Czech(),
                                                       &keyboards::French(), &keyboards::German()};
const std::vector<const keyboards::TLayout*> kOtherScripts = {
    &keyboards::Russian(), &keyboards::Ukrainian(), &keyboards::Greek()};

struct TLockCase {
    std::set<uint16_t> On;
    const std::vector<const keyboards::TLayout*>* Layouts;
    const char16_t* Text;
    const char* Pattern;
};

const std::set<uint16_t> kNum = {VK_NUMLOCK_KEY}, kScroll = {VK_SCROLL_KEY},
                         kCaps = {VK_CAPITAL_KEY},
                         kAll = {VK_CAPITAL_KEY, VK_NUMLOCK_KEY, VK_SCROLL_KEY};

const TLockCase kLockCases[] = {
    // Latin layouts type as they always did, whatever Num Lock and Scroll Lock say.
    {{}, &kLatin, u"04A21B3C", "kkSkkSkS"},
    {kNum, &kLatin, u"04A21B3C", "kkSkkSkS"},
    {kScroll, &kLatin, u"-1672535798", "kkkkkkkkkkk"},
    {{}, &kLatin, u"+DEF789", "kSSSkkk"},
    // Caps Lock would invert Shift: the letter keys go alone.
    {kCaps, &kLatin, u"04A21B3C", "kkPkkPkP"},
    {kAll, &kLatin, u"+DEF789", "kPPPkkk"},
    {kCaps, &kLatin, u"0000010010100010", "kkkkkkkkkkkkkkkk"},
    // No key types a Latin letter: the letters go as themselves, the digits stay keypad keys.
    {{}, &kOtherScripts, u"04A21B3C", "kkUkkUkU"},
    {kCaps, &kOtherScripts, u"04A21B3C", "kkUkkUkU"},
    {kAll, &kOtherScripts, u"-1672535798", "kkkkkkkkkkk"},
};

}  // namespace

TEST(TypeChipIdKeyboard, TableOfLayoutsAndLocks) {
    for (const TLockCase& c : kLockCases) {
        for (const keyboards::TLayout* layout : *c.Layouts) {
            TTableKeyboard keyboard;
            keyboard.Layout = layout;
            keyboard.On = c.On;
            EXPECT_EQ(TypedOn(keyboard, c.Text), ByPattern(c.Text, c.Pattern))
                << layout->Name << " " << c.Pattern << " locks " << c.On.size();
            EXPECT_EQ(keyboard.Paused, 0u);
        }
    }
}

TEST(TypeChipIdKeyboard, LowerCaseTextTypesAsUpperCaseOnEveryLayout) {
    for (const auto* layouts : {&kLatin, &kOtherScripts})
        for (const keyboards::TLayout* layout : *layouts)
            for (const auto& locks : {std::set<uint16_t>{}, kCaps}) {
                TTableKeyboard lower, upper;
                lower.Layout = upper.Layout = layout;
                lower.On = upper.On = locks;
                EXPECT_EQ(TypedOn(lower, u"04a21b3c"), TypedOn(upper, u"04A21B3C")) << layout->Name;
            }
}

TEST(TypeChipIdKeyboard, KeysOnlyWhereTheyAreSureToTypeTheCharacter) {
    TTableKeyboard keyboard;
    // AltGr (Ctrl+Alt) may be a shortcut somewhere: such a character goes as itself.
    keyboard.Layout = &keyboards::Czech();
    EXPECT_EQ(KeyStrokeFor(u'@', keyboard), std::nullopt);
    keyboard.Layout = &keyboards::Us();
    EXPECT_EQ(KeyStrokeFor(u'@', keyboard), (TKeyStroke{u'2', platform::ssShift}));
    // Under Caps Lock only letters are known to invert: Shift+2 might give another character.
    keyboard.On = kCaps;
    EXPECT_EQ(KeyStrokeFor(u'@', keyboard), std::nullopt);
    EXPECT_EQ(KeyStrokeFor(u'e', keyboard), (TKeyStroke{u'E', 0}));
    // A letter whose lower case is elsewhere is not inverted by a guess.
    keyboard.Layout = &keyboards::Russian();
    EXPECT_EQ(KeyStrokeFor(u'\u0424', keyboard), std::nullopt);
    // The keypad, whatever the layout has on its number row (French: Shift and the key).
    keyboard.Layout = &keyboards::French();
    keyboard.On = {};
    EXPECT_EQ(KeyStrokeFor(u'7', keyboard), (TKeyStroke{0x67, 0}));
}

namespace {

std::vector<TEvent> Mask() {
    return Keypad(VK_MASK_KEY);
}

struct THeldCase {
    const char* Name;
    std::set<uint16_t> Down;
    int ReleaseAfterPauses;      // -1: held past the wait
    std::vector<TEvent> Before;  // what goes before the number's own events
    uint32_t Paused;
};

const THeldCase kHeldCases[] = {
    {"nothing", {}, -1, {}, 0},
    {"Shift let go of", {VK_LSHIFT_KEY}, 3, {}, 30},
    {"right Shift let go of", {VK_RSHIFT_KEY}, 1, {}, 10},
    {"Ctrl let go of", {VK_LCONTROL_KEY}, 50, {}, 500},
    // Letting go of Alt or a Windows key alone would open a menu: a masking stroke first.
    {"Alt let go of", {VK_LMENU_KEY}, 2, Mask(), 20},
    {"Windows key let go of", {VK_RWIN_KEY}, 5, Mask(), 50},
    // Held past the wait: released (never pressed again), after another mask where needed.
    {"Shift held", {VK_LSHIFT_KEY}, -1, {Up(VK_LSHIFT_KEY)}, HeldModifierWaitMs},
    {"right Ctrl held",
     {VK_RCONTROL_KEY},
     -1,
     {Up(VK_RCONTROL_KEY, KEYEVENTF_EXTENDEDKEY_FLAG)},
     HeldModifierWaitMs},
    {"AltGr held",
     {VK_LCONTROL_KEY, VK_RMENU_KEY},
     -1,
     Concat({Mask(), Mask(), {Up(VK_LCONTROL_KEY), Up(VK_RMENU_KEY, KEYEVENTF_EXTENDEDKEY_FLAG)}}),
     HeldModifierWaitMs},
    {"left Windows key held",
     {VK_LWIN_KEY},
     -1,
     Concat({Mask(), Mask(), {Up(VK_LWIN_KEY, KEYEVENTF_EXTENDEDKEY_FLAG)}}),
     HeldModifierWaitMs},
};

}  // namespace

TEST(TypeChipIdKeyboard, HeldModifiersAreWaitedForThenReleasedNeverPressed) {
    const std::u16string text = u"04A21B3C";
    for (const THeldCase& c : kHeldCases) {
        for (const auto& locks : {std::set<uint16_t>{}, kCaps}) {
            TTableKeyboard keyboard;
            keyboard.Down = c.Down;
            keyboard.On = locks;
            keyboard.ReleaseAfterPauses = c.ReleaseAfterPauses;
            const auto own = ByPattern(text, locks.empty() ? "kkSkkSkS" : "kkPkkPkP");
            EXPECT_EQ(TypedOn(keyboard, text), Concat({c.Before, own})) << c.Name;
            EXPECT_EQ(keyboard.Paused, c.Paused) << c.Name;
        }
    }
}

TEST(TypeChipIdKeyboard, EmptyTextLooksAtNothingHeld) {
    TTableKeyboard keyboard;
    keyboard.Down = {VK_LMENU_KEY};
    EXPECT_TRUE(TypedOn(keyboard, u"").empty());
    EXPECT_EQ(keyboard.Paused, 0u);
}

TEST(TypeChipIdKeyboard, AfterAWaitTypesOnlyWhereItStillMay) {
    struct TGateCase {
        std::set<uint16_t> Down;
        int ReleaseAfterPauses;
        bool MayStill;
        std::vector<TEvent> Typed;
        int Asked;
    };
    const auto number = ByPattern(u"04A21B3C", "kkSkkSkS");
    const TGateCase cases[] = {
        {{}, -1, false, number, 0},  // nothing held: no wait, nothing to ask again
        {{VK_LSHIFT_KEY}, 2, true, number, 1},
        {{VK_LSHIFT_KEY}, 2, false, {}, 1},
        {{VK_LMENU_KEY}, -1, false, Mask(), 1},  // nothing released, nothing typed
        {{VK_LMENU_KEY}, -1, true, Concat({Mask(), Mask(), {Up(VK_LMENU_KEY)}, number}), 1},
    };
    for (const TGateCase& c : cases) {
        TTableKeyboard keyboard;
        keyboard.Down = c.Down;
        keyboard.ReleaseAfterPauses = c.ReleaseAfterPauses;
        int asked = 0;
        TRecorder recorder;
        TypeChipId(u"04A21B3C", true, recorder, keyboard, [&] {
            ++asked;
            return c.MayStill;
        });
        EXPECT_EQ(recorder.Events, c.Typed) << c.Down.size() << " " << c.MayStill;
        EXPECT_EQ(asked, c.Asked);
    }
}

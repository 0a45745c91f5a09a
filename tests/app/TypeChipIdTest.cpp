/*
 * Checks which key events a text turns into, without sending any to the system. A recording sink
 * takes the place of the real one and stores each event in order, and small builders spell out the
 * expected strokes as presses and releases. Most tests compare the two lists whole, so a missing,
 * extra or misplaced event fails them. The last tests call the key table and SendKey directly,
 * below the level of whole texts.
 */
#include "app/uTypeChipId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app;

namespace {

struct TEvent {
    uint8_t Key;
    uint8_t Scan;
    uint32_t Flags;
    bool operator==(const TEvent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TEvent.
// The int casts are needed because a stream would write uint8_t as a character.
void PrintTo(const TEvent& e, std::ostream* os) {
    *os << "{vk 0x" << std::hex << int(e.Key) << ", scan 0x" << int(e.Scan) << ", flags " << e.Flags
        << "}";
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

// The form base's rules that need no window: a translation's arguments, and the colour scheme's
// defaults, change notices and copies.

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "toolkit/core/ZuForm.h"
#include "toolkit/core/ZuFormLayout.h"

using namespace zu;

// The result is either the whole text or nothing: a pattern that cannot be filled completely gives
// nullopt, never a partly filled text.
TEST(FormRules, TranslationArguments) {
    // An index moves the running position: in the third row %1: takes B, %0: takes A, and the
    // plain %s goes on with B. Refused are too few arguments, a kind other than s, an index past
    // the end and a lone % at the end.
    const struct {
        const char16_t* pattern;
        std::vector<std::u16string> args;
        std::optional<std::u16string> want;
    } cases[] = {
        {u"Verze %s", {u"2013.1.11"}, u"Verze 2013.1.11"},
        {u"%s a %s", {u"Ano", u"Ne"}, u"Ano a Ne"},
        {u"%1:s před %0:s, pak %s", {u"A", u"B"}, u"B před A, pak B"},
        {u"100 %% %S", {u"hotovo"}, u"100 % hotovo"},
        {u"bez argumentů", {}, u"bez argumentů"},
        {u"%s a %s", {u"jen jeden"}, std::nullopt},
        {u"%d", {u"1"}, std::nullopt},
        {u"%2:s", {u"A"}, std::nullopt},
        {u"konec %", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTrArgs(c.pattern, c.args), c.want) << platform::Utf16ToUtf8(c.pattern);
}

TEST(FormRules, SchemeDefaults) {
    // Colours have red in the lowest byte, as with the RGB macro: 0xD0FFFF is a pale yellow and
    // 0xFFFFD0 a pale cyan.
    TZuveroStyle style(nullptr);
    EXPECT_EQ(style.Color(TZuveroColor::ColEditEditable), 0xFFFFFFu);
    EXPECT_EQ(style.Color(TZuveroColor::ColEditReadOnly), 0xD0D0D0u);
    EXPECT_EQ(style.Color(TZuveroColor::ColEditFocused), 0xD0FFFFu);
    EXPECT_EQ(style.Color(TZuveroColor::ColEditChanged), 0xFFFFD0u);
    EXPECT_EQ(style.Color(TZuveroColor::ColLabelHot), platform::clRed);
    EXPECT_EQ(style.Color(TZuveroColor::ColLabelLink), 0xFF0000u);
    EXPECT_EQ(style.Color(TZuveroColor::ColPanel), platform::clBtnFace);
    EXPECT_EQ(style.Color(TZuveroColor::ColPanelCream), 0xF0FBFFu);
    EXPECT_EQ(style.Color(TZuveroColor::Col), platform::clNone);
    EXPECT_EQ(style.Color(TZuveroColor::ColZuveroModul), 0xF0CAA6u);
    EXPECT_EQ(style.Color(TZuveroColor::ColGridLineSelected), 0xFF9122u);
    EXPECT_EQ(style.Color(TZuveroColor::ColGridEditorFont), platform::clBlack);
    // The number is a component's tag. Tag 1 gives the same value as ColPanelCream above, and tag
    // 7 the plain panel colour.
    EXPECT_EQ(ZuveroPanelColorForTag(style, 1), 0xF0FBFFu);
    EXPECT_EQ(ZuveroPanelColorForTag(style, 2), 0xC0C0C0u);
    EXPECT_EQ(ZuveroPanelColorForTag(style, 5), 0xD0FFFFu);
    EXPECT_EQ(ZuveroPanelColorForTag(style, 7), platform::clBtnFace);
}

// Clients hear of a colour that changes (once), of a copy (once, on the target), and lose their
// registration when the scheme goes.
TEST(FormRules, SchemeTellsItsClients) {
    TZuveroStyleChangeLink link;
    int told = 0;
    link.OnChange = [&](platform::Component*) { ++told; };
    // Made on the heap so that the test can free it while the link still lives and then look at
    // the link.
    auto* style = new TZuveroStyle(nullptr);
    style->RegisterChanges(link);
    // If the second registration counted, the first change below would raise told to 2.
    style->RegisterChanges(link);  // once only
    EXPECT_EQ(link.Sender(), style);
    style->SetColor(TZuveroColor::ColPanel, 0x123456);
    EXPECT_EQ(told, 1);
    // Setting the value already held sends no notice.
    style->SetColor(TZuveroColor::ColPanel, 0x123456);
    EXPECT_EQ(told, 1);

    TZuveroStyle source(nullptr);
    source.SetColor(TZuveroColor::ColEditFont, 0x00AA00);
    // Copies from source into style. Two colours change in style, the edit font and the panel, but
    // the link hears of the copy once. Changing source beforehand told nobody here, as the link is
    // registered with style alone.
    source.AssignTo(*style);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(style->Color(TZuveroColor::ColEditFont), 0x00AA00u);
    // The copy takes over the defaults too: the panel's 0x123456 gives way to the untouched value
    // of source.
    EXPECT_EQ(style->Color(TZuveroColor::ColPanel), platform::clBtnFace);

    platform::Component::Free(style);
    // The dying scheme clears the link's sender, so the client is not left with a pointer to a
    // freed object.
    EXPECT_EQ(link.Sender(), nullptr);
}

// Stored layouts: values of every kind read; a layout with any fault refused whole, saying where.
TEST(FormRules, StoredLayoutsReadOrRefused) {
    auto read = [](const std::string& body, const std::u16string& cls = u"TTestForm") {
        const std::string text = "object TestForm: TTestForm\n" + body + "end\n";
        return ReadFormLayout(std::vector<uint8_t>(text.begin(), text.end()), cls);
    };
    const TZuFormLayoutRead good = read(
        "  Left = -20\n  ClientWidth = $12C\n  Caption = 'Ob'#283'd ''dnes'''\n"
        "  Color = clBtnFace\n  TransparentColorValue = $00FF8000\n"
        "  BorderIcons = [biSystemMenu, biMaximize]\n  BorderIcons = [biSystemMenu]\n"
        "  BorderStyle = bsToolWindow\n  Position = poOwnerFormCenter\n"
        "  TranslateModul = trmZuvero\n  ReadOnly = True\n  AlphaBlendValue = 0\n");
    // Must stop the test on failure, because the layout is dereferenced next.
    ASSERT_TRUE(good.Layout) << platform::Utf16ToUtf8(good.Error);
    const TZuFormLayout& l = *good.Layout;
    EXPECT_EQ(l.Left, -20);
    // The dollar sign marks hexadecimal: $12C is 256 + 32 + 12 = 300.
    EXPECT_EQ(l.ClientWidth, 300);
    // Quoted pieces and character codes join into one text: #283 is ě, and a doubled quote inside
    // quotes stands for one.
    EXPECT_EQ(l.Caption, u"Oběd 'dnes'");
    EXPECT_EQ(l.Color, platform::clBtnFace);
    EXPECT_EQ(l.TransparentColorValue, 0xFF8000u);
    // The second set replaces the first and is not merged with it, so biMaximize is gone.
    EXPECT_EQ(l.BorderIcons, (TZuLayoutBorderIcons{true, false, false}));  // the last one holds
    EXPECT_EQ(l.BorderStyle, TZuLayoutBorderStyle::ToolWindow);
    EXPECT_EQ(l.Position, TZuLayoutPosition::OwnerFormCenter);
    EXPECT_EQ(l.TranslateModul, trmZuvero);
    EXPECT_EQ(l.ReadOnly, true);
    EXPECT_EQ(l.AlphaBlendValue, 0);
    EXPECT_FALSE(l.Top);
    // A body without properties is a valid layout.
    EXPECT_TRUE(read("").Layout);

    const struct {
        std::string body;
        const char* error;
    } bad[] = {
        {"  AlphaBlendValue = 256\n", "line 2: TTestForm.AlphaBlendValue: Invalid property value"},
        {"  ClientWidth = -1\n", "line 2: TTestForm.ClientWidth: Invalid property value"},
        {"  Left = 99999999999\n", "line 2: a number out of range"},
        {"  Caption = 12\n", "line 2: TTestForm.Caption: Invalid property value"},
        {"  Caption = 'no end\n", "line 2: an unfinished text"},
        {"  Caption = #70000\n", "line 2: a character code out of range"},
        {"  AlphaBlend = Yes\n", "line 2: TTestForm.AlphaBlend: Invalid property value"},
        {"  Color = clPurple\n", "line 2: TTestForm.Color: Invalid property value"},
        {"  Color = $01000000\n", "line 2: TTestForm.Color: Invalid property value"},
        {"  BorderIcons = [biHelp]\n", "line 2: TTestForm.BorderIcons: Invalid property value"},
        {"  BorderIcons = [biSystemMenu\n", "line 3: \",\" expected"},
        {"  Position = poDefault\n", "line 2: TTestForm.Position: Invalid property value"},
        {"  Font.Name = 'Tahoma'\n", "line 2: Property Font.Name does not exist"},
        {"  Left 10\n", "line 2: \"=\" expected"},
        {"  Left =\n", "line 2: TTestForm.Left: Invalid property value"},
        {"  object Button1: TZuButton\n  end\n", "line 2: a component inside the form"},
    };
    for (const auto& c : bad) {
        const TZuFormLayoutRead r = read(c.body);
        EXPECT_FALSE(r.Layout) << c.body;
        // rfind with position 0 returns 0 only when the message starts with the given text, so
        // whatever follows it is not compared.
        EXPECT_EQ(platform::Utf16ToUtf8(r.Error).rfind(
                      std::string("Error reading TTestForm: ") + c.error, 0),
                  0u)
            << platform::Utf16ToUtf8(r.Error);
    }
    // Another class's layout, none at all, no end, text after it, too long.
    const struct {
        std::string text;
        const char* error;
    } whole[] = {
        {"object F: TOtherForm\nend\n", "line 1: the layout of another class"},
        {"", "line 1: a name expected"},
        {"object F: TTestForm\n  Left = 1\n", "line 3: \"end\" expected"},
        {"object F: TTestForm\nend\nend\n", "line 3: text after \"end\""},
        {"form F: TTestForm\nend\n", "line 1: \"object\" expected"},
    };
    for (const auto& c : whole) {
        const TZuFormLayoutRead r =
            ReadFormLayout(std::vector<uint8_t>(c.text.begin(), c.text.end()), u"TTestForm");
        EXPECT_FALSE(r.Layout) << c.text;
        EXPECT_EQ(platform::Utf16ToUtf8(r.Error),
                  std::string("Error reading TTestForm: ") + c.error);
    }
    std::string huge = "object F: TTestForm\n";
    // One byte over the limit, padded with spaces. There is no "end" either, but the message names
    // the length and no line, so the size is the fault reported.
    huge.resize(kMaxFormLayoutBytes + 1, ' ');
    EXPECT_EQ(
        platform::Utf16ToUtf8(
            ReadFormLayout(std::vector<uint8_t>(huge.begin(), huge.end()), u"TTestForm").Error),
        "Error reading TTestForm: the layout is too long");
}

// The form base's rules that need no window: a translation's arguments, and the colour scheme's
// defaults, change notices and copies.

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "toolkit/core/ZuForm.h"

using namespace zu;

TEST(FormRules, TranslationArguments) {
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
    auto* style = new TZuveroStyle(nullptr);
    style->RegisterChanges(link);
    style->RegisterChanges(link);  // once only
    EXPECT_EQ(link.Sender(), style);
    style->SetColor(TZuveroColor::ColPanel, 0x123456);
    EXPECT_EQ(told, 1);
    style->SetColor(TZuveroColor::ColPanel, 0x123456);
    EXPECT_EQ(told, 1);

    TZuveroStyle source(nullptr);
    source.SetColor(TZuveroColor::ColEditFont, 0x00AA00);
    source.AssignTo(*style);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(style->Color(TZuveroColor::ColEditFont), 0x00AA00u);
    EXPECT_EQ(style->Color(TZuveroColor::ColPanel), platform::clBtnFace);

    platform::Component::Free(style);
    EXPECT_EQ(link.Sender(), nullptr);
}

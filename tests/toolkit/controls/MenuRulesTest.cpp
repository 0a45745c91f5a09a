// The menu styler's rules: its sizes at a zoom, the rows of the tray menu and of titles, the item
// conventions and the shading fills.

#include <gtest/gtest.h>

#include "toolkit/controls/ZuMenu.h"

using namespace zu;

TEST(MenuRules, SizesAtTheirZoom) {
    const struct {
        int m, d;
        TZuMenuMetrics want;
    } cases[] = {
        {96, 96, {4, 16, 2, 8, 6, 12, 400, 60}},
        {144, 96, {6, 24, 3, 12, 9, 18, 600, 90}},
        {120, 96, {5, 20, 2, 10, 7, 15, 500, 75}},
        {144, 0, {4, 16, 2, 8, 6, 12, 400, 60}},  // a D of 0 counts as M
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d));
        const TZuMenuMetrics got = MenuMetricsFor(c.m, c.d);
        EXPECT_EQ(got.MarginLeft, c.want.MarginLeft);
        EXPECT_EQ(got.MarginRight, c.want.MarginRight);
        EXPECT_EQ(got.MarginTopBottom, c.want.MarginTopBottom);
        EXPECT_EQ(got.MarginIco, c.want.MarginIco);
        EXPECT_EQ(got.SpacerHeight, c.want.SpacerHeight);
        EXPECT_EQ(got.TitleHeight, c.want.TitleHeight);
        EXPECT_EQ(got.ItemMaxWidth, c.want.ItemMaxWidth);
        EXPECT_EQ(got.ItemMaxHeight, c.want.ItemMaxHeight);
    }
}

TEST(MenuRules, RowSizes) {
    const TZuMenuMetrics m96 = MenuMetricsFor(96, 96), m144 = MenuMetricsFor(144, 96);
    const struct {
        const char* what;
        const TZuMenuMetrics& metrics;
        TZuMenuRowKind kind;
        int image;
        platform::Size caption, shortCut, want;
        platform::Size bitmap = {};
    } cases[] = {
        // The tray menu at 96 dpi: 20-pixel rows and 6-pixel separators.
        {"item", m96, mrkItem, 16, {50, 13}, {}, {4 + 16 + 8 + 16 + 50, 20}},
        {"separator", m96, mrkSeparator, 16, {}, {}, {4 + 16 + 8 + 16, 6}},
        {"with its shortcut", m96, mrkItem, 16, {50, 13}, {30, 13}, {124, 20}},
        {"a tall caption", m96, mrkItem, 16, {50, 32}, {}, {94, 32}},
        {"longer than 400", m96, mrkItem, 16, {500, 13}, {}, {400, 20}},
        {"taller than 60", m96, mrkItem, 16, {50, 80}, {}, {94, 60}},
        {"title", m96, mrkTitle, 16, {40, 13}, {}, {40 + 32, 17}},
        {"item at 144", m144, mrkItem, 24, {75, 20}, {}, {6 + 24 + 12 + 24 + 75, 30}},
        {"separator at 144", m144, mrkSeparator, 24, {}, {}, {66, 9}},
        // An item's own picture widens the row by its width and makes it at least as tall.
        {"with its own bitmap", m96, mrkItem, 16, {50, 13}, {}, {94 + 24, 30}, {24, 30}},
        {"with a small bitmap", m96, mrkItem, 16, {50, 13}, {}, {94 + 8, 20}, {8, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Size got =
            MenuRowSize(c.metrics, c.kind, c.image, c.caption, c.shortCut, c.bitmap);
        EXPECT_EQ(got.Cx, c.want.Cx);
        EXPECT_EQ(got.Cy, c.want.Cy);
    }
}

TEST(MenuRules, ItemConventions) {
    EXPECT_EQ(MenuRowKind(u"-"), mrkSeparator);
    EXPECT_EQ(MenuRowKind(u"--"), mrkItem);
    EXPECT_EQ(MenuRowKind(u"*Čtečka"), mrkTitle);
    EXPECT_EQ(MenuRowKind(u"Zobrazit"), mrkItem);
    EXPECT_EQ(MenuTitleText(u"*&Soubor & tisk"), u"Soubor  tisk");
    // Every ampersand stays one: entity references in a caption are shown as written.
    EXPECT_EQ(LiteralAmpersands(u"Tisk & kopie&"), u"Tisk &amp; kopie&amp;");
    EXPECT_EQ(LiteralAmpersands(u"&&x &lt;b&gt; &#269; &amp;"),
              u"&amp;&amp;x &amp;lt;b&amp;gt; &amp;#269; &amp;amp;");
    EXPECT_EQ(LiteralAmpersands(u"&nope &;"), u"&amp;nope &amp;;");
    EXPECT_EQ(MenuItemMarkup(u"A&B", false), u"A&amp;B");
    EXPECT_EQ(MenuItemMarkup(u"Zobrazit", true), u"<b>Zobrazit");
}

TEST(MenuRules, ColourShifts) {
    EXPECT_EQ(MenuShiftColor(clMenuCheck, -20), 0xC8A04Au);    // each channel less a fifth
    EXPECT_EQ(MenuShiftColor(clMenuSelected, 50), 0xFDEACCu);  // half way to white
    EXPECT_EQ(MenuShiftColor(platform::clBlack, 50), 0x7F7F7Fu);
    EXPECT_EQ(MenuShiftColor(platform::clWhite, -100), 0u);
}

TEST(MenuRules, ShadingFills) {
    const platform::Color grey = 0x808080;
    // Style 0: lighter above the middle, darker below, by up to 12.75 (13) at the edges.
    const auto rows = MenuShadeLines(grey, 20, 0, 0);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), 0x8D8D8Du);
    EXPECT_EQ(rows.back(), 0x737373u);
    for (size_t i = 1; i < 10; ++i) EXPECT_LE(rows[i], rows[i - 1]) << i;
    for (size_t i = 10; i < 20; ++i) EXPECT_EQ(rows[i] & 0xFF, 0x100 - (rows[19 - i] & 0xFF)) << i;
    // An odd count leaves the middle line in the base colour.
    EXPECT_EQ(MenuShadeLines(grey, 5, 0, 0)[2], grey);
    // Style 1: the middle line in the base colour, fading towards white at both ends.
    const auto separator = MenuShadeLines(grey, 4, 0, 1);
    EXPECT_EQ(separator[2], grey);
    EXPECT_EQ(separator[0], 0xBFBFBFu);  // two lines out: 128 + 2 * 127 / 4
    EXPECT_EQ(separator[3], 0x9F9F9Fu);
    // Style 8 at 10 %: a tenth of the way to white at the leading edge, to black at the trailing.
    const auto column = MenuShadeLines(grey, 28, 10, 8);
    EXPECT_EQ(column.front(), 0x8D8D8Du);  // 128 + 12.7
    EXPECT_EQ(column.back(), 0x737373u);   // 128 - 12.8
    EXPECT_TRUE(MenuShadeLines(grey, 0, 10, 8).empty());
}

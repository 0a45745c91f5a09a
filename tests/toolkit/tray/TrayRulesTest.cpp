/*
 * Checks the tray icon rules as plain functions of their arguments, without creating an icon.
 * Version numbers give a shell level, and that level then decides record sizes, tip capacities,
 * the balloon icon and the balloon flags, so the later tests pass levels directly. Several rows
 * sit right beside a threshold, where a shifted comparison shows up as one failing case.
 */
#include "toolkit/tray/ZuTrayIconRules.h"

#include <gtest/gtest.h>

using namespace zu;

TEST(TrayRules, ShellLevelFromVersions) {
    struct Case {
        int os, major, minor, build, revision, level;
    };
    // The 6.0 rows pin a boundary by revision: build 2900 is level 3 at revision 2179 and level 4
    // at 2180, while build 2901 is level 4 even with revision 0.
    const Case cases[] = {
        {10, 10, 0, 19041, 1, 5}, {6, 6, 0, 6000, 0, 5}, {5, 4, 72, 0, 0, 1},
        {5, 5, 0, 3900, 0, 2},    {5, 6, 0, 2800, 0, 3}, {5, 6, 0, 2900, 2179, 3},
        {5, 6, 0, 2900, 2180, 4}, {5, 6, 0, 2901, 0, 4}, {5, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectShellLevel(c.os, c.major, c.minor, c.build, c.revision), c.level)
            << c.os << " " << c.major << "." << c.minor << "." << c.build << "." << c.revision;
}

TEST(TrayRules, RecordSizesAndTipCapacities) {
    EXPECT_EQ(ShellLevelInfo(1).RecordSizeW, 152);
    EXPECT_EQ(ShellLevelInfo(1).TipSizeW, 128);
    EXPECT_EQ(ShellLevelInfo(1).Version, 0u);
    EXPECT_EQ(ShellLevelInfo(2).RecordSizeW, 936);
    EXPECT_EQ(ShellLevelInfo(3).RecordSizeA, 504);
    EXPECT_EQ(ShellLevelInfo(4).RecordSizeW, 952);
    EXPECT_EQ(ShellLevelInfo(5).RecordSizeW, 956);
    EXPECT_EQ(ShellLevelInfo(5).TipSizeW, 256);
    EXPECT_EQ(ShellLevelInfo(5).Version, 4u);
    EXPECT_EQ(ShellLevelInfo(2).Version, 3u);
}

TEST(TrayRules, TipsAndBalloonTextsAreCut) {
    const std::u16string hint(200, u'č');
    // One unit of the capacity stays free, so 128 keeps 127 units and 64 keeps 63.
    EXPECT_EQ(TipText(hint, 128).size(), 127u);
    EXPECT_EQ(TipText(hint, 64).size(), 63u);
    EXPECT_EQ(TipText(u"krátký|dlouhý popis", 128), u"krátký");
    EXPECT_EQ(TipText(u"", 128), u"");
    // An empty part before the bar gives an empty tip; the long part does not step in.
    EXPECT_EQ(TipText(u"|jen dlouhý", 128), u"");
    EXPECT_EQ(BalloonText(std::u16string(100, u'x')).size(), 64u);
    EXPECT_EQ(BalloonTitle(std::u16string(80, u'x')).size(), 63u);
    EXPECT_EQ(BalloonTitle(u"Karta"), u"Karta");
}

TEST(TrayRules, BalloonIconFallbacks) {
    struct Case {
        TZuBalloonIconType type, backup;
        int level;
        TZuBalloonIconType chosen;
    };
    // A backup must itself be showable at the level. Custom backed by same-as-tray gives the tray
    // icon at level 4 but abtNone at 3, and custom backed by custom at 4 also ends as abtNone.
    const Case cases[] = {
        {abtCustom, abtSameAsTray, 5, abtCustom},   {abtCustom, abtSameAsTray, 4, abtSameAsTray},
        {abtCustom, abtSameAsTray, 3, abtNone},     {abtCustom, abtCustom, 4, abtNone},
        {abtCustom, abtWarning, 2, abtWarning},     {abtSameAsTray, abtInfo, 3, abtInfo},
        {abtSameAsTray, abtCustom, 3, abtNone},     {abtSameAsTray, abtSameAsTray, 2, abtNone},
        {abtSameAsTray, abtInfo, 4, abtSameAsTray}, {abtInfo, abtError, 2, abtInfo},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseBalloonIcon(c.type, c.backup, c.level), c.chosen)
            << c.type << " " << c.backup << " at " << c.level;
}

TEST(TrayRules, BalloonFlags) {
    EXPECT_EQ(BalloonFlags(abtNone, false, false, 5), 0u);
    EXPECT_EQ(BalloonFlags(abtError, false, false, 5), 3u);
    EXPECT_EQ(BalloonFlags(abtInfo, false, false, 5), 1u);
    EXPECT_EQ(BalloonFlags(abtWarning, false, false, 5), 2u);
    EXPECT_EQ(BalloonFlags(abtSameAsTray, false, false, 4), 4u);
    // The two switches add 0x10 and 0x20 to the icon's number; level 4 drops the second, level 2
    // drops both.
    EXPECT_EQ(BalloonFlags(abtInfo, true, true, 5), 1u | 0x10 | 0x20);
    EXPECT_EQ(BalloonFlags(abtInfo, true, true, 4), 1u | 0x10);
    EXPECT_EQ(BalloonFlags(abtInfo, true, true, 2), 1u);
}

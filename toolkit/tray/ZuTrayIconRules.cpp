/*
 * Turns version numbers into a shell level and, from that level, works out record sizes, balloon
 * icons and flags, and cuts texts to length, all without calling the system.
 */
#include "toolkit/tray/ZuTrayIconRules.h"

#include <algorithm>

namespace zu {

int DetectShellLevel(int osMajor, int shellMajor, int shellMinor, int shellBuild,
                     int shellRevision) {
    (void)shellMinor;
    if (osMajor >= 6) return 5;
    if (shellMajor < 5) return 1;
    if (shellMajor < 6) return 2;
    // Build 2900 counts as level 4 only from revision 2180: 2900.2180 gives 4, 2900.2179 gives 3,
    // and 2901 gives 4 whatever its revision.
    if (shellBuild > 2900 || (shellBuild == 2900 && shellRevision >= 2180)) return 4;
    return 3;
}

TShellLevelInfo ShellLevelInfo(int level) {
    switch (level) {
        case 1:
            return {88, 152, 64, 128, 0};
        case 2:
            return {488, 936, 128, 256, 3};
        case 3:
        case 4:
            return {504, 952, 128, 256, 3};
        default:
            return {508, 956, 128, 256, 4};
    }
}

std::u16string TipText(const std::u16string& hint, int tipCapacityChars) {
    // Without a "|" find gives npos and the whole hint is taken; a capacity of 64 leaves 63
    // characters, and 1 or less leaves none.
    std::u16string tip = hint.substr(0, hint.find(u'|'));
    const size_t limit = static_cast<size_t>(std::max(0, tipCapacityChars - 1));
    if (tip.size() > limit) tip.resize(limit);
    return tip;
}

std::u16string BalloonTitle(const std::u16string& title) {
    return title.substr(0, 63);
}
std::u16string BalloonText(const std::u16string& text) {
    return text.substr(0, 64);
}

TZuBalloonIconType ChooseBalloonIcon(TZuBalloonIconType type, TZuBalloonIconType backup,
                                     int level) {
    TZuBalloonIconType t = type;
    // A backup that the level cannot show either ends as abtNone: abtCustom with backup
    // abtSameAsTray gives abtNone at level 3 but abtSameAsTray at level 4.
    if (t == abtCustom && level < 5) {
        t = backup;
        if (t == abtCustom || (t == abtSameAsTray && level < 4)) t = abtNone;
    } else if (t == abtSameAsTray && level < 4) {
        t = backup;
        if (t == abtSameAsTray || t == abtCustom) t = abtNone;
    }
    return t;
}

uint32_t BalloonFlags(TZuBalloonIconType chosen, bool noSound, bool largeIcons, int level) {
    uint32_t flags = BalloonIconFlags[chosen];
    if (noSound && level >= 3) flags |= NIIF_NOSOUND_;
    if (largeIcons && level == 5) flags |= NIIF_LARGE_ICON_;
    return flags;
}

}  // namespace zu

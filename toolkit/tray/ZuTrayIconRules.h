#pragma once
// The tray icon's rules that need no window: shell levels and what each offers, cutting of tip
// and balloon texts, and the choice of the balloon icon.

#include <cstdint>
#include <string>

namespace zu {

enum TZuBalloonIconType { abtNone, abtError, abtInfo, abtWarning, abtSameAsTray, abtCustom };

// NIIF_* flag of each balloon icon type, in enumeration order.
inline constexpr uint32_t BalloonIconFlags[] = {0, 3, 1, 2, 4, 4};
constexpr uint32_t NIIF_NOSOUND_ = 0x10;
constexpr uint32_t NIIF_LARGE_ICON_ = 0x20;

// The level from the platform's major version and the shell library's file version
// (major, minor, build, revision): 5 from Windows 6.0, else by the shell library.
int DetectShellLevel(int osMajor, int shellMajor, int shellMinor, int shellBuild,
                     int shellRevision);

struct TShellLevelInfo {
    int RecordSizeA;  // bytes, 32-bit layout of the narrow record
    int RecordSizeW;  // bytes, 32-bit layout of the wide record
    int TipSizeA;     // tip capacity in bytes
    int TipSizeW;
    uint32_t Version;  // NIM_SETVERSION's version word
};
TShellLevelInfo ShellLevelInfo(int level);

// The tip: the text before the first "|", cut to (capacity in characters - 1).
std::u16string TipText(const std::u16string& hint, int tipCapacityChars);
// Balloon title and text cut to 63 and 64 characters.
std::u16string BalloonTitle(const std::u16string& title);
std::u16string BalloonText(const std::u16string& text);

// The icon type a balloon ends up with at the level.
TZuBalloonIconType ChooseBalloonIcon(TZuBalloonIconType type, TZuBalloonIconType backup, int level);
// The balloon flags (dwInfoFlags) for the chosen type and switches.
uint32_t BalloonFlags(TZuBalloonIconType chosen, bool noSound, bool largeIcons, int level);

}  // namespace zu

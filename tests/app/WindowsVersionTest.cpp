/*
 * Checks how a platform family and version become a Windows name, whether the Windows 7 or 8 test
 * agrees with that name, and how two log lines read. One table drives both version functions, so a
 * row's name also settles the yes or no expected for it. The log lines are compared whole, so a
 * change of wording fails here.
 */
#include <gtest/gtest.h>

#include "card/uCardReaderMachine.h"

using namespace card;

TEST(WindowsVersion, NamesByFamilyAndVersion) {
    using F = TPlatformFamily;
    // Minor 1 and 10 share a name (4.1 and 4.10, 6.1 and 6.10), but 6.21 is unknown.
    const struct {
        F Family;
        uint32_t Major, Minor;
        const char16_t* Name;
    } cases[] = {
        {F::Win32s, 3, 10, u"Windows32"},  {F::Windows9x, 4, 0, u"Windows95"},
        {F::Windows9x, 4, 10, u"Windows98"}, {F::Windows9x, 4, 1, u"Windows98"},
        {F::Windows9x, 4, 90, u"WindowsMe"}, {F::Windows9x, 4, 3, u"Windows9x"},
        {F::NT, 3, 51, u"WindowsNT 3.51"}, {F::NT, 3, 5, u"Windows??"},
        {F::NT, 4, 0, u"WindowsNT 4.0"},   {F::NT, 5, 0, u"Windows2000"},
        {F::NT, 5, 1, u"WindowsXP"},       {F::NT, 5, 2, u"Windows2003"},
        {F::NT, 6, 0, u"WindowsVista"},    {F::NT, 6, 1, u"Windows7"},
        {F::NT, 6, 10, u"Windows7"},       {F::NT, 6, 2, u"Windows8"},
        {F::NT, 6, 3, u"Windows??"},       {F::NT, 10, 0, u"Windows??"},
        {F::NT, 6, 21, u"Windows??"},      {F::Other, 6, 1, u"Windows"},
    };
    for (const auto& c : cases) {
        const TPlatformVersion v{c.Family, c.Major, c.Minor};
        EXPECT_EQ(WindowsVersionName(v), c.Name) << c.Major << "." << c.Minor;
        const std::u16string name(c.Name);
        // {NT, 6, 10} must give true; {Other, 6, 1} must give false, as its name is the bare
        // "Windows".
        EXPECT_EQ(IsWindows7Or8Version(v), name == u"Windows7" || name == u"Windows8");
    }
}

TEST(WindowsVersion, LogLines) {
    // The first argument picks aktivace or deaktivace, the second ok or chyba.
    EXPECT_EQ(ScPnPLogLine(true, true),
              u"Aplikace spuštěna s právem administrátora - aktivace Smart Card Plug and Play - ok");
    EXPECT_EQ(ScPnPLogLine(false, false), u"Aplikace spuštěna s právem administrátora - "
                                          u"deaktivace Smart Card Plug and Play - chyba");
    EXPECT_EQ(DriverLogLine(true), u"Aplikace spuštěna s právem administrátora - instalace "
                                   u"výchozího ovladače pro čipové karty - ok");
    EXPECT_EQ(DriverLogLine(false), u"Aplikace spuštěna s právem administrátora - instalace "
                                    u"výchozího ovladače pro čipové karty - chyba");
}

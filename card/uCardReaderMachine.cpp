/*
 * Names Windows versions, words the log lines for machine configuration and holds the probe that
 * can stand in for the machine's own answers. The names come from a fixed table, and the Windows 7
 * or 8 test reads the finished name, so both follow the same table. The probe is one object shared
 * by the whole program.
 */
#include "card/uCardReaderMachine.h"

#include <string>

namespace card {

namespace {

// Built on first use, so it is ready even for code that runs during static initialization. Access
// to the probe itself is not locked.
TMachineProbe& Probe() {
    static TMachineProbe probe;
    return probe;
}

// The minor version as the decimal digits after the point: 10 is ".1", 51 ".51", 0 ".0".
std::string Fraction(uint32_t minor) {
    std::string digits = std::to_string(minor);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

// The fraction must be written without trailing zeros: 4.90 is matched by "9", and "90" would
// never match.
bool Is(const TPlatformVersion& v, uint32_t major, const char* fraction) {
    return v.Major == major && Fraction(v.Minor) == fraction;
}

const char* Suffix(const TPlatformVersion& v) {
    switch (v.Family) {
        case TPlatformFamily::Win32s: return "32";
        case TPlatformFamily::Windows9x:
            if (Is(v, 4, "0")) return "95";
            if (Is(v, 4, "1")) return "98";
            if (Is(v, 4, "9")) return "Me";
            return "9x";
        case TPlatformFamily::NT:
            if (Is(v, 3, "51")) return "NT 3.51";
            if (Is(v, 4, "0")) return "NT 4.0";
            if (Is(v, 5, "0")) return "2000";
            if (Is(v, 5, "1")) return "XP";
            if (Is(v, 5, "2")) return "2003";
            if (Is(v, 6, "0")) return "Vista";
            if (Is(v, 6, "1")) return "7";
            if (Is(v, 6, "2")) return "8";
            return "??";
        case TPlatformFamily::Other: break;
    }
    return "";
}

}  // namespace

std::u16string WindowsVersionName(const TPlatformVersion& AVersion) {
    const std::string name = std::string("Windows") + Suffix(AVersion);
    // Widening char by char is enough because the names are plain ASCII.
    return std::u16string(name.begin(), name.end());
}

bool IsWindows7Or8Version(const TPlatformVersion& AVersion) {
    const std::u16string name = WindowsVersionName(AVersion);
    return name == u"Windows7" || name == u"Windows8";
}

std::u16string ScPnPLogLine(bool AEnabled, bool AOk) {
    return std::u16string(u"Aplikace spuštěna s právem administrátora - ") +
           (AEnabled ? u"aktivace" : u"deaktivace") + u" Smart Card Plug and Play - " +
           (AOk ? u"ok" : u"chyba");
}

std::u16string DriverLogLine(bool AOk) {
    return std::u16string(
               u"Aplikace spuštěna s právem administrátora - instalace výchozího ovladače pro "
               u"čipové karty - ") +
           (AOk ? u"ok" : u"chyba");
}

// After the swap AProbe holds the former probe, so a test can pass the returned value back in to
// restore it.
TMachineProbe SetMachineProbe(TMachineProbe AProbe) {
    std::swap(Probe(), AProbe);
    return AProbe;
}

// The reference is to the shared object itself, so a later SetMachineProbe changes what it shows.
const TMachineProbe& MachineProbe() { return Probe(); }

}  // namespace card

/*
 * Loads the settings record from an INI file and saves it back, one key for each field, all in one
 * section. The load and save routines share key names and nothing else, so a key renamed in one
 * must be renamed in the other. The short overloads add the file beside the executable and, for
 * loading, the first-start action.
 */
#include "app/uNastaveni.h"

#include "app/uAutostart.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace app {

namespace {

// The file holds one byte of the format; ordinals the program never writes (above
// cfOldLibrary) would select no output at all, so they read as the default.
card::TChipIdFormat FormatFromFile(int32_t value) {
    // Only the low byte counts: 256 reads as ordinal 0, and -1 as 255. The range test below comes
    // before the cast, so no unnamed enumerator gets into the record.
    const auto ordinal = static_cast<uint8_t>(value & 0xFF);
    if (ordinal > static_cast<uint8_t>(card::TChipIdFormat::cfOldLibrary))
        return card::TChipIdFormat::cfHexa;
    return static_cast<card::TChipIdFormat>(ordinal);
}

}  // namespace

std::u16string SettingsFilePath() { return platform::ExeDirectory() + SettingsFileName; }

void LoadSettings(TNastaveni& ANastaveni, const std::u16string& AFilePath,
                  const std::function<void()>& AOnFirstStart) {
    // Loading writes no settings, so every load counts as a first start until a save has created
    // the file. An empty function is skipped, as calling it would throw.
    if (!platform::FileExists(AFilePath) && AOnFirstStart) AOnFirstStart();
    const platform::TIniFile ini(AFilePath);
    ANastaveni.Bublina = ini.ReadBool(SettingsSection, u"baloon", true);
    ANastaveni.PrehratZvuk = ini.ReadBool(SettingsSection, u"zvuk", true);
    ANastaveni.NeprehravatSystemoveZvuky = ini.ReadBool(SettingsSection, u"system", true);
    ANastaveni.Vuzedo = ini.ReadString(SettingsSection, u"vuzedo", u"");
    ANastaveni.AddCRLF = ini.ReadBool(SettingsSection, u"crlf", true);
    ANastaveni.OvladacInstalovan = ini.ReadBool(SettingsSection, u"inf", false);
    ANastaveni.ChipIdFormat = FormatFromFile(ini.ReadInteger(
        SettingsSection, u"format", static_cast<int32_t>(card::TChipIdFormat::cfHexa)));
}

void LoadSettings(TNastaveni& ANastaveni) {
    LoadSettings(ANastaveni, SettingsFilePath(), [] { SetAutostart(AutostartCommand(), true); });
}

void SaveSettings(const TNastaveni& ANastaveni, const std::u16string& AFilePath) {
    platform::TIniFile ini(AFilePath);
    ini.WriteBool(SettingsSection, u"baloon", ANastaveni.Bublina);
    ini.WriteBool(SettingsSection, u"zvuk", ANastaveni.PrehratZvuk);
    ini.WriteBool(SettingsSection, u"system", ANastaveni.NeprehravatSystemoveZvuky);
    ini.WriteBool(SettingsSection, u"crlf", ANastaveni.AddCRLF);
    ini.WriteBool(SettingsSection, u"inf", ANastaveni.OvladacInstalovan);
    ini.WriteString(SettingsSection, u"vuzedo", ANastaveni.Vuzedo);
    // The format is stored as its ordinal, so reordering the enumerators would change the meaning
    // of files already written.
    ini.WriteInteger(SettingsSection, u"format", static_cast<int32_t>(ANastaveni.ChipIdFormat));
}

void SaveSettings(const TNastaveni& ANastaveni) { SaveSettings(ANastaveni, SettingsFilePath()); }

}  // namespace app

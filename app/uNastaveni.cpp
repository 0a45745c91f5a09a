#include "app/uNastaveni.h"

#include <vector>

#include "app/uAutostart.h"
#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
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

// Moves a file too large to be settings out of the way; true when there was one.
bool PutAsideOversizedFile(const std::u16string& AFilePath) {
    const auto size = platform::FileSize(AFilePath);
    if (!size || *size <= MaxSettingsFileBytes) return false;
    // Where it cannot be moved, it stays and is still not read; the next save replaces it.
    try {
        platform::MoveFileOver(AFilePath, AFilePath + DamagedSettingsSuffix);
    } catch (const platform::Exception&) {
    }
    return true;
}

// What a save starts from: the file as it is, so that other sections and keys stay. A file that
// cannot be read or is damaged gives an empty start.
std::vector<uint8_t> ContentToKeep(const std::u16string& AFilePath) {
    try {
        if (platform::FileExists(AFilePath))
            return platform::ReadFileBytes(AFilePath, MaxSettingsFileBytes);
    } catch (const platform::Exception&) {
    }
    return {};
}

void WriteKeys(const TNastaveni& ANastaveni, const std::u16string& AFilePath) {
    platform::IniFile ini(AFilePath);
    ini.WriteBool(SettingsSection, u"baloon", ANastaveni.Bublina);
    ini.WriteBool(SettingsSection, u"zvuk", ANastaveni.PrehratZvuk);
    ini.WriteBool(SettingsSection, u"system", ANastaveni.NeprehravatSystemoveZvuky);
    ini.WriteBool(SettingsSection, u"crlf", ANastaveni.AddCRLF);
    ini.WriteBool(SettingsSection, u"inf", ANastaveni.OvladacInstalovan);
    ini.WriteString(SettingsSection, u"vuzedo", ANastaveni.Vuzedo);
    ini.WriteInteger(SettingsSection, u"format", static_cast<int32_t>(ANastaveni.ChipIdFormat));
    ini.UpdateFile();
}

}  // namespace

std::u16string SettingsFilePath() {
    return platform::ExeDirectory() + SettingsFileName;
}

void LoadSettings(TNastaveni& ANastaveni, const std::u16string& AFilePath,
                  const std::function<void()>& AOnFirstStart) {
    if (PutAsideOversizedFile(AFilePath)) {
        ANastaveni = TNastaveni{};
        return;
    }
    if (!platform::FileExists(AFilePath) && AOnFirstStart) AOnFirstStart();
    const platform::IniFile ini(AFilePath);
    ANastaveni.Bublina = ini.ReadBool(SettingsSection, u"baloon", true);
    ANastaveni.PrehratZvuk = ini.ReadBool(SettingsSection, u"zvuk", true);
    ANastaveni.NeprehravatSystemoveZvuky = ini.ReadBool(SettingsSection, u"system", true);
    ANastaveni.Vuzedo = ini.ReadString(SettingsSection, u"vuzedo", u"");
    ANastaveni.AddCRLF = ini.ReadBool(SettingsSection, u"crlf", true);
    ANastaveni.OvladacInstalovan = ini.ReadBool(SettingsSection, u"inf", false);
    ANastaveni.ChipIdFormat = FormatFromFile(ini.ReadInteger(
        SettingsSection, u"format", static_cast<int32_t>(card::TChipIdFormat::cfHexa)));
    // Nothing of the system's holds on to the file, so that a save can replace it.
    ini.UpdateFile();
}

void LoadSettings(TNastaveni& ANastaveni) {
    LoadSettings(ANastaveni, SettingsFilePath(), [] { SetAutostart(AutostartCommand(), true); });
}

void SaveSettings(const TNastaveni& ANastaveni, const std::u16string& AFilePath) {
    const std::u16string temp = AFilePath + SettingsTempSuffix;
    try {
        platform::WriteFileBytes(temp, ContentToKeep(AFilePath));
        WriteKeys(ANastaveni, temp);
        platform::MoveFileOver(temp, AFilePath);
    } catch (const platform::Exception&) {
        platform::RemoveFile(temp);
        throw platform::EIniFileException(u"Unable to write to " + AFilePath);
    }
}

void SaveSettings(const TNastaveni& ANastaveni) {
    SaveSettings(ANastaveni, SettingsFilePath());
}

}  // namespace app

#pragma once
// The user's settings: the record the main window keeps while it runs, and the INI file beside the
// program that holds it between runs.

#include <cstdint>
#include <functional>
#include <string>

#include "card/uCardReader.h"

namespace app {

struct TNastaveni {
    card::TChipIdFormat ChipIdFormat = card::TChipIdFormat::cfHexa;
    bool AddCRLF = true;                    // ENTER after the number
    bool Bublina = true;                    // balloon at the tray icon after a read
    bool PrehratZvuk = true;                // notification sound after a read
    bool NeprehravatSystemoveZvuky = true;  // device sounds off while the reader is polled
    bool OvladacInstalovan = false;         // the default card driver has been installed
    std::u16string Vuzedo;                  // the chosen reader
};

inline constexpr char16_t SettingsFileName[] = u"nastaveni.ini";
inline constexpr char16_t SettingsSection[] = u"nast";
// A settings file is a few hundred bytes; one over this size is damaged (or no settings file at
// all) and is not read: it is kept aside under the same name with this suffix, and the defaults
// hold.
inline constexpr uint64_t MaxSettingsFileBytes = 1024 * 1024;
inline constexpr char16_t DamagedSettingsSuffix[] = u".poskozeny";
// The copy that a save writes beside the file before it takes the file's place.
inline constexpr char16_t SettingsTempSuffix[] = u".tmp";

// "nastaveni.ini" in the executable's directory.
std::u16string SettingsFilePath();

// Fills the record from the file; a missing or unreadable key gives its default. When the file
// does not exist yet this is the first start: AOnFirstStart runs before anything is read (the
// program enters itself into the start-with-Windows list there). A file over
// MaxSettingsFileBytes is moved aside and gives the defaults (it is no first start).
void LoadSettings(TNastaveni& ANastaveni, const std::u16string& AFilePath,
                  const std::function<void()>& AOnFirstStart);
// The program's own: the file beside the executable, and start with Windows on the first start.
void LoadSettings(TNastaveni& ANastaveni);

// Writes every key, creating the file when needed; other sections and keys stay. The keys go into
// a copy beside the file that then replaces it in one step, so the file is never left half
// written (the session ending, a full disk). A refused write raises
// platform::EIniFileException "Unable to write to <file>" and leaves the file as it was.
void SaveSettings(const TNastaveni& ANastaveni, const std::u16string& AFilePath);
void SaveSettings(const TNastaveni& ANastaveni);

}  // namespace app

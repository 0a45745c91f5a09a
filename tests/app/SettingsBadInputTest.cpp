// Damaged and odd settings files: binary junk, a megabyte of other settings, UTF-16 and UTF-8 with
// a byte order mark (as editors save them), lines without "=", repeated sections and keys. Each is
// read without a crash, the settings it holds are taken, and a save afterwards loses nothing: what
// was saved is what the next start reads, and other sections stay. Natively through our own INI
// code, under Wine through the system's profile functions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/uNastaveni.h"
#include "tests/platform/TempFolder.h"

using app::TNastaveni;
using card::TChipIdFormat;
namespace fs = std::filesystem;

namespace {

std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::string Binary() {
    std::mt19937 random(17);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// As much as a settings file may hold: a bigger one is damaged (see NastaveniTest).
std::string Megabyte() {
    std::string text = "[jine]\r\n";
    for (int i = 0; text.size() < app::MaxSettingsFileBytes - 4096; ++i)
        text += "klic" + std::to_string(i) + "=hodnota " + std::to_string(i) + "\r\n";
    return text + "[nast]\r\nvuzedo=Ctecka 7\r\nformat=3\r\ncrlf=0\r\n";
}

struct Case {
    const char* what;
    std::string content;
    // What the file holds of the settings; unset fields keep their defaults.
    std::u16string reader;
    TChipIdFormat format;
    bool crlf, sound;
    // A section that must stay after a save.
    const char* keptSection;
};

class SettingsBadInput : public testing::Test {
protected:
    void SetUp() override { file_ = folder_ / "nastaveni.ini"; }
    std::u16string Path() const { return file_.u16string(); }
    TNastaveni Load() const {
        TNastaveni n;
        app::LoadSettings(n, Path(), nullptr);
        return n;
    }
    std::string Content() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ScopedTempFolder folder_{"vuzedo-settings"};
    const fs::path& dir_ = folder_.Dir();
    fs::path file_;
};

// A file without a byte order mark is in the system's ANSI code page on Windows: its names are
// ASCII here; Czech names come in the files that say their encoding.
TEST_F(SettingsBadInput, DamagedFilesAreReadAndSavedWithoutLoss) {
    const std::u16string plain = u"[nast]\r\nvuzedo=Čtečka 1\r\nformat=4\r\nzvuk=0\r\n";
    const Case cases[] = {
        {"binary junk", Binary(), u"", TChipIdFormat::cfHexa, true, true, nullptr},
        {"a megabyte of other settings before them", Megabyte(), u"Ctecka 7",
         TChipIdFormat::cfDecimal, false, true, "[jine]"},
        {"UTF-16 with a byte order mark", Utf16Le(plain), u"Čtečka 1", TChipIdFormat::cfOldLibrary,
         true, false, nullptr},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF[nast]\r\nvuzedo=Čtečka 1\r\nformat=4\r\nzvuk=0\r\n", u"Čtečka 1",
         TChipIdFormat::cfOldLibrary, true, false, nullptr},
        {"lines without \"=\"",
         "[nast]\r\njen text\r\nzvuk=0\r\n=\r\nbez rovnitka\r\nformat=1\r\n[jine\r\n", u"",
         TChipIdFormat::cfBinary, true, false, nullptr},
        {"repeated keys: the first counts",
         "[nast]\r\nformat=3\r\nformat=1\r\nzvuk=0\r\nzvuk=1\r\n", u"", TChipIdFormat::cfDecimal,
         true, false, nullptr},
        {"a repeated section: the first counts",
         "[nast]\r\nformat=3\r\n[jine]\r\na=b\r\n[nast]\r\nformat=1\r\n", u"",
         TChipIdFormat::cfDecimal, true, true, "[jine]"},
        {"only line feeds, blanks and another letter case",
         "[NAST]\n  vuzedo = Ctecka 2  \nFORMAT=3\n", u"Ctecka 2", TChipIdFormat::cfDecimal, true,
         true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.content; }
        const TNastaveni read = Load();
        EXPECT_EQ(read.Vuzedo, c.reader);
        EXPECT_EQ(read.ChipIdFormat, c.format);
        EXPECT_EQ(read.AddCRLF, c.crlf);
        EXPECT_EQ(read.PrehratZvuk, c.sound);

        // The user's choices are saved over it and read back at the next start, all of them.
        TNastaveni chosen;
        chosen.Vuzedo = u"Čtečka ACS 0 – přední pult";
        chosen.ChipIdFormat = TChipIdFormat::cfBinary;
        chosen.AddCRLF = false;
        chosen.Bublina = false;
        chosen.PrehratZvuk = false;
        chosen.NeprehravatSystemoveZvuky = false;
        chosen.OvladacInstalovan = true;
        ASSERT_NO_THROW(app::SaveSettings(chosen, Path()));
        const TNastaveni back = Load();
        EXPECT_EQ(back.Vuzedo, chosen.Vuzedo);
        EXPECT_EQ(back.ChipIdFormat, chosen.ChipIdFormat);
        EXPECT_EQ(back.AddCRLF, chosen.AddCRLF);
        EXPECT_EQ(back.Bublina, chosen.Bublina);
        EXPECT_EQ(back.PrehratZvuk, chosen.PrehratZvuk);
        EXPECT_EQ(back.NeprehravatSystemoveZvuky, chosen.NeprehravatSystemoveZvuky);
        EXPECT_EQ(back.OvladacInstalovan, chosen.OvladacInstalovan);
        if (c.keptSection) {
            // Searched in the file's bytes: the sections of these cases are ASCII.
            EXPECT_NE(Content().find(c.keptSection), std::string::npos);
        }
    }
}

TEST_F(SettingsBadInput, ReaderNamesOfEveryKindSurviveASave) {
    const std::u16string names[] = {
        std::u16string(10000, u'Č'),
        u"Čtečka ěščřžýáíéúů ĚŠČŘŽÝÁÍÉÚŮ 0",
        u"Reader; with = signs [and] \"quotes\"",
    };
    for (const std::u16string& name : names) {
        SCOPED_TRACE(name.size());
        TNastaveni chosen;
        chosen.Vuzedo = name;
        ASSERT_NO_THROW(app::SaveSettings(chosen, Path()));
        EXPECT_EQ(Load().Vuzedo, name);
        fs::remove(file_);
    }
}

}  // namespace

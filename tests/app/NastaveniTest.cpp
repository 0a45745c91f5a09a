// Settings semantics through the platform's profile functions: natively our own INI code, on
// Windows (under Wine) the system's.
#include "app/uNastaveni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "tests/platform/TempFolder.h"

using namespace app;
using card::TChipIdFormat;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder. SetUp only forms the path and creates no file, so a
// test that writes nothing before Load runs the start without a settings file.
class Nastaveni : public ::testing::Test {
protected:
    void SetUp() override { file_ = folder_ / "nastaveni.ini"; }

    std::u16string Path() const { return file_.u16string(); }
    void Write(const std::string& content) const {
        // Binary mode keeps "\r\n" as given on every platform. The stream is a temporary, so it is
        // flushed and closed at the end of this statement, before a Load can open the file;
        // opening also truncates, which lets the table tests write over the previous case.
        std::ofstream(file_, std::ios::binary) << content;
    }
    std::string Content() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file's non-empty lines without their line breaks.
    std::vector<std::string> Lines() const {
        // Splits at "\n" and drops a trailing "\r", so both kinds of line end compare equal.
        // Skipping empty lines means the tests pin the order of keys and sections, not the spacing
        // between them.
        std::vector<std::string> lines;
        std::stringstream s(Content());
        for (std::string line; std::getline(s, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    // Reads the file over a deliberately stale object. The callback adds one to the caller's
    // counter on a first start; without a counter it does nothing.
    TNastaveni Load(int* firstStarts = nullptr) const {
        TNastaveni n;
        // Values that no default has, so that every field is seen to be read.
        n.ChipIdFormat = TChipIdFormat::cfBinary;
        n.AddCRLF = n.Bublina = n.PrehratZvuk = n.NeprehravatSystemoveZvuky = false;
        n.OvladacInstalovan = true;
        n.Vuzedo = u"stale";
        LoadSettings(n, Path(), [firstStarts] {
            if (firstStarts) ++*firstStarts;
        });
        return n;
    }

    ScopedTempFolder folder_{"vuzedo-nast"};
    // Bound to folder_, so it must stay declared after it: members are initialised in the order of
    // declaration.
    const fs::path& dir_ = folder_.Dir();
    fs::path file_;
};

// The defaults are spelled out rather than compared with a fresh TNastaveni, so a changed default
// fails here instead of moving both sides at once.
void ExpectDefaults(const TNastaveni& n) {
    EXPECT_TRUE(n.Bublina);
    EXPECT_TRUE(n.PrehratZvuk);
    EXPECT_TRUE(n.NeprehravatSystemoveZvuky);
    EXPECT_TRUE(n.AddCRLF);
    EXPECT_FALSE(n.OvladacInstalovan);
    EXPECT_EQ(n.Vuzedo, u"");
    EXPECT_EQ(n.ChipIdFormat, TChipIdFormat::cfHexa);
}

}  // namespace

TEST_F(Nastaveni, FirstStartWithoutFileGivesDefaultsAndRegistersOnce) {
    int firstStarts = 0;
    ExpectDefaults(Load(&firstStarts));
    EXPECT_EQ(firstStarts, 1);
    EXPECT_FALSE(fs::exists(file_));  // not created until the first save
}

TEST_F(Nastaveni, ExistingFileIsNoFirstStart) {
    // An empty file holds no key, yet it counts: whether the file exists decides a first start,
    // not what is in it.
    Write("");
    int firstStarts = 0;
    ExpectDefaults(Load(&firstStarts));
    EXPECT_EQ(firstStarts, 0);
}

// Only the low byte of the number counts: 259 is 256 + 3 and reads as 3, cfDecimal; -254 is -256 +
// 2 and reads as 2, cfHexa. Low bytes above 4, text that is not wholly a number and numbers too
// big for an integer all give cfHexa.
TEST_F(Nastaveni, FormatValues) {
    const struct {
        const char* Text;
        TChipIdFormat Format;
    } cases[] = {
        {"0", TChipIdFormat::cfUdefined}, {"1", TChipIdFormat::cfBinary},
        {"3", TChipIdFormat::cfDecimal},  {"4", TChipIdFormat::cfOldLibrary},
        {"258", TChipIdFormat::cfHexa},   {"259", TChipIdFormat::cfDecimal},
        {"-254", TChipIdFormat::cfHexa},  {"0x3", TChipIdFormat::cfDecimal},
        {"5", TChipIdFormat::cfHexa},     {"255", TChipIdFormat::cfHexa},
        {"abc", TChipIdFormat::cfHexa},   {"3x", TChipIdFormat::cfHexa},
        {"", TChipIdFormat::cfHexa},      {"99999999999", TChipIdFormat::cfHexa},
    };
    for (const auto& c : cases) {
        Write(std::string("[nast]\r\nformat=") + c.Text + "\r\n");
        EXPECT_EQ(Load().ChipIdFormat, c.Format) << "format=" << c.Text;
    }
}

// Any number but 0 is true, 7 and -1 included, and blanks around it are ignored. Empty or
// non-numeric text falls back to the key's own default, which is why "yes" is expected true for
// one key and false for the other.
TEST_F(Nastaveni, BooleanValues) {
    const struct {
        const char* Text;
        bool Default, Value;
    } cases[] = {
        {"yes", true, true}, {"0", true, false},    {"7", true, true},  {"-1", true, true},
        {"", true, true},    {"yes", false, false}, {"1", false, true}, {" 0 ", true, false},
    };
    for (const auto& c : cases) {
        // "baloon" defaults to True, "inf" to False.
        const char* key = c.Default ? "baloon" : "inf";
        Write(std::string("[nast]\r\n") + key + "=" + c.Text + "\r\n");
        const TNastaveni n = Load();
        EXPECT_EQ(c.Default ? n.Bublina : n.OvladacInstalovan, c.Value) << key << "=" << c.Text;
    }
}

TEST_F(Nastaveni, EveryKeyReachesItsField) {
    // Every value differs from its key's default, so a key looked up under a wrong name would
    // return the default and fail. The blanks around the reader's name are trimmed, those inside
    // it stay.
    Write(
        "[nast]\r\nbaloon=0\r\nzvuk=0\r\nsystem=0\r\nvuzedo= ACS ACR122U PICC 0 \r\ncrlf=0\r\n"
        "inf=1\r\nformat=3\r\n");
    const TNastaveni n = Load();
    EXPECT_FALSE(n.Bublina);
    EXPECT_FALSE(n.PrehratZvuk);
    EXPECT_FALSE(n.NeprehravatSystemoveZvuky);
    EXPECT_FALSE(n.AddCRLF);
    EXPECT_TRUE(n.OvladacInstalovan);
    EXPECT_EQ(n.Vuzedo, u"ACS ACR122U PICC 0");
    EXPECT_EQ(n.ChipIdFormat, TChipIdFormat::cfDecimal);
}

TEST_F(Nastaveni, OnlyTheSectionNastCounts) {
    // The keys under [jine] would switch Bublina off and set a reader if the section were ignored.
    Write("[jine]\r\nbaloon=0\r\nvuzedo=X\r\n[NAST]\r\nZVUK=0\r\n");
    const TNastaveni n = Load();
    EXPECT_TRUE(n.Bublina);
    EXPECT_EQ(n.Vuzedo, u"");
    EXPECT_FALSE(n.PrehratZvuk);  // names compare without regard to case
}

TEST_F(Nastaveni, FreshFileHoldsTheKeysInWriteOrder) {
    TNastaveni n;
    n.Vuzedo = u"Virtual PCD 00 00";
    n.ChipIdFormat = TChipIdFormat::cfOldLibrary;
    n.OvladacInstalovan = true;
    n.AddCRLF = false;
    SaveSettings(n, Path());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"[nast]", "baloon=1", "zvuk=1", "system=1", "crlf=0",
                                        "inf=1", "vuzedo=Virtual PCD 00 00", "format=4"}));
    EXPECT_FALSE(fs::exists(dir_ / "nastaveni.ini.tmp"));  // the copy took the file's place
}

TEST_F(Nastaveni, SaveLeavesOtherSectionsAndKeysAlone) {
    // The section nast stands in the middle on purpose: keys added at the end of the file would
    // land in [dalsi] and not be found at the next load. A key already present, baloon, changes
    // its value in place.
    Write("[jine]\r\nklic=hodnota\r\n[nast]\r\nvlastni=ano\r\nbaloon=1\r\n[dalsi]\r\nx=1\r\n");
    TNastaveni n;
    n.Bublina = false;
    SaveSettings(n, Path());
    // Our keys that were missing are added to the end of the section, once.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"[jine]", "klic=hodnota", "[nast]", "vlastni=ano",
                                        "baloon=0", "zvuk=1", "system=1", "crlf=1", "inf=0",
                                        "vuzedo=", "format=2", "[dalsi]", "x=1"}));
}

TEST_F(Nastaveni, RoundTripKeepsEveryField) {
    TNastaveni saved;
    saved.ChipIdFormat = TChipIdFormat::cfBinary;
    saved.AddCRLF = false;
    saved.Bublina = false;
    saved.PrehratZvuk = true;
    saved.NeprehravatSystemoveZvuky = false;
    saved.OvladacInstalovan = true;
    saved.Vuzedo = u"Čtečka karet 0";  // Czech letters: the system's code page keeps them
    SaveSettings(saved, Path());
    const TNastaveni n = Load();
    EXPECT_EQ(n.ChipIdFormat, saved.ChipIdFormat);
    EXPECT_EQ(n.AddCRLF, saved.AddCRLF);
    EXPECT_EQ(n.Bublina, saved.Bublina);
    EXPECT_EQ(n.PrehratZvuk, saved.PrehratZvuk);
    EXPECT_EQ(n.NeprehravatSystemoveZvuky, saved.NeprehravatSystemoveZvuky);
    EXPECT_EQ(n.OvladacInstalovan, saved.OvladacInstalovan);
    EXPECT_EQ(n.Vuzedo, saved.Vuzedo);
}

TEST_F(Nastaveni, FileRemovedWhileRunningIsWrittenAgainWhole) {
    TNastaveni n;
    SaveSettings(n, Path());
    ASSERT_TRUE(fs::exists(file_));
    fs::remove(file_);
    // One field differs from the first save, yet all the keys are expected: a save writes the
    // whole set, not just what changed.
    n.PrehratZvuk = false;
    SaveSettings(n, Path());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[nast]", "baloon=1", "zvuk=0", "system=1",
                                                 "crlf=1", "inf=0", "vuzedo=", "format=2"}));
}

TEST_F(Nastaveni, UnwritableLocationRaisesWithThePath) {
    const std::u16string path = (dir_ / "missing folder" / "nastaveni.ini").u16string();
    try {
        SaveSettings(TNastaveni{}, path);
        // FAIL returns from the test, so a save that wrongly succeeds is reported here and the
        // checks below are not reached.
        FAIL() << "no exception";
    } catch (const platform::EIniFileException& e) {
        EXPECT_EQ(e.Message(), u"Unable to write to " + path);
    }
    // The save must not create the missing folder either.
    EXPECT_FALSE(fs::exists(dir_ / "missing folder"));
}

// A save that cannot write its copy leaves the file as it was, not a part of its keys.
TEST_F(Nastaveni, FailedSaveLeavesTheFileAsItWas) {
    const std::string before = "[nast]\r\nbaloon=0\r\nzvuk=0\r\n";
    Write(before);
    // A folder under the copy's name makes it impossible to open the copy for writing.
    fs::create_directory(dir_ / "nastaveni.ini.tmp");
    TNastaveni n;
    n.Vuzedo = u"Jiná čtečka";
    try {
        SaveSettings(n, Path());
        FAIL() << "no exception";
    } catch (const platform::EIniFileException& e) {
        // The message names the settings file, not the copy that failed.
        EXPECT_EQ(e.Message(), u"Unable to write to " + Path());
    }
    // Compares the raw bytes, so even a changed line end would show.
    EXPECT_EQ(Content(), before);
}

// No real settings file comes near a megabyte: a bigger one is damaged. It is not read (nor held
// in memory), it is kept aside for whoever wants to look, the defaults hold, and the next save
// writes a clean file.
TEST_F(Nastaveni, OversizedFileIsKeptAsideAndTheDefaultsHold) {
    const struct {
        size_t size;
        bool damaged;
    } cases[] = {{MaxSettingsFileBytes, false}, {MaxSettingsFileBytes + 1, true}};
    // The limit is inclusive: a file of exactly MaxSettingsFileBytes is read, one byte more is set
    // aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        fs::remove(dir_ / "nastaveni.ini.poskozeny");
        std::string content = "[nast]\r\nzvuk=0\r\nvuzedo=Stara\r\n";
        // The padding becomes one last line without "=", so the settings before it are valid at
        // both sizes and size alone decides.
        content.resize(c.size, 'x');
        Write(content);
        int firstStarts = 0;
        const TNastaveni n = Load(&firstStarts);
        // The damaged file is gone after the load, but it was there at the start, so this is no
        // first start.
        EXPECT_EQ(firstStarts, 0);
        EXPECT_EQ(fs::exists(dir_ / "nastaveni.ini.poskozeny"), c.damaged);
        if (!c.damaged) {
            EXPECT_FALSE(n.PrehratZvuk);
            EXPECT_EQ(n.Vuzedo, u"Stara");
            continue;
        }
        // The full size shows that the whole file was kept, not a shortened copy.
        EXPECT_EQ(fs::file_size(dir_ / "nastaveni.ini.poskozeny"), c.size);
        EXPECT_FALSE(fs::exists(file_));
        ExpectDefaults(n);
        SaveSettings(n, Path());
        EXPECT_EQ(Lines(), (std::vector<std::string>{"[nast]", "baloon=1", "zvuk=1", "system=1",
                                                     "crlf=1", "inf=0", "vuzedo=", "format=2"}));
    }
}

// A damaged file that cannot be moved aside is still not read, and a save replaces it.
TEST_F(Nastaveni, OversizedFileThatCannotBeMovedIsReplacedBySave) {
    Write(std::string(MaxSettingsFileBytes + 10, 'x'));
    fs::create_directory(dir_ / "nastaveni.ini.poskozeny");
    // With something inside, the folder can be neither replaced by a rename nor removed as an
    // empty one, so the name stays taken.
    fs::create_directory(dir_ / "nastaveni.ini.poskozeny" / "obsazeno");
    int firstStarts = 0;
    const TNastaveni n = Load(&firstStarts);
    EXPECT_EQ(firstStarts, 0);
    EXPECT_EQ(n.Vuzedo, u"");
    SaveSettings(n, Path());
    // The section line and its seven keys; a surviving line of junk would make nine.
    EXPECT_EQ(Lines().size(), 8u);
}

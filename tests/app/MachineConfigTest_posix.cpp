// Outside Windows the machine configuration changes nothing and reports False; what it logs
// follows the Windows rules (a non-NT platform counts as administrator-run).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card/uCardReader.h"
#include "card/uCardReaderMachine.h"
#include "tests/platform/TempFolder.h"

using namespace card;
namespace fs = std::filesystem;

TEST(MachineConfig, NothingChangesAndOnlyThePolicyFailureIsLogged) {
    const ScopedTempFolder dir("vuzedo-machine-posix");
    const fs::path log = dir / "error_log.txt";
    {
        TCardReader reader;
        reader.SetLogErrorToFile(true);
        reader.SetLogErrorFilePath(log.u16string());
        const std::u16string lastError = reader.LastError();
        EXPECT_FALSE(reader.SetPlugUnplugDeviceSound(false));
        EXPECT_FALSE(reader.InstallDefaultCardDriver(u"", nullptr));
        EXPECT_FALSE(fs::exists(log));
        EXPECT_FALSE(reader.SetSmartCardPlugAndPlay(false));
        EXPECT_EQ(reader.LastError(), lastError);
    }
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    // The log is in the system's ANSI code page; compare the ASCII tail of the line.
    EXPECT_TRUE(lines[0].ends_with("deaktivace Smart Card Plug and Play - chyba")) << lines[0];
}

// TCardReader bound by name at run time to the test libraries fakescard.dll (all eight exports)
// and fakescard_nostatus.dll (no SCardStatusW), under Wine.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "card/uCardReader.h"
#include "card/uCardReaderWatcher.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/ScopedWin.h"

using card::TCardReader;
using testing::ElementsAre;

namespace {

// Construction reports kNotFound when no library could be loaded. kMissing comes later, from an
// operation that finds its entry points incomplete, so the two are checked at different moments.
const std::u16string kMissing = u"Některé funkce pro práci s kartou nebyly v knihovně nalezeny";
const std::u16string kNotFound = u"Knihovna \"Winscard.dll\" nebyla nalezena";
const std::u16string kServiceNotStarted = u"Nepodařilo se spustit službu pro komunikaci se čtečkou";

// Joins without adding a separator, so ExeDirectory() has to end with one.
std::u16string Beside(const char16_t* name) {
    return platform::ExeDirectory() + name;
}

// The test's own handle on a test library, for its script and call log.
class FakeLibrary {
public:
    // Windows keeps one instance of a DLL per process, so a script set through this handle also
    // steers a TCardReader that loaded the same path. The temporary path lives until LoadLibraryW
    // returns.
    explicit FakeLibrary(const char16_t* name)
        : module_(LoadLibraryW(reinterpret_cast<const wchar_t*>(Beside(name).c_str()))) {
        script_ = reinterpret_cast<void(WINAPI*)(const char*)>(
            reinterpret_cast<void*>(GetProcAddress(module_.Get(), "FakeScript")));
        log_ = reinterpret_cast<const char*(WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(module_.Get(), "FakeCallLog")));
    }
    // Script and Calls go through these pointers unchecked, so a test asks this first.
    bool Usable() const { return script_ && log_; }
    void Script(const char* text) { script_(text); }
    // One entry per logged line. An empty log gives an empty vector, and a final newline adds no
    // empty entry.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        std::istringstream in(log_());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    // Keeps the code behind script_ and log_ loaded for as long as they may be called.
    platform::ScopedLibrary module_;
    void(WINAPI* script_)(const char*) = nullptr;
    const char*(WINAPI* log_)() = nullptr;
};

class CardReaderDllTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, which would otherwise call null
        // pointers.
        ASSERT_TRUE(fake.Usable());
        fake.Script("");
        // This name stands in wherever a test passes no reader name or an empty one. Its letters
        // outside ASCII show whether it reaches the library unharmed.
        reader.SetCardReader(u"Čtečka 1");
    }
    // Declared before the reader and so destroyed after it: the library stays loaded for the
    // reader's whole life.
    FakeLibrary fake{u"fakescard.dll"};
    TCardReader reader{Beside(u"fakescard.dll")};
};

// Binary mode keeps the \r\n that the log test compares. A file that cannot be opened gives an
// empty string.
std::string FileBytes(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Wine has no smart-card service: construction completes, says so, and the object stays usable.
TEST(CardReaderDllService, WithoutTheSmartCardServiceConstructionReportsItAndGoesOn) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    ASSERT_NE(manager, nullptr);
    SC_HANDLE service = OpenServiceW(manager, L"SCardSvr", SERVICE_QUERY_STATUS);
    // The answer is kept as a bool so that both handles are closed before the assertion below can
    // leave the test.
    const bool present = service != nullptr;
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);

    ASSERT_FALSE(present) << "this Wine has an SCardSvr service";

    FakeLibrary fake(u"fakescard.dll");
    TCardReader reader(Beside(u"fakescard.dll"));
    // Has to be read before the first operation, since the successful listing below clears it.
    EXPECT_EQ(reader.LastError(), kServiceNotStarted);
    EXPECT_EQ(reader.ChipIdFormat(), card::TChipIdFormat::cfHexa);
    fake.Script("readers=r");
    EXPECT_EQ(reader.GetCardReaderList(false, u"|"), u"r|");
    EXPECT_EQ(reader.LastError(), u"");
}

TEST_F(CardReaderDllTest, ReaderListThroughTheLibrary) {
    fake.Script("readers=B-reader|a-reader");
    // The names are sorted without regard to case: by plain code units "B-reader" (0x42) would
    // precede "a-reader" (0x61). The prompt stays first, outside the sorting.
    EXPECT_EQ(reader.GetCardReaderList(true, u"|"), u"vyberte čtečku karet|a-reader|B-reader|");
    EXPECT_EQ(reader.LastError(), u"");
    // Length FFFFFFFF asks the library to allocate the list itself, hence the SCardFreeMemory,
    // which comes before the context is released.
    EXPECT_THAT(fake.Calls(), ElementsAre("SCardEstablishContext scope=0",
                                          "SCardListReadersW groups=null length=FFFFFFFF",
                                          "SCardFreeMemory list", "SCardReleaseContext 1001"));

    // With no reader available the prompt is still returned; only LastError tells the difference.
    fake.Script("list=8010002E");
    EXPECT_EQ(reader.GetCardReaderList(true, u"|"), u"vyberte čtečku karet|");
    EXPECT_EQ(reader.LastError(), u"Dedovo zadav není připojena");
    // The last name has to be taken even when the list lacks its closing terminator.
    fake.Script("readers-unterminated=x|y");
    EXPECT_EQ(reader.GetCardReaderList(false, u","), u"x,y,");
}

TEST_F(CardReaderDllTest, ReadCallsInOrderWithWideReaderName) {
    fake.Script("response=04A21B3C9000\nprotocol=1");
    EXPECT_TRUE(reader.GetCardReaderOnline());
    // The trailing 9000 is the card's status and is cut off. The bytes 04 A2 1B 3C, read as one
    // big-endian number, are 0x04A21B3C = 77732668.
    EXPECT_EQ(reader.ReadChipId(u"", card::TChipIdFormat::cfOldLibrary), u"77732668");
    EXPECT_EQ(reader.LastError(), u"");
    // Context 1001 belongs to GetCardReaderOnline. ReadChipId takes two: 1002 to probe the card's
    // state and 1003 to transmit. The scripted protocol 1 returns as pci=1.
    EXPECT_THAT(
        fake.Calls(),
        ElementsAre("SCardEstablishContext scope=0", "SCardConnectW Čtečka 1 share=2 protocols=3",
                    "SCardReleaseContext 1001", "SCardEstablishContext scope=0",
                    "SCardConnectW Čtečka 1 share=2 protocols=3", "SCardStatusW name=1024 atr=32",
                    "SCardDisconnect disposition=2", "SCardReleaseContext 1002",
                    "SCardEstablishContext scope=0", "SCardConnectW Čtečka 1 share=2 protocols=3",
                    "SCardTransmit pci=1/8 apdu=FFCA000000 recvpci=null room=258",
                    "SCardDisconnect disposition=2", "SCardReleaseContext 1003"));
}

TEST_F(CardReaderDllTest, CardLiftedBetweenProbeAndRead) {
    // Values after a comma answer successive calls: the probe connects, the read's own connection
    // finds the card gone. That yields a hint in place of the number and no error, whereas a first
    // connection failing this way is an error in the table below.
    fake.Script("connect=0,80100069");
    EXPECT_EQ(reader.ReadChipId(), u"přidržte kartu u čtečky déle");
    EXPECT_EQ(reader.LastError(), u"");
}

TEST_F(CardReaderDllTest, LastErrorAfterEachOperation) {
    // The same establish failure reads differently for a listing and for an online check. A
    // response ending in 6A81 instead of 9000 is an error even though number bytes precede it.
    const struct {
        const char* script;
        int operation;  // 0 list, 1 online, 2 read
        std::u16string error;
    } cases[] = {
        {"establish=8010001D", 0, u"Služba zajišťující komunikaci s čtečkou není spuštěna"},
        {"establish=8010001D", 1, u"Ve funkci \"SCardEstablishContext\" došlo k chybě 0x8010001D"},
        {"connect=80100009", 1, u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009"},
        {"connect=80100069", 2, u"Karta odebrána z dosahu čtečky"},
        {"state=2", 2, u""},
        {"response=04A21B3C6A81", 2, u"Chyba při volání funkce \"SCardTransmit\""},
        {"response=04A21B3C9000\nrelease=0,80100003", 2,
         u"Ve funkci \"SCardReleaseContext\" došlo k chybě 0x80100003"},
    };
    // One reader serves all rows, so each row also shows that the previous error was replaced; the
    // "state=2" row expects it cleared.
    for (const auto& c : cases) {
        fake.Script(c.script);
        if (c.operation == 0) reader.GetCardReaderList(false, u"|");
        if (c.operation == 1) reader.GetCardReaderOnline();
        if (c.operation == 2) reader.ReadChipId();
        EXPECT_EQ(reader.LastError(), c.error) << c.script;
    }
    // The loop looked only at LastError, so the last row is run again for its return value.
    fake.Script("response=04A21B3C9000\nrelease=0,80100003");
    EXPECT_EQ(reader.ReadChipId(), u"04A21B3C");  // the release failure keeps the number
}

TEST_F(CardReaderDllTest, LogIsWrittenInTheAnsiCodePage) {
    // The expected bytes below hold only in this code page.
    ASSERT_EQ(GetACP(), 1250u);  // the test environment's Czech locale
    const std::u16string path = Beside(u"card_dll_log.txt");
    // A log left by an earlier run must not be mistaken for this one's; removing an absent file is
    // no error.
    std::filesystem::remove(std::filesystem::path(path));
    reader.SetLogErrorFilePath(path);
    reader.SetLogErrorToFile(true);
    fake.Script("establish=8010001D");
    reader.GetCardReaderList(false, u"|");
    const std::string log = FileBytes(path);
    // Removed before the checks, so that a failing one leaves no file behind.
    std::filesystem::remove(std::filesystem::path(path));
    // "Služba zajišťující komunikaci s čtečkou není spuštěna" in code page 1250.
    const std::string text =
        "Slu\x9E"
        "ba zaji\x9A\x9Duj\xED"
        "c\xED komunikaci s \xE8te\xE8kou nen\xED spu\x9At\xECna\r\n";
    // Guards the unsigned subtraction below. The literal above is split after \x9E and \xED
    // because a hex escape would swallow the following "b" or "c" as further digits.
    ASSERT_GT(log.size(), text.size());
    // Only the end of the entry is compared; what precedes the message is left open except for the
    // ": " before it.
    EXPECT_EQ(log.substr(log.size() - text.size()), text);
    EXPECT_EQ(log.substr(log.size() - text.size() - 2, 2), ": ");
}

TEST_F(CardReaderDllTest, UnwritableLogRaisesWithTheContextReleased) {
    reader.SetLogErrorFilePath(Beside(u"no such folder\\log.txt"));
    reader.SetLogErrorToFile(true);
    fake.Script("connect=80100009");
    EXPECT_THROW(reader.GetCardReaderOnline(), platform::EInOutError);
    // The error is recorded before the log is written, so it survives the exception.
    EXPECT_EQ(reader.LastError(), u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009");
    EXPECT_EQ(fake.Calls().back(), "SCardReleaseContext 1001");
}

TEST(CardReaderDllBinding, LibraryWithoutOneExportLoadsSilentlyAndEveryOperationSaysSo) {
    FakeLibrary fake(u"fakescard_nostatus.dll");
    ASSERT_TRUE(fake.Usable());
    TCardReader reader(Beside(u"fakescard_nostatus.dll"));
    EXPECT_NE(reader.LastError(), kNotFound);
    EXPECT_NE(reader.LastError(), kMissing);
    fake.Script("readers=r");
    // Not even the prompt is returned, unlike the case of a library that merely has no readers.
    EXPECT_EQ(reader.GetCardReaderList(true, u"|"), u"");
    EXPECT_EQ(reader.LastError(), kMissing);
    EXPECT_FALSE(reader.GetCardReaderOnline(u"r"));
    EXPECT_EQ(reader.ReadChipId(u"r"), u"");
    EXPECT_EQ(reader.LastError(), kMissing);
    // The entry points are checked as a whole before the first call, so the exports that do exist
    // are not touched either.
    EXPECT_TRUE(fake.Calls().empty());
}

TEST(CardReaderDllBinding, LibraryWithoutTheWaitEntryPointsGetsNoWatcherAndWorksAsEver) {
    FakeLibrary fake(u"fakescard.dll");
    ASSERT_TRUE(fake.Usable());
    TCardReader reader(Beside(u"fakescard.dll"));
    // A watcher needs SCardGetStatusChangeW and SCardCancel besides the eight; the null result
    // leaves the reader itself working.
    EXPECT_EQ(reader.CreateWatcher([] {}), nullptr);
    fake.Script("readers=r");
    EXPECT_EQ(reader.GetCardReaderList(false, u"|"), u"r|");
    EXPECT_EQ(reader.LastError(), u"");
}

TEST(CardReaderDllBinding, FileThatIsNoLibraryIsReportedAsTheSystemLibraryMissing) {
    const std::u16string path = Beside(u"not_a_library.dll");
    {
        // The inner block closes the stream, so the text is on disk and the file free before the
        // reader tries to load it.
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out << "this is no library";
    }
    TCardReader reader(path);
    std::filesystem::remove(std::filesystem::path(path));
    // A file that exists but fails to load is not replaced by the system's library, unlike the
    // missing file in the next test.
    EXPECT_EQ(reader.LastError(), kNotFound);
    EXPECT_EQ(reader.ChipIdFormat(), card::TChipIdFormat::cfHexa);
    EXPECT_EQ(reader.GetCardReaderList(false, u"|"), u"");
    EXPECT_EQ(reader.LastError(), kMissing);
}

TEST(CardReaderDllBinding, MissingFileMeansThePlatformsOwnLibrary) {
    for (const std::u16string& path : {std::u16string(), Beside(u"no_such_library.dll")}) {
        TCardReader reader(path);
        // Only the two binding messages are ruled out, since what else is reported depends on the
        // platform's service.
        EXPECT_NE(reader.LastError(), kNotFound);
        // Wine's own winscard.dll exports all eight: operations reach it (and fail there).
        reader.GetCardReaderList(false, u"|");
        EXPECT_NE(reader.LastError(), kMissing);
    }
}

// TCardReader's logic against a scripted library in the same process: the context bracket, the
// order of calls, every report text, when LastError is cleared, and the error log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/uUtils.h"
#include "card/uCardReader.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tests/card/FakeBinding.h"

using card::TChipIdFormat;
using fakepcsc::Fake;
using fakepcsc::TestCardReader;
using testing::ElementsAre;

namespace {

// Splits a call log into one entry per call; an empty log gives an empty vector, not one empty
// entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Lets a UTF-16 text be streamed into an assertion message.
std::string U8(const std::u16string& s) {
    return platform::Utf16ToUtf8(s);
}

const std::u16string kMissing = u"Některé funkce pro práci s kartou nebyly v knihovně nalezeny";
const std::u16string kNoReader = u"Není vybrána dedovo zadav";
const std::u16string kRemoved = u"Karta odebrána z dosahu čtečky";
const std::u16string kHoldLonger = u"přidržte kartu u čtečky déle";
const std::u16string kBadStatusWord = u"Chyba při volání funkce \"SCardTransmit\"";

// Fixture with a scripted library and a reader bound to it, already set to Reader 0. Setting the
// name calls nothing in the library, so a test's call log begins with its own operations.
class CardReaderTest : public testing::Test {
protected:
    void SetUp() override { reader.SetCardReader(u"Reader 0"); }
    std::vector<std::string> Calls() const { return Lines(fake.CallLog()); }

    // Declared before the reader, so the fake exists when the binding is made and is destroyed
    // after the reader that calls it.
    Fake fake;
    TestCardReader reader{fakepcsc::Bind(fake)};
};

// Reads with the given transmit answer in the given format.
std::pair<std::u16string, std::u16string> ReadWith(const std::string& response,
                                                   TChipIdFormat format) {
    // A new fake and reader for every reading keep one answer from affecting the next.
    Fake fake;
    TestCardReader reader(fakepcsc::Bind(fake));
    fake.Script("response=" + response);
    const std::u16string id = reader.ReadChipId(u"R", format);
    // LastError is taken after the read, which sets or clears it.
    return {id, reader.LastError()};
}

}  // namespace

// Built without the second argument, the object makes no check of the service, so even the call
// log is empty.
TEST(CardReaderConstruction, BoundObjectStartsCleanWithHexaFormat) {
    Fake fake;
    TestCardReader reader(fakepcsc::Bind(fake));
    EXPECT_EQ(reader.LastError(), u"");
    EXPECT_EQ(reader.ChipIdFormat(), TChipIdFormat::cfHexa);
    EXPECT_EQ(reader.CardReader(), u"");
    EXPECT_EQ(reader.LogErrorFilePath(), u"");
    EXPECT_FALSE(reader.LogErrorToFile());
    EXPECT_EQ(fake.CallLog(), "");  // no context kept or opened ahead of time
}

TEST(CardReaderConstruction, UnloadedLibraryIsReportedAndEveryOperationLacksFunctions) {
    card::TPcscBinding unloaded;  // Loaded false
    // The second argument asks for the constructor's checks, and here they stop at the library
    // that was not loaded. The library name in the message is the platform's own.
    TestCardReader reader(std::move(unloaded), true);
#ifdef _WIN32
    EXPECT_EQ(reader.LastError(), u"Knihovna \"Winscard.dll\" nebyla nalezena");
#else
    EXPECT_EQ(reader.LastError(), u"Knihovna \"libpcsclite.so.1\" nebyla nalezena");
#endif
    EXPECT_EQ(reader.ChipIdFormat(), TChipIdFormat::cfHexa);
    EXPECT_EQ(reader.GetCardReaderList(true, u"|"), u"");
    // Each operation puts its own message in place of the constructor's.
    EXPECT_EQ(reader.LastError(), kMissing);
    EXPECT_FALSE(reader.GetCardReaderOnline(u"R"));
    EXPECT_EQ(reader.LastError(), kMissing);
    EXPECT_EQ(reader.ReadChipId(u"R"), u"");
    EXPECT_EQ(reader.LastError(), kMissing);
}

TEST(CardReaderConstruction, MissingEntryPointIsSilentUntilAnOperationRuns) {
    Fake fake;
    card::TPcscBinding binding = fakepcsc::Bind(fake);
    // One null pointer among otherwise complete functions is enough to disable the object,
    // although listing readers has no need of SCardStatusW.
    binding.SCardStatusW = nullptr;
    TestCardReader reader(std::move(binding));
    EXPECT_EQ(reader.LastError(), u"");
    EXPECT_EQ(reader.GetCardReaderList(false, u"\r\n"), u"");
    EXPECT_EQ(reader.LastError(), kMissing);
    EXPECT_FALSE(reader.GetCardReaderOnline(u"R"));
    EXPECT_EQ(reader.ReadChipId(u"R"), u"");
    EXPECT_EQ(reader.LastError(), kMissing);
    // The check comes before the first library call, so no context is opened that would need
    // releasing.
    EXPECT_EQ(fake.CallLog(), "");
}

#ifndef _WIN32
// Without a service manager the service counts as running when the daemon answers.
TEST(CardReaderConstruction, DaemonThatDoesNotAnswerIsReportedAsServiceNotStarted) {
    Fake fake;
    // A scripted value serves one call and later calls succeed again. The constructor's check uses
    // up this failure, so the online call at the end of the test works without a new script.
    fake.Script("establish=8010001D");
    TestCardReader reader(fakepcsc::Bind(fake), true);
    EXPECT_EQ(reader.LastError(), u"Nepodařilo se spustit službu pro komunikaci se čtečkou");
    EXPECT_EQ(reader.ChipIdFormat(), TChipIdFormat::cfHexa);
    // The object stays usable: the next operation meets the daemon afresh.
    EXPECT_TRUE(reader.GetCardReaderOnline(u"R"));
}

TEST(CardReaderConstruction, AnsweringDaemonLeavesNoMessageAndNoContext) {
    Fake fake;
    TestCardReader reader(fakepcsc::Bind(fake), true);
    EXPECT_EQ(reader.LastError(), u"");
    // The check is an establish followed at once by its release; no context is kept for later
    // operations.
    EXPECT_THAT(Lines(fake.CallLog()),
                ElementsAre("SCardEstablishContext scope=0", "SCardReleaseContext 1001"));
}
#endif

// ---- reader list

TEST_F(CardReaderTest, ReaderListIsSortedCaseInsensitivelyBelowTheHelpItem) {
    // Compared by character code B would come first; ignoring case puts a-reader ahead.
    fake.Script("readers=B-reader|a-reader");
    EXPECT_EQ(reader.GetCardReaderList(true, u"|"), u"vyberte čtečku karet|a-reader|B-reader|");
    EXPECT_EQ(reader.LastError(), u"");
    // The library allocates the list, so it is freed exactly once, before the context it came from
    // is released.
    EXPECT_THAT(Calls(), ElementsAre("SCardEstablishContext scope=0",
                                     "SCardListReadersW groups=null length=FFFFFFFF",
                                     "SCardFreeMemory list", "SCardReleaseContext 1001"));
}

TEST_F(CardReaderTest, ReaderListSeparators) {
    const struct {
        bool help;
        std::u16string separator, expected;
    } cases[] = {
        {false, u"\r\n", u"a-reader\r\nB-reader\r\nc\r\n"},
        {false, u"", u"a-readerB-readerc"},
        {false, u";", u"a-reader;B-reader;c;"},
        {true, u"\n", u"vyberte čtečku karet\na-reader\nB-reader\nc\n"},
    };
    // The separator is put after the help item and after every name, also the last. With an empty
    // separator the names run together, and the result can no longer be split.
    for (const auto& c : cases) {
        fake.Script("readers=c|B-reader|a-reader");
        EXPECT_EQ(reader.GetCardReaderList(c.help, c.separator), c.expected) << U8(c.separator);
    }
}

TEST_F(CardReaderTest, ReaderListKeepsDuplicatesAndClearsAnEarlierError) {
    // An empty name makes the call fail with a message before it reaches the library, which is a
    // quick way to leave an error behind.
    reader.GetCardReaderOnline(u"");  // leaves a report behind
    fake.Script("readers=x|X|x");
    // The three names are equal when case is ignored. None is dropped, and they keep the order in
    // which the library gave them.
    EXPECT_EQ(reader.GetCardReaderList(false, u","), u"x,X,x,");
    EXPECT_EQ(reader.LastError(), u"");
}

TEST_F(CardReaderTest, ReaderListFailures) {
    // The help item depends on how far the listing got. Without a context the result is empty even
    // when help is asked for; once the context is open, the item is there although the listing
    // itself fails. An exception from the establish call is reported like the code 8010001D, and
    // an empty list is no error.
    const struct {
        const char* script;
        bool help;
        std::u16string result, error;
    } cases[] = {
        {"establish=8010001D", true, u"", u"Služba zajišťující komunikaci s čtečkou není spuštěna"},
        {"establish-throws=1", true, u"", u"Služba zajišťující komunikaci s čtečkou není spuštěna"},
        {"establish=80100011", true, u"",
         u"Ve funkci \"SCardEstablishContext\" došlo k chybě 0x80100011"},
        {"list=8010002E", true, u"vyberte čtečku karet|", u"Dedovo zadav není připojena"},
        {"list=8010002E", false, u"", u"Dedovo zadav není připojena"},
        {"list=80100006", false, u"", u"Ve funkci \"SCardListReadersW\" došlo k chybě 0x80100006"},
        {"list=80100006", true, u"vyberte čtečku karet|",
         u"Ve funkci \"SCardListReadersW\" došlo k chybě 0x80100006"},
        // Failures after the listing keep the names but replace the cleared LastError.
        {"readers=r1\nfree=80100001", false, u"r1|",
         u"Ve funkci \"SCardFreeMemory\" došlo k chybě 0x80100001"},
        {"readers=r1\nrelease=80100003", false, u"r1|",
         u"Ve funkci \"SCardReleaseContext\" došlo k chybě 0x80100003"},
        {"readers=", true, u"vyberte čtečku karet|", u""},
        {"readers=", false, u"", u""},
    };
    // The rows share one reader, so each has to replace or clear the text of the row before. The
    // two rows with no readers follow a failed release and still expect an empty LastError.
    for (const auto& c : cases) {
        fake.Script(c.script);
        EXPECT_EQ(reader.GetCardReaderList(c.help, u"|"), c.result) << c.script;
        EXPECT_EQ(reader.LastError(), c.error) << c.script;
    }
}

TEST_F(CardReaderTest, ReaderListFailedEstablishReleasesNothing) {
    fake.Script("establish=8010001D");
    reader.GetCardReaderList(true, u"|");
    // A context that was never opened must not be released, so the log ends with the failed call.
    EXPECT_THAT(Calls(), ElementsAre("SCardEstablishContext scope=0"));
}

TEST_F(CardReaderTest, ReaderListNeverReadsPastTheReportedLength) {
    // No final empty name and no terminator after the last name: the length alone ends the walk
    // (the fake puts a non-zero character right behind it).
    fake.Script("readers-unterminated=one|two");
    // The walk must use the length from the library as its limit. Looking for an ending zero alone
    // would run into the character behind the list and spoil the last name.
    EXPECT_EQ(reader.GetCardReaderList(false, u"|"), u"one|two|");
    EXPECT_EQ(reader.LastError(), u"");
}

// ---- presence

TEST_F(CardReaderTest, OnlineOutcomes) {
    // A removed card (80100069) still proves that the reader is there, so it counts as online and
    // leaves no error. A failed release comes after the answer is known: it stays true, but the
    // failure is reported.
    const struct {
        const char* script;
        bool online;
        std::u16string error;
    } cases[] = {
        {"connect=0", true, u""},
        {"connect=80100069", true, u""},
        {"connect=80100009", false, u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009"},
        {"establish=8010001D", false,
         u"Ve funkci \"SCardEstablishContext\" došlo k chybě 0x8010001D"},
        {"establish-throws=1", false,
         u"Ve funkci \"SCardEstablishContext\" došlo k chybě 0x8010001D"},
        {"release=80100003", true, u"Ve funkci \"SCardReleaseContext\" došlo k chybě 0x80100003"},
    };
    for (const auto& c : cases) {
        // A new object for each row, because the online check does not clear LastError and an
        // earlier failure would show in a later row.
        TestCardReader fresh(fakepcsc::Bind(fake));
        fake.Script(c.script);
        EXPECT_EQ(fresh.GetCardReaderOnline(u"R"), c.online) << c.script;
        EXPECT_EQ(fresh.LastError(), c.error) << c.script;
    }
}

TEST_F(CardReaderTest, OnlineConnectsOnceAndLeavesTheConnectionToTheRelease) {
    fake.Script("");
    EXPECT_TRUE(reader.GetCardReaderOnline());  // the object's reader
    // No SCardDisconnect appears between connect and release; releasing the context is what ends
    // the connection.
    EXPECT_THAT(Calls(), ElementsAre("SCardEstablishContext scope=0",
                                     "SCardConnectW Reader 0 share=2 protocols=3",
                                     "SCardReleaseContext 1001"));
}

TEST_F(CardReaderTest, OnlineNeverClearsAnEarlierError) {
    fake.Script("connect=80100009");
    EXPECT_FALSE(reader.GetCardReaderOnline(u"gone"));
    fake.Script("");
    // The second call succeeds and yet the old text stays. A caller has to go by the returned
    // value, since LastError may stem from an earlier operation.
    EXPECT_TRUE(reader.GetCardReaderOnline(u"R"));
    EXPECT_EQ(reader.LastError(), u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009");
}

TEST_F(CardReaderTest, NoReaderNameCallsNothing) {
    // Takes away the name set by SetUp; a call without an argument then has no name to fall back
    // on.
    reader.SetCardReader(u"");
    EXPECT_FALSE(reader.GetCardReaderOnline());
    EXPECT_EQ(reader.LastError(), kNoReader);
    EXPECT_EQ(reader.ReadChipId(), u"");
    EXPECT_EQ(reader.LastError(), kNoReader);
    // The name is checked before a context is opened, so there is nothing to clean up on this
    // path.
    EXPECT_EQ(fake.CallLog(), "");
}

// ---- chip identifier

TEST_F(CardReaderTest, ReadIsAProbeThenAReadEachInItsOwnContext) {
    // The answer is four identifier bytes and the status word 9000, which is cut off the result.
    // The scripted protocol 2 must turn up in the transmit call below.
    fake.Script("response=04A21B3C9000\nprotocol=2");
    EXPECT_EQ(reader.ReadChipId(), u"04A21B3C");
    // The probe connects, asks for the status, disconnects and releases context 1001. The read
    // repeats the connection in context 1002 and sends the command for the card's identifier. A
    // card can leave between the two, which is why the second connect has outcomes of its own.
    EXPECT_THAT(
        Calls(),
        ElementsAre("SCardEstablishContext scope=0", "SCardConnectW Reader 0 share=2 protocols=3",
                    "SCardStatusW name=1024 atr=32", "SCardDisconnect disposition=2",
                    "SCardReleaseContext 1001", "SCardEstablishContext scope=0",
                    "SCardConnectW Reader 0 share=2 protocols=3",
                    "SCardTransmit pci=2/8 apdu=FFCA000000 recvpci=null room=258",
                    "SCardDisconnect disposition=2", "SCardReleaseContext 1002"));
}

TEST(CardReaderRead, FormatsOfTheWorkedExamples) {
    using F = TChipIdFormat;
    // The number formats differ for four bytes with the top bit set: 9C4F210A is 2622431498 in
    // cfDecimal, but cfOldLibrary subtracts 4294967296 and gives -1672535798. Eight bytes are a
    // signed 64-bit number in both, so 8877665544332211 is negative in either. What counts is the
    // value and not the number of bytes: ten bytes with two leading zeros still give
    // 72623859790382856, while ten bytes starting with 01 do not fit and give an empty text.
    const struct {
        const char* response;
        F format;
        std::u16string expected;
    } cases[] = {
        {"04A21B3C9000", F::cfHexa, u"04A21B3C"},
        {"04A21B3C9000", F::cfBinary, u"00000100101000100001101100111100"},
        {"04A21B3C9000", F::cfDecimal, u"77732668"},
        {"04A21B3C9000", F::cfOldLibrary, u"77732668"},
        {"04A21B3C9000", F::cfUdefined, u"04A21B3C"},  // the object's own: cfHexa
        {"9C4F210A9000", F::cfDecimal, u"2622431498"},
        {"9C4F210A9000", F::cfOldLibrary, u"-1672535798"},
        {"04526A1A2B3C809000", F::cfDecimal, u"1216515565894784"},
        {"04526A1A2B3C809000", F::cfOldLibrary, u"1216515565894784"},
        {"800000009000", F::cfOldLibrary, u"-2147483648"},
        {"FFFFFFFF9000", F::cfOldLibrary, u"-1"},
        {"7FFFFFFF9000", F::cfDecimal, u"2147483647"},
        {"7FFFFFFF9000", F::cfOldLibrary, u"2147483647"},
        {"8877665544332211"
         "9000",
         F::cfDecimal, u"-8613303245920329199"},
        {"8877665544332211"
         "9000",
         F::cfOldLibrary, u"-8613303245920329199"},
        // Ten bytes: hexa and binary of any length, no number.
        {"0102030405060708090A9000", F::cfHexa, u"0102030405060708090A"},
        {"0102030405060708090A9000", F::cfDecimal, u""},
        {"0102030405060708090A9000", F::cfOldLibrary, u""},
        {"00000102030405060708"
         "9000",
         F::cfDecimal, u"72623859790382856"},
        // Only the status word: an empty identifier in every format.
        {"9000", F::cfHexa, u""},
        {"9000", F::cfBinary, u""},
        {"9000", F::cfDecimal, u""},
        {"9000", F::cfOldLibrary, u""},
    };
    for (const auto& c : cases) {
        const auto [id, error] = ReadWith(c.response, c.format);
        EXPECT_EQ(id, c.expected) << c.response << " format " << int(c.format);
        // An identifier that does not fit a number is empty without an error, so a caller cannot
        // tell it from an empty answer by LastError.
        EXPECT_EQ(error, u"") << c.response;
    }
    const auto [binary, error] = ReadWith("0102030405060708090A9000", F::cfBinary);
    EXPECT_EQ(binary.size(), 80u);
    // The first two bytes, 01 and 02, as eight digits each.
    EXPECT_EQ(binary.substr(0, 16), u"0000000100000010");
}

TEST(CardReaderRead, BadAnswersAreFailedStatusWords) {
    // 6A 81, too short to hold a status word, a length past the receive buffer, 90 01.
    for (const char* script :
         {"response=04A21B3C6A81", "response=90",
          "response=", "response=04A21B3C9000\nresponse-length=300", "response=04A21B3C9001"}) {
        Fake fake;
        TestCardReader reader(fakepcsc::Bind(fake));
        // All five answers end in one message. A single byte cannot hold a status word, 300 is
        // more than the 258 bytes offered, and 9001 shows that the second byte is compared as well
        // as the first.
        fake.Script(script);
        EXPECT_EQ(reader.ReadChipId(u"R"), u"") << script;
        EXPECT_EQ(reader.LastError(), kBadStatusWord) << script;
        // The card is still disconnected and the context released.
        const auto calls = Lines(fake.CallLog());
        // Guards the index two from the end, which would wrap for a shorter log.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], "SCardDisconnect disposition=2") << script;
        EXPECT_EQ(calls.back(), "SCardReleaseContext 1002") << script;
    }
}

TEST_F(CardReaderTest, ReadOutcomes) {
    // In a list such as 0,80100069 the first value goes to the probe and the second to the read.
    // The place decides the meaning: a removed card in the probe is an error with an empty result,
    // but in the read it becomes the advice to hold the card longer with no error.
    const struct {
        const char* script;
        std::u16string result, error;
    } cases[] = {
        // The probe finds no card (not logged) or a card not yet ready (LastError cleared).
        {"connect=80100069", u"", kRemoved},
        {"state=5", u"", u""},
        {"state=4", u"", u""},
        {"status=80100067", u"", u"Ve funkci \"SCardStatusW\" došlo k chybě 0x80100067"},
        {"connect=80100009", u"", u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009"},
        // Lifted between the probe and the reading connection.
        {"connect=0,80100069", kHoldLonger, u""},
        {"connect=0,80100009", u"", u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009"},
        {"establish=0,8010001D", u"",
         u"Ve funkci \"SCardEstablishContext\" došlo k chybě 0x8010001D"},
        {"transmit=80100016", u"", u"Ve funkci \"SCardTransmit\" došlo k chybě 0x80100016"},
        // Failures after a good read keep the number.
        {"response=04A21B3C9000\ndisconnect=0,80100002", u"04A21B3C",
         u"Ve funkci \"SCardDisconnect\" došlo k chybě 0x80100002"},
        {"response=04A21B3C9000\nrelease=0,80100003", u"04A21B3C",
         u"Ve funkci \"SCardReleaseContext\" došlo k chybě 0x80100003"},
        // A failed probe disconnect does not change the probe's answer; the read clears it.
        {"response=04A21B3C9000\ndisconnect=80100002", u"04A21B3C", u""},
        {"state=5\ndisconnect=80100002", u"",
         u"Ve funkci \"SCardDisconnect\" došlo k chybě 0x80100002"},
    };
    for (const auto& c : cases) {
        // With a new object per row, the text in LastError can come only from that row's script.
        TestCardReader fresh(fakepcsc::Bind(fake));
        fake.Script(c.script);
        EXPECT_EQ(fresh.ReadChipId(u"R"), c.result) << c.script;
        EXPECT_EQ(fresh.LastError(), c.error) << c.script;
    }
}

TEST_F(CardReaderTest, CardLiftedBeforeTheReadLeavesTheProbesLastErrorAlone) {
    // Leaves an error from another reader, so the empty text at the end proves that the probe
    // cleared it.
    fake.Script("connect=80100009");
    reader.GetCardReaderOnline(u"other");
    fake.Script("connect=0,80100069\nstate=6");
    // The probe clears LastError; the lifted card does not set it.
    EXPECT_EQ(reader.ReadChipId(), kHoldLonger);
    EXPECT_EQ(reader.LastError(), u"");
    // The second context has no SCardDisconnect: its connect failed, so there is no card handle to
    // close, only the context to release.
    EXPECT_THAT(
        Calls(),
        ElementsAre("SCardEstablishContext scope=0", "SCardConnectW Reader 0 share=2 protocols=3",
                    "SCardStatusW name=1024 atr=32", "SCardDisconnect disposition=2",
                    "SCardReleaseContext 1001", "SCardEstablishContext scope=0",
                    "SCardConnectW Reader 0 share=2 protocols=3", "SCardReleaseContext 1002"));
}

TEST_F(CardReaderTest, FormatAndReaderAreReadAtEachCall) {
    // One answer for each of the three reads below, since each read uses one up.
    fake.Script("response=04A21B3C9000\nresponse=04A21B3C9000\nresponse=04A21B3C9000");
    reader.SetChipIdFormat(TChipIdFormat::cfDecimal);
    EXPECT_EQ(reader.ReadChipId(), u"77732668");
    // A format given in the call applies to that call and overrides the object's cfDecimal.
    EXPECT_EQ(reader.ReadChipId(u"", TChipIdFormat::cfBinary), u"00000100101000100001101100111100");
    // Stored in the object, cfUdefined has no other format to refer to, and the read falls back to
    // hexadecimal.
    reader.SetChipIdFormat(TChipIdFormat::cfUdefined);
    EXPECT_EQ(reader.ReadChipId(u"Other"), u"04A21B3C");
    // Every full read logs ten calls, so the two earlier reads take entries 0 to 19. Entry 20
    // opens the third read's context, and entry 21 is its first connect, which must carry the name
    // given in the call.
    EXPECT_EQ(Lines(fake.CallLog())[21], "SCardConnectW Other share=2 protocols=3");
}

// ---- error log

class CardReaderLogTest : public CardReaderTest {
protected:
    void SetUp() override {
        CardReaderTest::SetUp();
        // The stamp is built from the program's date and time settings; fixing them gives it the
        // shape that the pattern below expects.
        app::ApplyFixedFormatSettings();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name is part of the file name, so tests do not write into each other's
        // logs.
        path = platform::ExeDirectory() +
               platform::AsciiToUtf16(std::string("log_") + info->name() + ".txt");
        // A file left by an interrupted run would upset the checks for existence and for the exact
        // content.
        std::filesystem::remove(std::filesystem::path(path));
    }
    void TearDown() override { std::filesystem::remove(std::filesystem::path(path)); }
    std::string Log() const {
        // Binary mode leaves the line ends as they were written.
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool LogExists() const { return std::filesystem::exists(std::filesystem::path(path)); }

    std::u16string path;
};

TEST_F(CardReaderLogTest, NothingIsWrittenWhileLoggingIsOff) {
    // A path alone does not switch logging on.
    reader.SetLogErrorFilePath(path);
    fake.Script("connect=80100009");
    reader.GetCardReaderOnline();
    EXPECT_FALSE(LogExists());
}

TEST_F(CardReaderLogTest, EachReportIsOneStampedLine) {
    reader.SetLogErrorFilePath(path);
    reader.SetLogErrorToFile(true);
    fake.Script("connect=80100009");
    EXPECT_FALSE(reader.GetCardReaderOnline(u"nowhere"));
    // The first call used up the scripted failure, so it is set again to get a second, equal
    // report.
    fake.Script("connect=80100009");
    reader.GetCardReaderOnline(u"nowhere");
    const std::string log = Log();
    // The accented letters are matched by \S+, so their byte values do not matter. The time part
    // may be absent from the stamp.
    const std::regex line(
        "\\d\\d\\.\\d\\d\\.\\d{4}( \\d{1,2}:\\d\\d:\\d\\d)?: Ve funkci \"SCardConnectW\" "
        "do\\S+ k chyb\\S+ 0x80100009\r\n");
    // Two reports of equal length make two equal halves. The pattern has to match the whole first
    // half, so it is exactly one line.
    EXPECT_TRUE(std::regex_match(log.substr(0, log.size() / 2), line)) << log;
    EXPECT_EQ(log.substr(0, log.size() / 2).size(), log.substr(log.size() / 2).size());
}

TEST_F(CardReaderLogTest, RemovedCardAndLiftedCardAreNotLogged) {
    reader.SetLogErrorFilePath(path);
    reader.SetLogErrorToFile(true);
    // The first script meets the card's absence in the probe, the second only in the read.
    fake.Script("connect=80100069");
    EXPECT_EQ(reader.ReadChipId(), u"");
    EXPECT_EQ(reader.LastError(), kRemoved);
    fake.Script("connect=0,80100069");
    EXPECT_EQ(reader.ReadChipId(), kHoldLonger);
    // Tests for the file itself, so not even an empty log may have been created.
    EXPECT_FALSE(LogExists());
}

TEST_F(CardReaderLogTest, UnwritableLogRaisesToTheCallerAfterReleasing) {
    // The folder does not exist, so opening the log fails on either platform; the delimiter is the
    // platform's own.
    reader.SetLogErrorFilePath(platform::ExeDirectory() + u"no such folder" +
                               platform::PathDelimiter() + u"log.txt");
    reader.SetLogErrorToFile(true);
    fake.Script("response=04A21B3C6A81");
    EXPECT_THROW(reader.ReadChipId(), platform::EInOutError);
    // The text is stored before the log is written, so it survives the exception.
    EXPECT_EQ(reader.LastError(), kBadStatusWord);
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 2u);
    // The exception starts in the middle of the read, with a card connected in the second context.
    // Both must be closed on the way out, the card before its context.
    EXPECT_EQ(calls[calls.size() - 2], "SCardDisconnect disposition=2");
    EXPECT_EQ(calls.back(), "SCardReleaseContext 1002");

    // A failing release on the way out does not hide the log failure.
    fake.Script("readers=r\nfree=80100001\nrelease=80100003");
    // The failed free is reported first and its log write throws. The release then fails while
    // that exception is under way, and the caller still gets the log's exception.
    EXPECT_THROW(reader.GetCardReaderList(false, u"|"), platform::EInOutError);
    // The release was reported last, so its text has replaced the one from SCardFreeMemory.
    EXPECT_EQ(reader.LastError(), u"Ve funkci \"SCardReleaseContext\" došlo k chybě 0x80100003");
    EXPECT_EQ(Calls().back(), "SCardReleaseContext 1001");
}

TEST_F(CardReaderLogTest, DefaultLogLiesBesideTheProgram) {
    const std::u16string beside = platform::ExeDirectory() + u"error_log.txt";
    // The default file lies beside the program under a fixed name, so an older one has to go
    // before the check.
    std::filesystem::remove(std::filesystem::path(beside));
    reader.SetLogErrorToFile(true);
    // With no name the online check fails before any library call, which gives one report without
    // a script.
    reader.SetCardReader(u"");
    reader.GetCardReaderOnline();
    std::ifstream in(std::filesystem::path(beside), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    // Windows does not delete a file that is still open for reading, so the stream is closed
    // first.
    in.close();
    std::filesystem::remove(std::filesystem::path(beside));
    // Compares only the end of the stamp and the first letters of the message, which are plain
    // ASCII and thus the same bytes in each platform's encoding.
    EXPECT_NE(log.find(": Nen"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

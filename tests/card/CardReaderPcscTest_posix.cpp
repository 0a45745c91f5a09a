// TCardReader against a real PC/SC stack: a private pcscd with vsmartcard's vpcd reader and a
// virtual contactless card of the test's own. States are waited for by polling: pcscd notices a
// laid or lifted card within about 400 ms.

#include <gtest/gtest.h>

#include <memory>

#include "card/uCardReader.h"
#include "tests/card/PcscTestDaemon_posix.h"

using card::TCardReader;
using card::TChipIdFormat;
using pcsctest::PrivateDaemon;
using pcsctest::VirtualCard;
using pcsctest::WaitFor;

namespace {

// A reference to the shared pointer, not a copy, so a daemon assigned after this line is
// initialised is still seen here.
PrivateDaemon*& daemon_ = pcsctest::TestDaemon();

const std::u16string kRemoved = u"Karta odebrána z dosahu čtečky";

// Each test gets its own reader object on the first virtual slot, while the daemon is shared by
// all of them. A test must therefore leave the daemon running and the slot empty.
class PcscTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(daemon_ && daemon_->Running());
        reader = std::make_unique<TCardReader>();
        reader->SetCardReader(PrivateDaemon::ReaderName(0));
    }
    // Only a card still held needs lifting; a test that has reset card has to wait for the empty
    // reader itself.
    void TearDown() override {
        if (card) {
            card->Lift();
            // The next test starts with an empty reader.
            EXPECT_TRUE(WaitFor([&] { return !CardPresent(); }));
        }
    }

    // Only an empty number together with the removal text counts as no card. Other failures count
    // as present, so a wait for absence goes on through the errors of a card that is just being
    // lifted.
    bool CardPresent() {
        const std::u16string id = reader->ReadChipId();
        return !(id.empty() && reader->LastError() == kRemoved);
    }
    // Lays a card and waits until a read gives a number (or the status word fails).
    void Lay(std::vector<uint8_t> uid, std::vector<uint8_t> sw = {0x90, 0x00}) {
        card = std::make_unique<VirtualCard>(daemon_->Port(0), std::move(uid), std::move(sw));
        ASSERT_TRUE(card->Lay());
        // The wait looks at LastError and not at the number, because a card with a failed status
        // word never gives one. Errors that carry a code, such as 0x80100009, keep it waiting; the
        // status word message has no 0x in it and ends it.
        ASSERT_TRUE(WaitFor([&] {
            reader->ReadChipId();
            return reader->LastError() != kRemoved &&
                   reader->LastError().find(u"0x") == std::u16string::npos;
        })) << platform_error();
    }
    // Makes the text printable in an assertion message: characters outside ASCII become question
    // marks, so čtečky shows as ?te?ky.
    std::string platform_error() const {
        std::string s;
        for (char16_t c : reader->LastError()) s.push_back(c < 128 ? static_cast<char>(c) : '?');
        return s;
    }

    std::unique_ptr<TCardReader> reader;
    std::unique_ptr<VirtualCard> card;
};

}  // namespace

TEST_F(PcscTest, ConstructionFindsTheDaemonRunning) {
    // The constructor itself asks whether the service runs, so an empty text means that the daemon
    // answered.
    EXPECT_EQ(reader->LastError(), u"");
}

TEST_F(PcscTest, ReaderList) {
    // The separator follows every name, the last included.
    EXPECT_EQ(reader->GetCardReaderList(false, u"\r\n"),
              u"Virtual PCD 00 00\r\nVirtual PCD 00 01\r\n");
    EXPECT_EQ(reader->GetCardReaderList(true, u"|"),
              u"vyberte čtečku karet|Virtual PCD 00 00|Virtual PCD 00 01|");
    EXPECT_EQ(reader->LastError(), u"");
}

TEST_F(PcscTest, EmptyReaderIsOnlineButHasNoCard) {
    // Online speaks of the reader and not of a card, so an empty slot gives true; the missing card
    // shows only in the read.
    EXPECT_TRUE(reader->GetCardReaderOnline());
    EXPECT_TRUE(reader->GetCardReaderOnline(PrivateDaemon::ReaderName(1)));
    EXPECT_EQ(reader->ReadChipId(), u"");
    EXPECT_EQ(reader->LastError(), kRemoved);
}

TEST_F(PcscTest, ReaderThatIsNotAttachedIsOffline) {
    EXPECT_FALSE(reader->GetCardReaderOnline(u"No Such Reader 00 00"));
    EXPECT_EQ(reader->LastError(), u"Ve funkci \"SCardConnectW\" došlo k chybě 0x80100009");
}

TEST_F(PcscTest, CardIsReadInEveryFormat) {
    Lay({0x04, 0xA2, 0x1B, 0x3C});
    EXPECT_TRUE(reader->GetCardReaderOnline());
    const struct {
        TChipIdFormat format;
        std::u16string expected;
    } cases[] = {
        {TChipIdFormat::cfUdefined, u"04A21B3C"},
        {TChipIdFormat::cfHexa, u"04A21B3C"},
        {TChipIdFormat::cfBinary, u"00000100101000100001101100111100"},
        {TChipIdFormat::cfDecimal, u"77732668"},
        {TChipIdFormat::cfOldLibrary, u"77732668"},
    };
    // cfUdefined means the object's own format, which is cfHexa unless set, hence the same result
    // in the first two rows. In binary each byte gives eight digits with leading zeros: 04 is
    // 00000100.
    for (const auto& c : cases) {
        EXPECT_EQ(reader->ReadChipId(u"", c.format), c.expected) << int(c.format);
        EXPECT_EQ(reader->LastError(), u"");
    }
}

TEST_F(PcscTest, NegativeOldLibraryNumberAndTenByteUid) {
    Lay({0x9C, 0x4F, 0x21, 0x0A});
    // The old library format reads four bytes as a signed number: 9C4F210A is 2622431498, and less
    // 4294967296 that is -1672535798.
    EXPECT_EQ(reader->ReadChipId(u"", TChipIdFormat::cfOldLibrary), u"-1672535798");
    card->Lift();
    // The daemon notices a lifted card with a delay, so the slot has to be seen empty before the
    // next card is laid.
    ASSERT_TRUE(WaitFor([&] { return !CardPresent(); }));

    Lay({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A});
    EXPECT_EQ(reader->ReadChipId(u"", TChipIdFormat::cfHexa), u"0102030405060708090A");
    // Ten bytes of eight digits make 80. This value does not fit into 64 bits, so the decimal
    // format gives an empty text, and that is not reported as an error.
    EXPECT_EQ(reader->ReadChipId(u"", TChipIdFormat::cfBinary).size(), 80u);
    EXPECT_EQ(reader->ReadChipId(u"", TChipIdFormat::cfDecimal), u"");
    EXPECT_EQ(reader->LastError(), u"");
}

TEST_F(PcscTest, FailedStatusWord) {
    // Lay succeeds here, since the status word message is one of the outcomes that end its wait.
    Lay({0x04, 0xA2, 0x1B, 0x3C}, {0x6A, 0x81});
    EXPECT_EQ(reader->ReadChipId(), u"");
    EXPECT_EQ(reader->LastError(), u"Chyba při volání funkce \"SCardTransmit\"");
}

TEST_F(PcscTest, LiftedCardIsSeenAsRemoved) {
    Lay({0x04, 0xA2, 0x1B, 0x3C});
    EXPECT_EQ(reader->ReadChipId(), u"04A21B3C");
    card->Lift();
    // With the pointer empty TearDown does nothing, so the wait below also leaves the slot clean
    // for the next test.
    card.reset();
    // Until pcscd notices, a read may still start and fail on the way; then the card is gone.
    EXPECT_TRUE(WaitFor([&] { return !CardPresent(); }));
    EXPECT_EQ(reader->ReadChipId(), u"");
    EXPECT_EQ(reader->LastError(), kRemoved);
    EXPECT_TRUE(reader->GetCardReaderOnline());
}

TEST_F(PcscTest, StoppedDaemon) {
    daemon_->Stop();
    // Even the help item is absent, because the listing ends when no context can be opened.
    EXPECT_EQ(reader->GetCardReaderList(true, u"|"), u"");
    EXPECT_EQ(reader->LastError(), u"Služba zajišťující komunikaci s čtečkou není spuštěna");
    EXPECT_FALSE(reader->GetCardReaderOnline());
    EXPECT_EQ(reader->LastError(), u"Ve funkci \"SCardEstablishContext\" došlo k chybě 0x8010001D");
    EXPECT_EQ(reader->ReadChipId(), u"");
    // An object built while the daemon is down gets the constructor's message, which differs from
    // those of the operations.
    TCardReader later;
    EXPECT_EQ(later.LastError(), u"Nepodařilo se spustit službu pro komunikaci se čtečkou");

    // A daemon that comes back is found again by the same object.
    ASSERT_TRUE(daemon_->Start());
    // Each operation opens its own context, so the old object holds nothing from the stopped
    // daemon. The restart also serves the tests that follow, whose SetUp requires a running
    // daemon.
    EXPECT_TRUE(WaitFor([&] { return reader->GetCardReaderOnline(); }));
}

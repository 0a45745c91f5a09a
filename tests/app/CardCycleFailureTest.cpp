// The card cycle against every failure of the PC/SC library it calls: each entry point, at each
// place in a tick where it is called, failing with each status a real stack gives. The tick must
// show the state that the failure means, log the failure, type nothing it did not read, release
// every context and disconnect every card, and the next tick must go on as if nothing happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/uCardCycle.h"
#include "app/uHlavni.h"
#include "app/uUtils.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tests/app/CardCycleRecorder.h"
#include "tests/card/FakeBinding.h"
#include "tests/card/PcscWorld.h"

namespace {

using fakepcsc::Entry;
using fakepcsc::World;

using fakepcsc::TestCardReader;

const std::vector<uint8_t> kUid = {0x04, 0xA2, 0x1B, 0x3C};
constexpr char16_t kUidText[] = u"04A21B3C";

// Every failure of a real stack, and the library raising instead of answering.
std::vector<fakepcsc::NamedStatus> Statuses() {
    std::vector<fakepcsc::NamedStatus> all(std::begin(fakepcsc::kFailures),
                                           std::end(fakepcsc::kFailures));
    all.push_back({"the call raised", World::kThrow});
    return all;
}

// What a tick with a card on the reader ends in.
enum class Outcome { NotAttached, LayCard, HoldLonger, Typed };

// Where in a tick an entry point is called: the presence test (one context), the probe of the
// card (a second) and the read (a third). Index: the how-manieth call of the entry point.
struct Site {
    const char* where;
    Entry entry;
    uint64_t index;
};
const Site kSites[] = {
    {"presence test", Entry::Establish, 0},
    {"presence test", Entry::Connect, 0},
    {"presence test", Entry::Release, 0},
    {"probe", Entry::Establish, 1},
    {"probe", Entry::Connect, 1},
    {"probe", Entry::Status, 0},
    {"probe", Entry::Disconnect, 0},
    {"probe", Entry::Release, 1},
    {"read", Entry::Establish, 2},
    {"read", Entry::Connect, 2},
    {"read", Entry::Transmit, 0},
    {"read", Entry::Disconnect, 1},
    {"read", Entry::Release, 2},
};

bool Is(const Site& s, const char* where, Entry e) {
    return std::string(s.where) == where && s.entry == e;
}

// The behaviour the failure calls for. A raised establish counts as "no service"; a failure that
// only closes (disconnect, release) leaves the result of the work before it.
Outcome Expected(const Site& s, uint32_t status, bool& logged) {
    const bool removed = status == fakepcsc::kRemovedCard;
    logged = true;
    if (s.entry == Entry::Release || s.entry == Entry::Disconnect) return Outcome::Typed;
    if (Is(s, "presence test", Entry::Connect) && removed) {
        logged = false;  // an attached reader without a card: online
        return Outcome::Typed;
    }
    if (std::string(s.where) == "presence test") return Outcome::NotAttached;
    if (Is(s, "probe", Entry::Connect) && removed) logged = false;  // an empty reader
    if (Is(s, "read", Entry::Connect) && removed) {
        logged = false;  // ready at the probe, gone at the read
        return Outcome::HoldLonger;
    }
    return Outcome::LayCard;
}

class CardCycleFailures : public testing::Test {
protected:
    void SetUp() override {
        app::ApplyFixedFormatSettings();
        logPath = platform::ExeDirectory() + u"cardcycle_failures_log.txt";
        std::filesystem::remove(std::filesystem::path(logPath));
    }
    void TearDown() override { std::filesystem::remove(std::filesystem::path(logPath)); }
    std::string TakeLog() {
        std::string log;
        {
            std::ifstream in(std::filesystem::path(logPath), std::ios::binary);
            log.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::filesystem::remove(std::filesystem::path(logPath));
        return log;
    }
    std::u16string logPath;
};

TEST_F(CardCycleFailures, EveryEntryPointFailingWithEveryStatusIsSurvived) {
    int rows = 0;
    for (const Site& site : kSites) {
        for (const auto& status : Statuses()) {
            // Only the establish call is guarded against raising (the library's own behaviour
            // when the service is gone); elsewhere an exception is a fault of the library.
            if (status.code == World::kThrow && site.entry != Entry::Establish) continue;
            SCOPED_TRACE(std::string(site.where) + ": " + fakepcsc::EntryName(site.entry) +
                         " fails with " + status.name);
            ++rows;
            World world;
            world.Lay(world.AddReader(u"Reader 0"), kUid);
            TestCardReader reader(world.Bind());
            reader.SetCardReader(u"Reader 0");
            reader.SetLogErrorFilePath(logPath);
            reader.SetLogErrorToFile(true);
            app::TNastaveni settings;
            std::u16string lastChipId = u"earlier card";
            cycletest::Recorder out;

            world.FailCall(site.entry, site.index, status.code);
            app::RunCardCycle(reader, settings, lastChipId, out);

            bool logged = false;
            const Outcome outcome = Expected(site, status.code, logged);
            switch (outcome) {
                case Outcome::NotAttached:
                    EXPECT_EQ(out.Status, app::TextReaderNotAttached);
                    EXPECT_EQ(out.Icon, 0);
                    EXPECT_EQ(out.Hint, app::TextReaderNotAttached);
                    EXPECT_EQ(lastChipId, u"earlier card");  // unplugged keeps the last number
                    break;
                case Outcome::LayCard:
                    EXPECT_EQ(out.Status, app::TextLayCard);
                    EXPECT_EQ(out.Icon, 1);
                    EXPECT_EQ(out.Hint, app::TextLayCard);
                    // Only a reader seen empty forgets the last number; a failed read keeps it, so
                    // that a card still lying there is not typed twice.
                    EXPECT_EQ(lastChipId, logged ? u"earlier card" : u"");
                    break;
                case Outcome::HoldLonger:
                    EXPECT_EQ(out.Status,
                              app::FormatText(app::TextCardLiftedStatus, app::TextHoldCardLonger));
                    EXPECT_EQ(out.Icon, 1);
                    EXPECT_EQ(lastChipId, u"earlier card");
                    break;
                case Outcome::Typed:
                    EXPECT_EQ(out.Status, app::FormatText(app::TextCardStatus, kUidText));
                    EXPECT_EQ(out.Icon, 2);
                    break;
            }
            const std::vector<std::u16string> typedOnce = {kUidText};
            EXPECT_EQ(out.Typed,
                      outcome == Outcome::Typed ? typedOnce : std::vector<std::u16string>{});
            // Sound and balloon only for a new number (a warning balloon for a lifted card).
            EXPECT_EQ(out.Sounds, outcome == Outcome::Typed ? 1 : 0);
            EXPECT_EQ(out.Balloons.size(),
                      outcome == Outcome::Typed || outcome == Outcome::HoldLonger ? 1u : 0u);

            const std::string log = TakeLog();
            if (logged) {
                char code[16];
                std::snprintf(code, sizeof code, "0x%08X",
                              status.code == World::kThrow ? fakepcsc::kNoService : status.code);
                const std::string name = std::string("\"") + fakepcsc::EntryName(site.entry) + "\"";
                EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
                EXPECT_NE(log.find(": Ve funkci " + name), std::string::npos) << log;
                EXPECT_NE(log.find(std::string(code) + "\r\n"), std::string::npos) << log;
            } else {
                EXPECT_EQ(log, "");
            }

            // Nothing left open; only the presence test's connection ends with its context.
            EXPECT_EQ(world.OpenContexts(), 0u);
            EXPECT_EQ(world.OpenCards(), 0u);
            EXPECT_LE(world.CardsEndedByRelease(), 1u);
            EXPECT_EQ(world.Misuse(), 0u);

            // The next tick goes on: the card is handled once over both ticks.
            world.ClearFaults();
            app::RunCardCycle(reader, settings, lastChipId, out);
            EXPECT_EQ(out.Typed, typedOnce);
            EXPECT_EQ(out.Status, app::FormatText(app::TextCardStatus, kUidText));
            EXPECT_EQ(out.Icon, 2);
            EXPECT_EQ(lastChipId, kUidText);
            EXPECT_EQ(world.OpenContexts(), 0u);
            EXPECT_EQ(world.OpenCards(), 0u);
            EXPECT_EQ(TakeLog(), "");
        }
    }
    EXPECT_EQ(rows, 13 * 11 + 3);
}

// The reader list (filled at start and by the refresh button) under the same failures: an empty
// list with the failure's text, the list buffer given back and the context released.
TEST_F(CardCycleFailures, ReaderListSurvivesEveryFailure) {
    for (const Entry entry : {Entry::Establish, Entry::List, Entry::Free, Entry::Release}) {
        for (const auto& status : Statuses()) {
            if (status.code == World::kThrow && entry != Entry::Establish) continue;
            SCOPED_TRACE(std::string(fakepcsc::EntryName(entry)) + " fails with " + status.name);
            World world;
            world.AddReader(u"Reader 0");
            TestCardReader reader(world.Bind());
            world.FailCall(entry, 0, status.code);
            const std::u16string list = reader.GetCardReaderList(false, u"\r\n");
            const bool listed = entry == Entry::Free || entry == Entry::Release;
            EXPECT_EQ(list, listed ? u"Reader 0\r\n" : u"");
            std::u16string text;
            char16_t hex[9];
            for (int i = 0; i < 8; ++i)
                hex[i] = u"0123456789ABCDEF"[(status.code >> (28 - 4 * i)) & 0xF];
            hex[8] = 0;
            if (entry == Entry::Establish &&
                (status.code == fakepcsc::kNoService || status.code == World::kThrow))
                text = u"Služba zajišťující komunikaci s čtečkou není spuštěna";
            else
                text = u"Ve funkci \"" + platform::AsciiToUtf16(fakepcsc::EntryName(entry)) +
                       u"\" došlo k chybě 0x" + hex;
            EXPECT_EQ(reader.LastError(), text);
            EXPECT_EQ(world.OpenContexts(), 0u);
            EXPECT_EQ(world.OpenLists(), 0u);
            EXPECT_EQ(world.Misuse(), 0u);
        }
    }
}

}  // namespace

namespace {

// Outside input of another kind: many readers, and names that are long or not ASCII. All are
// listed (sorted, none cut), and a card on any of them is read.
TEST(CardCycleReaders, TwoHundredReadersWithLongAndCzechNames) {
    World world;
    for (int i = 0; i < 197; ++i)
        world.AddReader(u"Reader " + platform::AsciiToUtf16(std::to_string(i)));
    const std::u16string longName(10000, u'Č');
    const std::u16string czech = u"Čtečka ěščřžýáíéúů ĚŠČŘŽ 0";
    world.AddReader(longName);
    world.AddReader(czech);
    world.AddReader(u"Reader with a very long name " + std::u16string(5000, u'x'));
    TestCardReader reader(world.Bind());

    const std::u16string list = reader.GetCardReaderList(false, u"|");
    EXPECT_EQ(std::count(list.begin(), list.end(), u'|'), 200);
    // Whole names, wherever the platform's collation sorts them.
    const std::u16string wrapped = u"|" + list;
    EXPECT_NE(wrapped.find(u"|" + longName + u"|"), std::u16string::npos);
    EXPECT_NE(wrapped.find(u"|" + czech + u"|"), std::u16string::npos);
    EXPECT_EQ(world.OpenLists(), 0u);

    for (const std::u16string& name : {longName, czech}) {
        world.Lay(*world.Find(name), kUid);
        reader.SetCardReader(name);
        app::TNastaveni settings;
        std::u16string lastChipId;
        cycletest::Recorder out;
        app::RunCardCycle(reader, settings, lastChipId, out);
        EXPECT_EQ(out.Typed, std::vector<std::u16string>{kUidText});
        EXPECT_EQ(world.OpenContexts(), 0u);
    }
}

}  // namespace

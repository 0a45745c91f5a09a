// The reader watcher against libraries of the test's own: its wait rounds one by one (what it waits
// for, what counts as news), and its thread (notices, following another reader, pauses after
// failures, stopping while it waits).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "card/uCardReaderWatcher.h"
#include "platform/Text.h"
#include "tests/card/FakeBinding.h"

using namespace card;
using Outcome = TReaderWatch::TOutcome;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

const std::u16string kPnP = kSCardPnPNotification;

// ---- Rounds: a library that answers each wait from a list and notes what it was asked.

struct Answer {
    uint32_t status;
    uint32_t pnp;     // event state of the notification
    uint32_t reader;  // event state of the reader (when it was asked for)
};

struct Asked {
    std::vector<std::u16string> names;
    std::vector<uint32_t> current;
};

struct ScriptedLibrary {
    std::vector<Answer> answers;
    std::vector<Asked> asked;
    int established = 0, released = 0;
    uint32_t establishStatus = kSCardSuccess;

    TPcscBinding Bind() {
        TPcscBinding b;
        b.Loaded = true;
        b.SCardEstablishContext = [this](uint32_t, SCARDCONTEXT* c) {
            if (establishStatus != kSCardSuccess) return establishStatus;
            *c = 0x100 + static_cast<SCARDCONTEXT>(++established);
            return kSCardSuccess;
        };
        b.SCardReleaseContext = [this](SCARDCONTEXT) {
            ++released;
            return kSCardSuccess;
        };
        b.SCardGetStatusChangeW = [this](SCARDCONTEXT, uint32_t timeout, TReaderState* states,
                                         uint32_t n) {
            EXPECT_EQ(timeout, kSCardInfinite);
            Asked a;
            for (uint32_t i = 0; i < n; ++i) {
                a.names.push_back(states[i].szReader);
                a.current.push_back(states[i].dwCurrentState);
            }
            asked.push_back(a);
            // Past the script (a watcher thread of a test that only builds one): as if cancelled.
            const Answer answer = asked.size() <= answers.size() ? answers[asked.size() - 1]
                                                                 : Answer{kSCardCancelled, 0, 0};
            for (uint32_t i = 0; i < n; ++i)
                states[i].dwEventState = a.names[i] == kPnP ? answer.pnp : answer.reader;
            return answer.status;
        };
        b.SCardCancel = [](SCARDCONTEXT) { return kSCardSuccess; };
        return b;
    }
};

constexpr uint32_t C = kSCardStateChanged;
constexpr uint32_t kEmpty = kSCardStateEmpty;
constexpr uint32_t kPresent = kSCardStatePresent;
constexpr uint32_t kUnknown = kSCardStateUnknown | kSCardStateIgnore;

struct Round {
    const char* what;
    std::u16string reader;  // the reader watched in this round
    Answer answer;
    Outcome outcome;
    std::vector<std::u16string> names;  // what this round waited for
    std::vector<uint32_t> current;      // with these current states
};

}  // namespace

TEST(ReaderWatchRounds, WhatIsWaitedForAndWhatCountsAsNews) {
    const std::u16string R = u"Reader 0", S = u"Reader 1";
    const Round rounds[] = {
        {"first look: the reader's state is news",
         R,
         {0, 2u << 16 | C, kEmpty | C},
         Outcome::Changed,
         {kPnP, R},
         {0, 0}},
        {"a card laid",
         R,
         {0, 2u << 16, kPresent | C | 1u << 16},
         Outcome::Changed,
         {kPnP, R},
         {2u << 16, kEmpty}},
        {"our own cycle's connection: no news",
         R,
         {0, 2u << 16, kPresent | kSCardStateInUse | C | 1u << 16},
         Outcome::Unchanged,
         {kPnP, R},
         {2u << 16, kPresent | 1u << 16}},
        {"the card lifted",
         R,
         {0, 2u << 16, kEmpty | C | 2u << 16},
         Outcome::Changed,
         {kPnP, R},
         {2u << 16, kPresent | kSCardStateInUse | 1u << 16}},
        {"a time-out is no news",
         R,
         {kSCardTimeout, 0, 0},
         Outcome::Unchanged,
         {kPnP, R},
         {2u << 16, kEmpty | 2u << 16}},
        {"the reader unplugged",
         R,
         {0, 1u << 16 | C, kUnknown | C},
         Outcome::Changed,
         {kPnP, R},
         {2u << 16, kEmpty | 2u << 16}},
        {"while it is away only readers coming are waited for",
         R,
         {0, 2u << 16 | C, 0},
         Outcome::Changed,
         {kPnP},
         {1u << 16}},
        {"a reader came: the chosen one is tried again",
         R,
         {0, 2u << 16, kEmpty | C},
         Outcome::Changed,
         {kPnP, R},
         {2u << 16, kUnknown}},
        {"another reader chosen: its state is news",
         S,
         {0, 2u << 16, kEmpty | C},
         Outcome::Changed,
         {kPnP, S},
         {2u << 16, 0}},
        {"pcsc-lite's unknown reader",
         R,
         {kSCardUnknownReader, 0, 0},
         Outcome::Changed,
         {kPnP, R},
         {2u << 16, 0}},
        {"still unknown: only readers coming",
         R,
         {kSCardCancelled, 0, 0},
         Outcome::Cancelled,
         {kPnP},
         {2u << 16}},
        {"no reader chosen: only readers coming",
         u"",
         {0, 3u << 16 | C, 0},
         Outcome::Changed,
         {kPnP},
         {2u << 16}},
        {"the service stopped", u"", {0x8010001E, 0, 0}, Outcome::Failed, {kPnP}, {3u << 16}},
    };
    ScriptedLibrary library;
    for (const Round& r : rounds) library.answers.push_back(r.answer);
    TReaderWatch watch(library.Bind());
    ASSERT_TRUE(watch.Open());
    for (size_t i = 0; i < std::size(rounds); ++i) {
        const Round& r = rounds[i];
        SCOPED_TRACE(r.what);
        EXPECT_EQ(watch.Wait(r.reader), r.outcome);
        ASSERT_EQ(library.asked.size(), i + 1);
        EXPECT_EQ(library.asked[i].names, r.names);
        EXPECT_EQ(library.asked[i].current, r.current);
    }
    EXPECT_EQ(library.established, 1);  // one context for every round
    watch.Close();
    EXPECT_EQ(library.released, 1);
}

TEST(ReaderWatchRounds, ContextIsEstablishedWhenNeededAndReleasedOnce) {
    ScriptedLibrary library;
    library.answers = {{0, 0, kPresent | C}, {0, 0, kPresent | C}};
    TReaderWatch watch(library.Bind());
    EXPECT_EQ(watch.Wait(u"R"), Outcome::Failed);  // not open: nothing asked
    EXPECT_TRUE(library.asked.empty());

    library.establishStatus = kSCardNoService;
    EXPECT_FALSE(watch.Open());
    library.establishStatus = kSCardSuccess;
    EXPECT_TRUE(watch.Open());
    EXPECT_TRUE(watch.Open());
    EXPECT_EQ(library.established, 1);
    EXPECT_EQ(watch.Wait(u"R"), Outcome::Changed);

    // A new context starts from scratch: the first look is news again.
    watch.Close();
    watch.Close();
    EXPECT_EQ(library.released, 1);
    ASSERT_TRUE(watch.Open());
    EXPECT_EQ(watch.Wait(u"R"), Outcome::Changed);
    EXPECT_EQ(library.asked[1].current, (std::vector<uint32_t>{0, 0}));
}

TEST(ReaderWatchRounds, EstablishThatRaisesCountsAsNoService) {
    TPcscBinding b;
    b.SCardEstablishContext = [](uint32_t, SCARDCONTEXT*) -> uint32_t { throw 1; };
    TReaderWatch watch(b);
    EXPECT_FALSE(watch.Open());
}

TEST(ReaderWatchRounds, SupportedOnlyWithBothOptionalEntryPoints) {
    ScriptedLibrary library;
    TPcscBinding full = library.Bind();
    EXPECT_TRUE(TReaderWatch::Supported(full));
    TPcscBinding noCancel = full;
    noCancel.SCardCancel = nullptr;
    EXPECT_FALSE(TReaderWatch::Supported(noCancel));
    TPcscBinding noWait = full;
    noWait.SCardGetStatusChangeW = nullptr;
    EXPECT_FALSE(TReaderWatch::Supported(noWait));

    // The reader object makes a watcher only over such a library with all its eight as well.
    fakepcsc::Fake fake;
    TPcscBinding eight = fakepcsc::Bind(fake);
    EXPECT_EQ(fakepcsc::TestCardReader(eight).CreateWatcher([] {}), nullptr);
    TPcscBinding ten = eight;
    ten.SCardGetStatusChangeW = full.SCardGetStatusChangeW;
    ten.SCardCancel = full.SCardCancel;
    EXPECT_NE(fakepcsc::TestCardReader(ten).CreateWatcher([] {}), nullptr);
    TPcscBinding nine = ten;
    nine.SCardStatusW = nullptr;
    EXPECT_EQ(fakepcsc::TestCardReader(nine).CreateWatcher([] {}), nullptr);
}

namespace {

// ---- The thread: a library whose waits block until the readers change or the wait is cancelled.
// Like the real ones, it forgets a cancel that comes while nothing waits.

class LiveLibrary {
public:
    TPcscBinding Bind() {
        TPcscBinding b;
        b.Loaded = true;
        b.SCardEstablishContext = [this](uint32_t, SCARDCONTEXT* c) {
            std::lock_guard<std::mutex> lock(m_);
            attempts_.push_back(steady_clock::now());
            if (!service_) return kSCardNoService;
            *c = ++lastContext_;
            open_.insert(*c);
            return kSCardSuccess;
        };
        b.SCardReleaseContext = [this](SCARDCONTEXT c) {
            std::lock_guard<std::mutex> lock(m_);
            open_.erase(c);
            return kSCardSuccess;
        };
        b.SCardGetStatusChangeW = [this](SCARDCONTEXT c, uint32_t, TReaderState* s, uint32_t n) {
            return Wait(c, s, n);
        };
        b.SCardCancel = [this](SCARDCONTEXT c) {
            std::lock_guard<std::mutex> lock(m_);
            if (waiting_.count(c)) cancelled_.insert(c);
            changed_.notify_all();
            return kSCardSuccess;
        };
        return b;
    }

    void SetReader(const std::u16string& name, uint32_t state) {
        std::lock_guard<std::mutex> lock(m_);
        readers_[name] = state;
        changed_.notify_all();
    }
    void Unplug(const std::u16string& name) {
        std::lock_guard<std::mutex> lock(m_);
        readers_.erase(name);
        changed_.notify_all();
    }
    // Holds every wait on its way in, before it counts as waiting.
    void HoldWaits(bool hold) {
        std::lock_guard<std::mutex> lock(m_);
        hold_ = hold;
        changed_.notify_all();
    }
    bool Held() {
        std::lock_guard<std::mutex> lock(m_);
        return held_;
    }
    void SetService(bool up) {
        std::lock_guard<std::mutex> lock(m_);
        service_ = up;
        changed_.notify_all();
    }
    // Every wait answers at once, as a library that does not really wait.
    void SetSpinning(bool spinning) {
        std::lock_guard<std::mutex> lock(m_);
        spinning_ = spinning;
    }
    // Until the condition holds (a bound for a test that fails, not a measure).
    bool WaitFor(const std::function<bool()>& condition) {
        std::unique_lock<std::mutex> lock(m_);
        return changed_.wait_for(lock, std::chrono::seconds(20), condition);
    }
    std::vector<std::u16string> Waits() {
        std::lock_guard<std::mutex> lock(m_);
        return waits_;
    }
    bool Waiting() {
        std::lock_guard<std::mutex> lock(m_);
        return !waiting_.empty();
    }
    std::vector<steady_clock::time_point> Attempts() {
        std::lock_guard<std::mutex> lock(m_);
        return attempts_;
    }
    size_t OpenContexts() {
        std::lock_guard<std::mutex> lock(m_);
        return open_.size();
    }

private:
    uint32_t StateOf(const std::u16string& name) const {
        if (name == kPnP) return static_cast<uint32_t>(readers_.size()) << 16;
        const auto it = readers_.find(name);
        return it == readers_.end() ? kUnknown : it->second;
    }
    uint32_t Wait(SCARDCONTEXT c, TReaderState* s, uint32_t n) {
        std::unique_lock<std::mutex> lock(m_);
        held_ = hold_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !hold_; });
        held_ = false;
        std::u16string names;
        for (uint32_t i = 0; i < n; ++i) names += std::u16string(s[i].szReader) + u";";
        waits_.push_back(names);
        waiting_.insert(c);
        changed_.notify_all();
        uint32_t status = kSCardSuccess;
        for (;;) {
            if (!service_) {
                status = 0x8010001E;
                break;
            }
            if (cancelled_.erase(c)) {
                status = kSCardCancelled;
                break;
            }
            bool news = spinning_;
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t state = StateOf(s[i].szReader);
                s[i].dwEventState = state;
                if (state != s[i].dwCurrentState) {
                    s[i].dwEventState |= kSCardStateChanged;
                    news = true;
                }
            }
            if (news) break;
            changed_.wait(lock);
        }
        waiting_.erase(c);
        changed_.notify_all();
        return status;
    }

    std::mutex m_;
    std::condition_variable changed_;
    std::map<std::u16string, uint32_t> readers_;
    std::set<SCARDCONTEXT> open_, waiting_, cancelled_;
    std::vector<std::u16string> waits_;
    std::vector<steady_clock::time_point> attempts_;
    SCARDCONTEXT lastContext_ = 0;
    bool service_ = true;
    bool spinning_ = false;
    bool hold_ = false, held_ = false;
};

// Counts the watcher's notices.
struct Notices {
    std::atomic<int> count{0};
    TCardReaderWatcher::TNotify Notify() {
        return [this] { ++count; };
    }
};

bool Eventually(const std::function<bool()>& condition) {
    const auto end = steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (steady_clock::now() > end) return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

// The watcher on reader "A" of the test's library, counting its notices.
class CardReaderWatcher : public testing::Test {
protected:
    void Watch() {
        watcher = std::make_unique<TCardReaderWatcher>(library.Bind(), u"A", notices.Notify());
    }
    LiveLibrary library;
    Notices notices;
    std::unique_ptr<TCardReaderWatcher> watcher;
};

}  // namespace

TEST_F(CardReaderWatcher, NoticesChangesOfTheChosenReaderAndFollowsAnother) {
    library.SetReader(u"A", kEmpty);
    library.SetReader(u"B", kEmpty);
    Watch();
    // The first look is a notice; then it waits.
    ASSERT_TRUE(Eventually([&] { return notices.count == 1 && library.Waiting(); }));

    library.SetReader(u"A", kPresent);
    ASSERT_TRUE(Eventually([&] { return notices.count == 2 && library.Waiting(); }));
    library.SetReader(u"B", kPresent);                     // not the chosen one
    library.SetReader(u"A", kPresent | kSCardStateInUse);  // our own connection
    ASSERT_TRUE(Eventually([&] { return library.Waits().size() >= 4 && library.Waiting(); }));
    EXPECT_EQ(notices.count, 2);

    // Another reader: the wait under way is cancelled at once and begun again for it.
    watcher->SetCardReader(u"B");
    EXPECT_EQ(watcher->CardReader(), u"B");
    ASSERT_TRUE(Eventually([&] { return notices.count == 3 && library.Waiting(); }));
    EXPECT_EQ(library.Waits().back(), kPnP + u";B;");
    library.SetReader(u"A", kEmpty);
    library.SetReader(u"B", kEmpty);
    ASSERT_TRUE(Eventually([&] { return notices.count == 4; }));
}

TEST_F(CardReaderWatcher, ReaderUnpluggedAndPluggedBack) {
    library.SetReader(u"A", kPresent);
    Watch();
    ASSERT_TRUE(Eventually([&] { return notices.count == 1 && library.Waiting(); }));

    library.Unplug(u"A");
    ASSERT_TRUE(Eventually([&] { return notices.count == 2 && library.Waiting(); }));
    // While it is away, no busy waiting: one wait for readers coming.
    EXPECT_EQ(library.Waits().back(), kPnP + u";");
    const size_t waits = library.Waits().size();
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(library.Waits().size(), waits);

    library.SetReader(u"A", kEmpty);
    ASSERT_TRUE(Eventually([&] { return notices.count >= 3 && library.Waiting(); }));
    EXPECT_EQ(library.Waits().back(), kPnP + u";A;");
}

TEST_F(CardReaderWatcher, StopWhileWaitingEndsTheThreadAndReleasesItsContext) {
    library.SetReader(u"A", kEmpty);
    Watch();
    ASSERT_TRUE(Eventually([&] { return library.Waiting(); }));
    EXPECT_TRUE(watcher->Running());
    EXPECT_EQ(library.OpenContexts(), 1u);
    watcher->Stop();  // the wait has no time-out: only the cancel ends it
    EXPECT_FALSE(watcher->Running());
    EXPECT_FALSE(library.Waiting());
    EXPECT_EQ(library.OpenContexts(), 0u);
    watcher->Stop();
}

TEST_F(CardReaderWatcher, CancelThatComesBeforeTheWaitIsRepeated) {
    // The thread is held on its way into the wait while Stop cancels: those cancels find nothing
    // waiting and are forgotten; one after the wait has begun ends it.
    library.SetReader(u"A", kEmpty);
    Watch();
    ASSERT_TRUE(Eventually([&] { return library.Waiting(); }));
    library.HoldWaits(true);
    library.SetReader(u"A", kPresent);  // ends the wait; the next one is held
    ASSERT_TRUE(Eventually([&] { return library.Held(); }));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        watcher->Stop();
        stopped = true;
    });
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(stopped);
    library.HoldWaits(false);
    stopper.join();
    EXPECT_FALSE(watcher->Running());
    EXPECT_EQ(library.OpenContexts(), 0u);
}

TEST_F(CardReaderWatcher, ManyReaderChangesWhileEventsArrive) {
    library.SetReader(u"A", kEmpty);
    library.SetReader(u"B", kEmpty);
    Watch();
    for (int i = 0; i < 200; ++i) {
        watcher->SetCardReader(i % 2 ? u"B" : u"A");
        library.SetReader(i % 3 ? u"A" : u"B", i % 2 ? kPresent : kEmpty);
    }
    watcher->SetCardReader(u"B");
    ASSERT_TRUE(Eventually([&] { return library.Waiting(); }));
    EXPECT_EQ(library.Waits().back(), kPnP + u";B;");
    watcher->Stop();
    EXPECT_EQ(library.OpenContexts(), 0u);
}

TEST_F(CardReaderWatcher, FailedAttemptsArePausedAndTheServiceIsFoundAgain) {
    library.SetReader(u"A", kEmpty);
    library.SetService(false);
    Watch();
    ASSERT_TRUE(Eventually([&] { return library.Attempts().size() >= 3; }));
    const auto attempts = library.Attempts();
    for (size_t i = 1; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i] - attempts[i - 1], TCardReaderWatcher::RetryPause);
    EXPECT_EQ(notices.count, 0);

    library.SetService(true);
    ASSERT_TRUE(Eventually([&] { return notices.count == 1 && library.Waiting(); }));
    // The service stops under a wait: a notice, the context is given up, and taken anew when the
    // service is back.
    library.SetService(false);
    ASSERT_TRUE(Eventually([&] { return library.OpenContexts() == 0; }));
    EXPECT_EQ(notices.count, 2);
    library.SetService(true);
    ASSERT_TRUE(Eventually([&] { return notices.count == 3 && library.Waiting(); }));
    EXPECT_EQ(library.OpenContexts(), 1u);
    // Stop also ends a pause at once.
    library.SetService(false);
    ASSERT_TRUE(Eventually([&] { return library.OpenContexts() == 0; }));
    watcher->Stop();
    EXPECT_FALSE(watcher->Running());
}

TEST_F(CardReaderWatcher, LibraryThatDoesNotWaitIsPaused) {
    library.SetReader(u"A", kEmpty);
    library.SetSpinning(true);
    Watch();
    std::this_thread::sleep_for(milliseconds(1500));
    watcher->Stop();
    // At most the allowed rounds in each of the two seconds it ran in (and one to notice).
    EXPECT_LE(library.Waits().size(), 2u * (TCardReaderWatcher::MaxRoundsPerSecond + 1));
}

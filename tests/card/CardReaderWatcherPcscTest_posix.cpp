// The reader watcher against a real PC/SC stack: a private pcscd with vsmartcard's vpcd reader and
// a virtual card of the test's own. The card cycle runs as the program runs it (CycleLoop) but with
// a timer of an hour, so every read here is one that the watcher's notice started.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "card/uCardReaderWatcher.h"
#include "tests/card/PcscTestDaemon_posix.h"

using namespace std::chrono;
using card::TCardReaderWatcher;
using pcsctest::CycleLoop;
using pcsctest::PrivateDaemon;
using pcsctest::VirtualCard;
using pcsctest::WaitFor;

namespace {

PrivateDaemon*& daemon_ = pcsctest::TestDaemon();

// The system's library with the watcher's calls counted.
struct CountedLibrary {
    std::atomic<int> established{0}, released{0}, waits{0}, failedAttempts{0};
    std::mutex lock;
    std::vector<steady_clock::time_point> attempts;

    card::TPcscBinding Bind() {
        card::TPcscBinding b = card::BindPcscLibrary(u"");
        auto establish = b.SCardEstablishContext;
        b.SCardEstablishContext = [this, establish](uint32_t scope, card::SCARDCONTEXT* c) {
            {
                std::lock_guard<std::mutex> guard(lock);
                attempts.push_back(steady_clock::now());
            }
            const uint32_t status = establish(scope, c);
            ++(status == card::kSCardSuccess ? established : failedAttempts);
            return status;
        };
        auto release = b.SCardReleaseContext;
        b.SCardReleaseContext = [this, release](card::SCARDCONTEXT c) {
            ++released;
            return release(c);
        };
        auto wait = b.SCardGetStatusChangeW;
        b.SCardGetStatusChangeW = [this, wait](card::SCARDCONTEXT c, uint32_t t,
                                               card::TReaderState* s, uint32_t n) {
            ++waits;
            return wait(c, t, s, n);
        };
        return b;
    }
    std::vector<steady_clock::time_point> Attempts() {
        std::lock_guard<std::mutex> guard(lock);
        return attempts;
    }
};

constexpr auto kTimer = hours(1);

// The watcher wakes the cycle; the cycle notes the numbers it found.
class WatcherPcscTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(daemon_ && daemon_->Running());
        ASSERT_TRUE(card::TReaderWatch::Supported(library.Bind()));
        cycle = std::make_unique<CycleLoop>(PrivateDaemon::ReaderName(0), kTimer,
                                            [this](const std::u16string& id) {
                                                std::lock_guard<std::mutex> g(lock);
                                                numbers.push_back(id);
                                            });
        watcher = std::make_unique<TCardReaderWatcher>(library.Bind(), PrivateDaemon::ReaderName(0),
                                                       [this] {
                                                           ++notices;
                                                           cycle->Wake();
                                                       });
        // The first look wakes the cycle, which finds the reader empty.
        ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == 0; }));
    }
    void TearDown() override {
        watcher.reset();
        cycle.reset();
        if (card) card->Lift();
        if (!daemon_->Running()) {
            daemon_->SetReaderFamily("Virtual PCD");
            daemon_->Start();
        }
    }
    std::vector<std::u16string> Numbers() {
        std::lock_guard<std::mutex> g(lock);
        return numbers;
    }
    void Lay(std::vector<uint8_t> uid) {
        card = std::make_unique<VirtualCard>(daemon_->Port(0), std::move(uid));
        ASSERT_TRUE(card->Lay());
    }
    // Stopped and started again with the readers under another name or their own.
    void Restart(const char* family) {
        daemon_->Stop();
        daemon_->SetReaderFamily(family);
        ASSERT_TRUE(daemon_->Start());
    }

    CountedLibrary library;
    std::atomic<int> notices{0};
    std::mutex lock;
    std::vector<std::u16string> numbers;
    std::unique_ptr<CycleLoop> cycle;
    std::unique_ptr<TCardReaderWatcher> watcher;
    std::unique_ptr<VirtualCard> card;
};

}  // namespace

TEST_F(WatcherPcscTest, CardLaidIsReadAtTheWatchersNoticeAndLiftedLikewise) {
    for (const std::vector<uint8_t>& uid : {std::vector<uint8_t>{0x04, 0xA2, 0x1B, 0x3C},
                                            std::vector<uint8_t>{0x9C, 0x4F, 0x21, 0x0A},
                                            std::vector<uint8_t>{0x04, 0xA2, 0x1B, 0x3C}}) {
        Lay(uid);
        ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == 1; }));
        card->Lift();
        ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == 0; }));
    }
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"04A21B3C", u"9C4F210A", u"04A21B3C"}));
    // Every cycle was a notice's (a notice during a cycle may be folded into the one after it).
    EXPECT_LE(cycle->Cycles(), notices.load());
    EXPECT_EQ(library.established.load(), 1);  // one context all along
}

TEST_F(WatcherPcscTest, ReaderUnpluggedAndPluggedBack) {
    // pcscd cannot drop a configured reader while it runs: it comes back without it.
    Restart("Other PCD");
    ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == -1 && library.established == 2; }));
    // Away: the watcher waits for readers coming, it does not go round.
    std::this_thread::sleep_for(milliseconds(300));
    const int waits = library.waits;
    std::this_thread::sleep_for(seconds(2));
    EXPECT_EQ(library.waits - waits, 0);

    Restart("Virtual PCD");
    ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == 0; }));
    Lay({0x04, 0xA2, 0x1B, 0x3C});
    ASSERT_TRUE(WaitFor([&] { return Numbers().size() == 1; }));
    EXPECT_EQ(Numbers()[0], u"04A21B3C");
}

TEST_F(WatcherPcscTest, DaemonStoppedAndStarted) {
    daemon_->Stop();
    // The lost wait wakes the cycle, which finds the reader gone.
    ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == -1; }));
    ASSERT_TRUE(WaitFor([&] { return library.failedAttempts >= 3; }));
    // Never a busy loop: at least a second between the attempts while the service is away.
    const auto attempts = library.Attempts();
    for (size_t i = 2; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i] - attempts[i - 1], TCardReaderWatcher::RetryPause);
    EXPECT_EQ(library.established - library.released, 0);  // the lost context was given up

    ASSERT_TRUE(daemon_->Start());
    ASSERT_TRUE(WaitFor([&] { return cycle->LastSeen() == 0 && library.established == 2; }));
    Lay({0x9C, 0x4F, 0x21, 0x0A});
    ASSERT_TRUE(WaitFor([&] { return Numbers().size() == 1; }));
    EXPECT_EQ(Numbers()[0], u"9C4F210A");
}

TEST_F(WatcherPcscTest, ExitWhileWaiting) {
    // The wait has no time-out: only the cancel ends it, and the context goes with the thread.
    ASSERT_TRUE(WaitFor([&] { return library.waits >= 1; }));
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_TRUE(watcher->Running());
    watcher->Stop();
    EXPECT_FALSE(watcher->Running());
    EXPECT_EQ(library.established.load(), 1);
    EXPECT_EQ(library.released.load(), 1);
}

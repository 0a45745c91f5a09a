// Soak of the card cycle against the real PC/SC stack: a private pcscd with vsmartcard's virtual
// reader, virtual cards laid and lifted at random, and the daemon stopped and started again now
// and then (with a card on the reader or not). The cycle runs as in the program, only faster (a
// tick every 100 ms instead of every second). Checks that no card held long enough is lost, and
// that none is typed twice for one lay: a second typing is allowed only when a tick saw the
// reader empty in between (a restarting daemon lists its reader before it notices the card).
//
//   cardcycle_pcsc_soak [--seconds N] [--seed S] [--long]     (--long: 30 minutes)
//
// Needs root (the private daemon runs in a mount namespace of its own). Prints the seed first.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/uCardCycle.h"
#include "app/uHlavni.h"
#include "platform/Text.h"
#include "tests/app/CardCycleRecorder.h"
#include "tests/card/PcscHarness_posix.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for pcscd (which polls vpcd every 400 ms) and a few ticks.
constexpr milliseconds kSurelySeen{1500};

struct LayRecord {
    std::u16string uid;
    milliseconds heldWhileUp{0};  // the longest stretch on the reader with the daemon running
    int typed = 0;
    bool seenEmptyAfterTyping = false;
};

std::u16string Hex(const std::vector<uint8_t>& bytes) {
    std::u16string out;
    for (uint8_t b : bytes) {
        out.push_back(u"0123456789ABCDEF"[b >> 4]);
        out.push_back(u"0123456789ABCDEF"[b & 0xF]);
    }
    return out;
}

class Soak {
public:
    explicit Soak(unsigned seed) : rng_(seed) {}

    bool Run(double seconds) {
        if (!daemon_.Start()) {
            std::printf("FAIL: the private pcscd did not start (see %s)\n",
                        daemon_.Folder().c_str());
            return false;
        }
        reader_ = std::make_unique<card::TCardReader>();
        reader_->SetCardReader(pcsctest::PrivateDaemon::ReaderName(0));
        const auto end =
            Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
        next_ = Clock::now() + Between(300, 1500);
        while (Clock::now() < end) {
            if (Clock::now() >= next_) Act();
            Tick();
            std::this_thread::sleep_for(milliseconds(100));
        }
        Lift();
        return Report();
    }

private:
    milliseconds Between(int lo, int hi) {
        return milliseconds(std::uniform_int_distribution<int>(lo, hi)(rng_));
    }

    void Act() {
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (roll < 12) {
            Restart();
        } else if (card_) {
            Lift();
        } else {
            LayNew();
        }
        next_ = Clock::now() + (card_ ? Between(200, 3000) : Between(300, 1500));
    }

    void LayNew() {
        std::vector<uint8_t> uid(serial_ % 4 == 0 ? 7 : 4);
        for (auto& b : uid) b = static_cast<uint8_t>(rng_());
        uid[0] = static_cast<uint8_t>(serial_);
        uid[1] = static_cast<uint8_t>(serial_ >> 8);
        ++serial_;
        uidBytes_ = uid;
        lays_.push_back({Hex(uid)});
        Connect();
    }
    void Connect() {
        card_ = std::make_unique<pcsctest::VirtualCard>(daemon_.Port(0), uidBytes_);
        if (!card_->Lay()) std::printf("note: vpcd did not take the card\n");
        since_ = Clock::now();
    }
    void Lift() {
        Hold();
        card_.reset();
    }
    // The card stays on the reader while the service restarts: it is there again when the daemon
    // is back (vpcd loses the card's connection with the daemon, so it is made again).
    void Restart() {
        const bool withCard = card_ != nullptr;
        if (withCard) Hold();
        card_.reset();
        daemon_.Stop();
        ++restarts_;
        if (withCard) ++restartsWithCard_;
        downUntil_ = Clock::now() + Between(300, 2000);
        while (Clock::now() < downUntil_) {
            Tick();
            std::this_thread::sleep_for(milliseconds(100));
        }
        if (!daemon_.Start()) {
            std::printf("FAIL: pcscd did not start again\n");
            ++failures_;
        }
        if (withCard) Connect();
    }
    void Hold() {
        if (!card_ || lays_.empty()) return;
        const auto held = std::chrono::duration_cast<milliseconds>(Clock::now() - since_);
        if (held > lays_.back().heldWhileUp) lays_.back().heldWhileUp = held;
    }

    void Tick() {
        app::RunCardCycle(*reader_, settings_, lastChipId_, out_);
        ++ticks_;
        if (out_.Status == app::TextLayCard && !lays_.empty() && lays_.back().typed > 0)
            lays_.back().seenEmptyAfterTyping = true;
        for (const std::u16string& typed : out_.Typed) {
            ++typedTotal_;
            // The card on the reader, or the one just lifted (pcscd notices within 400 ms).
            LayRecord* lay = nullptr;
            for (size_t i = lays_.size(); i-- > 0 && i + 2 >= lays_.size();)
                if (lays_[i].uid == typed) lay = &lays_[i];
            if (!lay) {
                std::printf("FAIL: typed %s, which was not laid just now\n",
                            platform::Utf16ToUtf8(typed).c_str());
                ++failures_;
                continue;
            }
            if (lay->typed > 0 && !lay->seenEmptyAfterTyping) {
                std::printf("FAIL: %s typed twice for one lay\n",
                            platform::Utf16ToUtf8(typed).c_str());
                ++failures_;
            }
            if (lay->typed > 0) ++retypedAfterEmpty_;
            ++lay->typed;
            lay->seenEmptyAfterTyping = false;
        }
        out_.Typed.clear();
        out_.Balloons.clear();
    }

    bool Report() {
        int lost = 0, short_ = 0;
        for (const LayRecord& l : lays_) {
            if (l.typed > 0) continue;
            if (l.heldWhileUp >= kSurelySeen) {
                std::printf("FAIL: %s lay for %lld ms and was never typed\n",
                            platform::Utf16ToUtf8(l.uid).c_str(),
                            static_cast<long long>(l.heldWhileUp.count()));
                ++lost;
            } else {
                ++short_;
            }
        }
        failures_ += lost;
        std::printf(
            "ticks %ld, lays %zu, daemon restarts %d (%d with a card on the reader), typed %d; "
            "lost %d, typed again after the reader was seen empty %d, lays too short to be seen "
            "and not typed %d\n",
            ticks_, lays_.size(), restarts_, restartsWithCard_, typedTotal_, lost,
            retypedAfterEmpty_, short_);
        std::printf("%s (%d failures)\n", failures_ == 0 ? "PASS" : "FAIL", failures_);
        return failures_ == 0;
    }

    std::mt19937 rng_;
    pcsctest::PrivateDaemon daemon_;
    std::unique_ptr<card::TCardReader> reader_;
    std::unique_ptr<pcsctest::VirtualCard> card_;
    std::vector<uint8_t> uidBytes_;
    std::vector<LayRecord> lays_;
    app::TNastaveni settings_;
    cycletest::Recorder out_;
    std::u16string lastChipId_;
    Clock::time_point next_, since_, downUntil_;
    unsigned serial_ = 0;
    long ticks_ = 0;
    int restarts_ = 0, restartsWithCard_ = 0, typedTotal_ = 0, retypedAfterEmpty_ = 0;
    int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--long"))
            seconds = 1800;
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    }
    std::printf("seed %u, %.0f s\n", seed, seconds);
    std::fflush(stdout);
    Soak soak(seed);
    return soak.Run(seconds) ? 0 : 1;
}

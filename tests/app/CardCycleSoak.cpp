// Soak of the card cycle against the simulated PC/SC stack: many ticks with cards laid, lifted and
// swapped, the reader unplugged, the service lost and another program holding the card, between
// ticks and in the middle of them. Checks every tick that nothing is left open, and for every lay
// of a card that it was typed at most once, and exactly once when a tick could read it cleanly;
// at the end, that the heap did not grow.
//
//   cardcycle_soak [--cycles N] [--seed S] [--long]     (--long: 100000 cycles)
//
// Prints the seed first, so that a failing run can be repeated.

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "app/uCardCycle.h"
#include "app/uUtils.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tests/app/CardCycleRecorder.h"
#include "tests/card/FakeBinding.h"
#include "tests/card/PcscWorld.h"

// The heap in use: the sanitizer's count under it (its allocator replaces malloc's), else malloc's.
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define SOAK_HEAP_BYTES() __sanitizer_get_current_allocated_bytes()
#elif defined(__GLIBC__)
#include <malloc.h>
#define SOAK_HEAP_BYTES() mallinfo2().uordblks
#else
#define SOAK_HEAP_BYTES() size_t(0)
#endif

namespace {

using fakepcsc::Entry;
using fakepcsc::World;

int failures = 0;
void Check(bool ok, long cycle, const char* what) {
    if (ok) return;
    if (++failures <= 20) std::printf("FAIL at cycle %ld: %s\n", cycle, what);
}

std::u16string HexText(const std::vector<uint8_t>& bytes) {
    std::u16string out;
    for (uint8_t b : bytes) {
        out.push_back(u"0123456789ABCDEF"[b >> 4]);
        out.push_back(u"0123456789ABCDEF"[b & 0xF]);
    }
    return out;
}

struct Counts {
    long lays = 0, lifts = 0, swaps = 0, unplugs = 0, serviceLosses = 0, holds = 0, midTick = 0,
         flickers = 0, faults = 0, typed = 0, mustType = 0, lists = 0;
};

class Soak {
public:
    Soak(unsigned seed, const std::u16string& logPath) : rng_(seed), reader_(world_.Bind()) {
        world_.AddReader(u"Čtečka A");
        world_.AddReader(u"Reader B");
        for (int i = 0; i < 40; ++i) {
            std::vector<uint8_t> uid(i % 3 == 0 ? 7 : 4);
            for (auto& b : uid) b = static_cast<uint8_t>(rng_());
            uid[0] = static_cast<uint8_t>(i);  // all different
            cards_.push_back(uid);
        }
        reader_.SetCardReader(u"Čtečka A");
        reader_.SetLogErrorFilePath(logPath);
        reader_.SetLogErrorToFile(true);
        world_.BeforeCall = [this](Entry e, uint64_t) { MidTick(e); };
    }

    void Cycle(long n) {
        cycle_ = n;
        faultTick_ = false;
        Events();
        const bool clean = Clean();
        const World::Reader& r = Chosen();
        const uint64_t lay = r.Lay;
        const bool card = r.HasCard;
        const std::u16string uid = HexText(r.Uid);
        const std::u16string rememberedBefore = lastChipId_;
        app::RunCardCycle(reader_, settings_, lastChipId_, out_);
        world_.ClearFaults();  // those the tick did not reach
        midTickEvent_ = 0;
        flicker_ = false;

        if (n >= traceFrom)
            std::printf("%ld: %s%s%s%s fault=%d lay=%llu card=%s before=%s -> %s typed=%zu [%s]\n",
                        n, r.Attached ? "" : "unplugged ", world_.ServiceUp ? "" : "no-service ",
                        r.HeldExclusively ? "held " : "", clean ? "clean" : "", faultTick_ ? 1 : 0,
                        static_cast<unsigned long long>(lay),
                        card ? platform::Utf16ToUtf8(uid).c_str() : "-",
                        platform::Utf16ToUtf8(rememberedBefore).c_str(),
                        platform::Utf16ToUtf8(out_.Status).c_str(), out_.Typed.size(),
                        platform::Utf16ToUtf8(reader_.LastError()).c_str());
        Check(world_.OpenContexts() == 0, n, "a context left open");
        Check(world_.OpenCards() == 0, n, "a card connection left open");
        Check(world_.OpenLists() == 0, n, "a reader list not given back");
        Check(world_.Misuse() == 0, n, "a call on a handle that was not open");
        Check(out_.Typed.size() <= 1, n, "more than one number typed in a tick");
        for (const std::u16string& typed : out_.Typed) {
            Check(card && typed == uid, n, "typed a number that does not lie on the reader");
            Check(typedLay_ != lay, n, "a lay typed twice");
            typedLay_ = lay;
            ++counts.typed;
        }
        if (clean) {
            // A clean tick follows from the world: a card other than the one remembered is typed
            // now, a card already typed is not, an empty reader is forgotten.
            const bool expectType = card && uid != rememberedBefore;
            Check(out_.Typed.size() == (expectType ? 1u : 0u), n,
                  expectType ? "a readable new card was not typed" : "a card typed again");
            Check(lastChipId_ == (card ? uid : u""), n, "the cycle remembers another number");
            if (expectType) ++counts.mustType;
        }
        out_.Typed.clear();
        out_.Balloons.clear();
        if (std::uniform_int_distribution<int>(0, 999)(rng_) == 0) ListReaders();
    }

    Counts counts;
    long traceFrom = LONG_MAX;

private:
    World::Reader& Chosen() { return world_.Readers[0]; }
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // A tick whose outcome follows from the world at its start alone.
    bool Clean() const {
        return !faultTick_ && world_.ServiceUp && world_.Readers[0].Attached &&
               !world_.Readers[0].HeldExclusively;
    }

    void Lay(const std::vector<uint8_t>& uid) { world_.Lay(Chosen(), uid); }

    void Events() {
        World::Reader& r = Chosen();
        // What went wrong comes right again after a few ticks.
        if (!r.Attached && Roll(4) == 0) r.Attached = true;
        if (!world_.ServiceUp && Roll(4) == 0) world_.ServiceUp = true;
        if (r.HeldExclusively && Roll(4) == 0) r.HeldExclusively = false;
        switch (Roll(24)) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (!r.HasCard) {
                    Lay(cards_[static_cast<size_t>(Roll(static_cast<int>(cards_.size())))]);
                    ++counts.lays;
                }
                break;
            case 4:
            case 5:
            case 6:
                if (r.HasCard) {
                    world_.Lift(r);
                    ++counts.lifts;
                }
                break;
            case 7:
                if (r.HasCard) {  // another card without a tick between
                    Lay(cards_[static_cast<size_t>(Roll(static_cast<int>(cards_.size())))]);
                    ++counts.swaps;
                }
                break;
            case 8:
                if (r.Attached) ++counts.unplugs;
                r.Attached = false;
                break;
            case 9:
                if (world_.ServiceUp) ++counts.serviceLosses;
                world_.ServiceUp = false;
                break;
            case 10:
                if (!r.HeldExclusively) ++counts.holds;
                r.HeldExclusively = true;
                break;
            case 11:  // the same happens in the middle of the tick
                midTickEvent_ = 1 + Roll(3);
                midTickCall_ = Roll(12);
                faultTick_ = true;
                ++counts.midTick;
                break;
            case 12:  // lifted between the probe and the read
                if (r.HasCard) {
                    flicker_ = true;
                    faultTick_ = true;
                    ++counts.flickers;
                }
                break;
            case 13: {  // any entry point failing once
                static const Entry entries[] = {Entry::Establish,  Entry::Release,  Entry::Connect,
                                                Entry::Disconnect, Entry::Transmit, Entry::Status};
                const Entry e = entries[Roll(6)];
                world_.FailCall(e, world_.Calls(e) + static_cast<uint64_t>(Roll(3)), Failure());
                faultTick_ = true;
                ++counts.faults;
                break;
            }
            default:
                break;
        }
    }

    // Any failure but "card removed": that is what a lift gives, and lifts are modelled as such.
    uint32_t Failure() {
        for (;;) {
            const auto& f =
                fakepcsc::kFailures[Roll(static_cast<int>(std::size(fakepcsc::kFailures)))];
            if (f.code != fakepcsc::kRemovedCard) return f.code;
        }
    }

    // Mid-tick events, at the midTickCall_-th call of the tick.
    void MidTick(Entry e) {
        World::Reader& r = Chosen();
        if (flicker_ && e == Entry::Disconnect) {  // the probe's disconnect: the card goes
            flicker_ = false;
            world_.Lift(r);
        }
        if (midTickEvent_ == 0 || midTickCall_-- > 0) return;
        switch (midTickEvent_) {
            case 1:
                world_.ServiceUp = !world_.ServiceUp;
                break;
            case 2:
                r.HeldExclusively = !r.HeldExclusively;
                break;
            case 3:
                r.Attached = !r.Attached;
                break;
        }
        midTickEvent_ = 0;
    }

    void ListReaders() {
        ++counts.lists;
        const std::u16string list = reader_.GetCardReaderList(false, u"|");
        if (world_.ServiceUp && !list.empty())
            Check(list.find(u"Reader B|") != std::u16string::npos, cycle_, "reader list lost one");
    }

    std::mt19937 rng_;
    World world_;
    fakepcsc::TestCardReader reader_;
    app::TNastaveni settings_;
    cycletest::Recorder out_;
    std::u16string lastChipId_;
    std::vector<std::vector<uint8_t>> cards_;
    uint64_t typedLay_ = ~0ull;  // the lay last typed
    int midTickEvent_ = 0, midTickCall_ = 0;
    bool flicker_ = false, faultTick_ = false;
    long cycle_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    long cycles = 5000, traceFrom = LONG_MAX;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--long"))
            cycles = 100000;
        else if (!std::strcmp(argv[i], "--cycles") && i + 1 < argc)
            cycles = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--trace") && i + 1 < argc)
            traceFrom = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    }
    std::printf("seed %u, %ld cycles\n", seed, cycles);
    std::fflush(stdout);
    app::ApplyFixedFormatSettings();
    const std::u16string logPath = platform::ExeDirectory() + u"cardcycle_soak_log.txt";
    std::filesystem::remove(std::filesystem::path(logPath));

    const auto started = std::chrono::steady_clock::now();
    size_t heapWarm = 0, heapEnd = 0, heapMax = 0;
    Counts counts;
    {
        Soak soak(seed, logPath);
        soak.traceFrom = traceFrom;
        const long warm = cycles / 10;
        for (long n = 0; n < cycles; ++n) {
            soak.Cycle(n);
            if (n == warm) heapWarm = SOAK_HEAP_BYTES();
            if (n > warm && n % 1000 == 0) heapMax = std::max(heapMax, size_t(SOAK_HEAP_BYTES()));
        }
        heapEnd = SOAK_HEAP_BYTES();
        counts = soak.counts;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ignored;
    const auto logSize = std::filesystem::file_size(std::filesystem::path(logPath), ignored);
    std::filesystem::remove(std::filesystem::path(logPath));

    std::printf(
        "%.1f s; lays %ld, swaps %ld, lifts %ld, unplugs %ld, service losses %ld, exclusive "
        "holds %ld, mid-tick events %ld, lifted mid-read %ld, injected failures %ld, reader "
        "lists %ld; typed %ld (%ld on clean ticks); error log %llu bytes\n",
        seconds, counts.lays, counts.swaps, counts.lifts, counts.unplugs, counts.serviceLosses,
        counts.holds, counts.midTick, counts.flickers, counts.faults, counts.lists, counts.typed,
        counts.mustType, static_cast<unsigned long long>(logSize));
    std::printf("heap after warm-up %zu bytes, highest later %zu, at the end %zu\n", heapWarm,
                heapMax, heapEnd);
    // Flat: what a tick allocates is given back; a little slack for the allocator's own tables.
    const bool flat = heapMax <= heapWarm + 64 * 1024 && heapEnd <= heapWarm + 64 * 1024;
    if (!flat) {
        std::printf("FAIL: the heap grew\n");
        ++failures;
    }
    std::printf("%s (%d failures)\n", failures == 0 ? "PASS" : "FAIL", failures);
    return failures == 0 ? 0 : 1;
}

// From a card laid to its first key, with the once-a-second cycle alone and with the reader
// watcher waking it, side by side in one run against a private pcscd with the vpcd reader and a
// virtual card. For each tap: the moment the card is laid (connected to vpcd), the moment an
// independent observer (a status-change wait of its own) sees PC/SC report it, and the moment the
// first key event of the typed number reaches the key sink. Then the idle CPU of this process (the
// program's cycle and watcher) and of pcscd, with no card, for both.
// Usage: bench_card_watch [taps=50] [idle seconds=60] [stops=20]

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/uTypeChipId.h"
#include "card/uCardReaderWatcher.h"
#include "tests/card/PcscHarness_posix.h"

using namespace pcsctest;
using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::milliseconds;

namespace {

double Ms(Clock::duration d) {
    return duration<double, std::milli>(d).count();
}

// Notes when the first key of each number arrives.
class StampingSink final : public app::TKeySink {
public:
    uint8_t ScanCodeOf(uint16_t) override { return 0; }
    void KeyEvent(uint8_t, uint8_t, uint32_t) override { Stamp(); }
    void CharEvent(char16_t, uint32_t) override { Stamp(); }
    void Stamp() {
        std::lock_guard<std::mutex> g(lock_);
        if (!armed_) return;
        armed_ = false;
        first_ = Clock::now();
    }
    void Arm() {
        std::lock_guard<std::mutex> g(lock_);
        armed_ = true;
    }
    bool Seen(Clock::time_point& at) {
        std::lock_guard<std::mutex> g(lock_);
        if (armed_) return false;
        at = first_;
        return true;
    }

private:
    std::mutex lock_;
    bool armed_ = false;
    Clock::time_point first_;
};

// An independent status-change wait on the reader, with a context of its own: when PC/SC reports
// the card present, and absent again.
class Observer {
public:
    explicit Observer(std::u16string reader) : reader_(std::move(reader)) {
        binding_ = card::BindPcscLibrary(u"");
        binding_.SCardEstablishContext(card::kSCardScopeUser, &context_);
        thread_ = std::thread([this] { Run(); });
    }
    ~Observer() {
        stopping_ = true;
        while (!done_) {
            binding_.SCardCancel(context_);
            std::this_thread::sleep_for(milliseconds(1));
        }
        thread_.join();
        binding_.SCardReleaseContext(context_);
    }
    // The moment the card was last reported present (or absent); false while it is not.
    bool Present(Clock::time_point& at) {
        std::lock_guard<std::mutex> g(lock_);
        at = changed_;
        return present_;
    }

private:
    void Run() {
        uint32_t known = card::kSCardStateUnaware;
        while (!stopping_) {
            card::TReaderState state;
            state.szReader = reader_.c_str();
            state.dwCurrentState = known;
            const uint32_t status =
                binding_.SCardGetStatusChangeW(context_, card::kSCardInfinite, &state, 1);
            const auto now = Clock::now();
            if (status != card::kSCardSuccess) continue;
            known = state.dwEventState & ~card::kSCardStateChanged;
            const bool present = (known & card::kSCardStatePresent) != 0;
            std::lock_guard<std::mutex> g(lock_);
            if (present != present_) changed_ = now;
            present_ = present;
        }
        done_ = true;
    }

    std::u16string reader_;
    card::TPcscBinding binding_;
    card::SCARDCONTEXT context_ = 0;
    std::mutex lock_;
    bool present_ = false;
    Clock::time_point changed_;
    std::atomic<bool> stopping_{false}, done_{false};
    std::thread thread_;
};

// The program's card path: the cycle (a tick a second) typing into the sink, and for the
// event-driven one the watcher that wakes it.
struct Program {
    Program(bool watching, StampingSink& sink) {
        const std::u16string reader = PrivateDaemon::ReaderName(0);
        cycle = std::make_unique<CycleLoop>(
            reader, milliseconds(1000),
            [&sink](const std::u16string& id) { app::TypeChipId(id, true, sink); });
        if (watching) {
            watcher = std::make_unique<card::TCardReaderWatcher>(card::BindPcscLibrary(u""), reader,
                                                                 [this] { cycle->Wake(); });
        }
    }
    ~Program() {
        watcher.reset();
        cycle.reset();
    }
    std::unique_ptr<CycleLoop> cycle;
    std::unique_ptr<card::TCardReaderWatcher> watcher;
};

struct Tap {
    double keyAfterReport, keyAfterInsert, reportAfterInsert;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = p * static_cast<double>(v.size() - 1);
    const auto low = static_cast<size_t>(rank);
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (rank - static_cast<double>(low));
}

std::vector<Tap> Taps(PrivateDaemon& daemon, bool watching, int count, std::mt19937& random) {
    StampingSink sink;
    Observer observer(PrivateDaemon::ReaderName(0));
    Program program(watching, sink);
    WaitFor([&] { return program.cycle->LastSeen() == 0; });
    std::vector<Tap> taps;
    std::uniform_int_distribution<int> gap(0, 1500);
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(milliseconds(500 + gap(random)));  // a random moment
        VirtualCard card(daemon.Port(0), {0x04, 0xA2, 0x1B, static_cast<uint8_t>(i)});
        sink.Arm();
        const auto inserted = Clock::now();
        if (!card.Lay()) break;
        Clock::time_point key, reported;
        if (!WaitFor([&] { return sink.Seen(key) && observer.Present(reported); },
                     milliseconds(10000))) {
            std::fprintf(stderr, "tap %d: no key within 10 s\n", i);
            continue;
        }
        taps.push_back({Ms(key - reported), Ms(key - inserted), Ms(reported - inserted)});
        card.Lift();
        WaitFor([&] { return !observer.Present(reported) && program.cycle->LastSeen() == 0; });
    }
    return taps;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Idle {
    double program, daemon;  // per cent of one core
};

Idle IdleCpu(PrivateDaemon& daemon, bool watching, int seconds) {
    StampingSink sink;
    Program program(watching, sink);
    WaitFor([&] { return program.cycle->LastSeen() == 0; });
    std::this_thread::sleep_for(milliseconds(500));
    const double self0 = CpuSeconds(), daemon0 = ProcessCpuSeconds(daemon.Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wall = duration<double>(Clock::now() - start).count();
    return {100 * (CpuSeconds() - self0) / wall,
            100 * (ProcessCpuSeconds(daemon.Pid()) - daemon0) / wall};
}

// How long Stop takes while the watcher waits.
std::vector<double> Stops(int count) {
    std::vector<double> stops;
    for (int i = 0; i < count; ++i) {
        std::atomic<int> notices{0};
        card::TCardReaderWatcher watcher(card::BindPcscLibrary(u""), PrivateDaemon::ReaderName(0),
                                         [&] { ++notices; });
        WaitFor([&] { return notices > 0; });
        std::this_thread::sleep_for(milliseconds(50));  // into its wait
        const auto start = Clock::now();
        watcher.Stop();
        stops.push_back(Ms(Clock::now() - start));
    }
    return stops;
}

void Row(const char* name, const std::vector<double>& v) {
    std::printf("  %-34s median %8.1f ms   p95 %8.1f ms   (min %.1f, max %.1f, n=%zu)\n", name,
                Percentile(v, 0.5), Percentile(v, 0.95),
                v.empty() ? 0 : *std::min_element(v.begin(), v.end()),
                v.empty() ? 0 : *std::max_element(v.begin(), v.end()), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int taps = argc > 1 ? std::atoi(argv[1]) : 50;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    const int stops = argc > 3 ? std::atoi(argv[3]) : 20;
    PrivateDaemon daemon;
    if (!daemon.Start()) {
        std::fprintf(stderr, "private pcscd did not start; see %s\n", daemon.Folder().c_str());
        return 1;
    }
    std::mt19937 random(12345);
    for (bool watching : {false, true}) {
        const std::vector<Tap> result = Taps(daemon, watching, taps, random);
        std::vector<double> afterReport, afterInsert, reportAfterInsert;
        for (const Tap& t : result) {
            afterReport.push_back(t.keyAfterReport);
            afterInsert.push_back(t.keyAfterInsert);
            reportAfterInsert.push_back(t.reportAfterInsert);
        }
        std::printf("%s, %zu taps\n", watching ? "event-driven (timer and watcher)" : "timer only",
                    result.size());
        Row("first key - PC/SC report", afterReport);
        Row("first key - insert", afterInsert);
        Row("PC/SC report - insert", reportAfterInsert);
        std::fflush(stdout);
    }
    for (bool watching : {false, true}) {
        const Idle idle = IdleCpu(daemon, watching, idleSeconds);
        std::printf("idle %d s, %s: program %.3f %% of a core, pcscd %.3f %%\n", idleSeconds,
                    watching ? "event-driven" : "timer only", idle.program, idle.daemon);
        std::fflush(stdout);
    }
    Row("watcher Stop while waiting", Stops(stops));
    return 0;
}

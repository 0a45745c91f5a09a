// One poll as the program makes it each second (GetCardReaderOnline, then ReadChipId) against a
// private pcscd with the vpcd reader, with a card on it and without.

#include <benchmark/benchmark.h>

#include <memory>

#include "card/uCardReader.h"
#include "tests/card/PcscHarness_posix.h"

using namespace pcsctest;

namespace {

// Both benchmarks share one daemon, built on the first call. The static started makes Start run
// once although the library enters a benchmark function repeatedly, and callers learn its outcome
// from Running().
PrivateDaemon& Daemon() {
    static PrivateDaemon daemon;
    static const bool started = daemon.Start();
    (void)started;
    return daemon;
}

// The read must come first, because it sets the LastError compared after it. An empty number alone
// would also fit a failed read.
bool CardGone(card::TCardReader& reader) {
    return reader.ReadChipId().empty() && reader.LastError() == u"Karta odebrána z dosahu čtečky";
}

void PollWithCard(benchmark::State& state) {
    PrivateDaemon& daemon = Daemon();
    if (!daemon.Running()) return state.SkipWithError("private pcscd did not start");
    card::TCardReader reader;
    reader.SetCardReader(PrivateDaemon::ReaderName(0));
    VirtualCard card(daemon.Port(0), {0x04, 0xA2, 0x1B, 0x3C});
    // The wait stays outside the timed loop, as the daemon needs time to notice a laid card and
    // the first polls would fail.
    if (!card.Lay() || !WaitFor([&] { return reader.ReadChipId() == u"04A21B3C"; })) {
        return state.SkipWithError("the card was not seen");
    }
    for (auto _ : state) {
        const bool online = reader.GetCardReaderOnline();
        const std::u16string id = reader.ReadChipId();
        benchmark::DoNotOptimize(id.data());
        if (!online || id != u"04A21B3C") {
            state.SkipWithError("poll failed");
            break;
        }
    }
    card.Lift();
    // Leaves the reader empty for whichever benchmark runs next.
    WaitFor([&] { return CardGone(reader); });
}

void PollWithoutCard(benchmark::State& state) {
    PrivateDaemon& daemon = Daemon();
    if (!daemon.Running()) return state.SkipWithError("private pcscd did not start");
    card::TCardReader reader;
    reader.SetCardReader(PrivateDaemon::ReaderName(0));
    WaitFor([&] { return CardGone(reader); });
    for (auto _ : state) {
        const bool online = reader.GetCardReaderOnline();
        const std::u16string id = reader.ReadChipId();
        benchmark::DoNotOptimize(id.data());
        // A reader without a card still counts as online, so a good poll here is online with an
        // empty number.
        if (!online || !id.empty()) {
            state.SkipWithError("poll failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(PollWithCard)->Unit(benchmark::kMicrosecond);
BENCHMARK(PollWithoutCard)->Unit(benchmark::kMicrosecond);

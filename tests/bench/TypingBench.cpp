// Choosing the key events of one number, from the card's text to the last event handed to the
// sink (the platform's own queries are not here: the keyboard answers from a table):
//   BM_TypeChipId/<number>/<keyboard>
// Numbers: 0 hexadecimal "04A21B3C5D6E80" with ENTER, 1 signed decimal "-1672535798", 2 binary
// of 32 digits. Keyboards: 0 the plain one (the peer: the keys as typing chose them before it
// asked the keyboard anything), 1 US, 2 US with Caps Lock, 3 Russian (letters as characters),
// 4 French with Num Lock and Scroll Lock.

#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "app/uTypeChipId.h"
#include "tests/app/KeyboardLayouts.h"

using namespace app;

namespace {

const std::u16string kNumbers[] = {u"04A21B3C5D6E80", u"-1672535798",
                                   u"00000100101000100000010010100010"};

class TCountingSink final : public TKeySink {
public:
    uint32_t Events = 0;
    uint8_t ScanCodeOf(uint16_t AKey) override { return static_cast<uint8_t>(AKey + 0x40); }
    void KeyEvent(uint8_t, uint8_t, uint32_t) override { ++Events; }
    void CharEvent(char16_t, uint32_t) override { ++Events; }
};

class TTableKeyboard final : public TKeyboard {
public:
    TTableKeyboard(const keyboards::TLayout& layout, std::set<uint16_t> on)
        : layout_(layout), on_(std::move(on)) {}
    std::optional<TKeyStroke> KeyOf(char16_t c) override { return layout_.KeyOf(c); }
    bool Toggled(uint16_t key) override { return on_.count(key) != 0; }
    bool IsDown(uint16_t) override { return false; }
    void Pause(uint32_t) override {}

private:
    const keyboards::TLayout& layout_;
    std::set<uint16_t> on_;
};

void BM_TypeChipId(benchmark::State& state) {
    const std::u16string& number = kNumbers[state.range(0)];
    TTableKeyboard us(keyboards::Us(), {}), caps(keyboards::Us(), {VK_CAPITAL_KEY}),
        russian(keyboards::Russian(), {}),
        french(keyboards::French(), {VK_NUMLOCK_KEY, VK_SCROLL_KEY});
    TKeyboard* const keyboards[] = {&PlainKeyboard(), &us, &caps, &russian, &french};
    TKeyboard& keyboard = *keyboards[state.range(1)];
    TCountingSink sink;
    for (auto _ : state) {
        TypeChipId(number, state.range(0) == 0, sink, keyboard);
        benchmark::DoNotOptimize(sink.Events);
    }
    state.counters["events"] = static_cast<double>(sink.Events) / state.iterations();
}
BENCHMARK(BM_TypeChipId)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}});

}  // namespace

// Parses any text in both modes. The first byte chooses the options, the rest is the source
// (UTF-8; malformed sequences become U+FFFD).

#include <string_view>

#include "FuzzCommon.h"
#include "platform/Text.h"
#include "toolkit/htmltext/FixedCanvas.h"
#include "toolkit/htmltext/HTMLTextString.h"

using namespace htmltext;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::AddDefaultOptions(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::u16string source =
        platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    TFixedEnvironment env;
    // Layout stays out of the way: one very wide line, no wrapping.
    std::unique_ptr<THTMLTextString> t;
    const bool accel = flags & 1;
    THTMLTextArgs args{.value = source,
                       .rippleColor = platform::clBlack,
                       .showAccelChar = accel,
                       .environment = &env};
    if (flags & 2)
        t = std::make_unique<TTextString>(std::move(args));
    else {
        auto html = std::make_unique<THTMLString>(std::move(args));
        html->SetCorrectPlainTextLength(int(flags >> 2) * 4);
        t = std::move(html);
    }
    const auto& text = t->PlainText();
    const auto& styles = t->StyleArray();
    fuzz::Check(text.size() == styles.size(), "one style per character");
    fuzz::Check(text.size() <= source.size() * 3 + 8, "plain text bounded by the source");
    for (auto* s : styles) fuzz::Check(s != nullptr, "every character has a style");
    fuzz::Check(t->AccelatorList().size() <= text.size(), "accelerators are characters");
    if (auto* html = dynamic_cast<THTMLString*>(t.get())) {
        int n = html->CorrectPlainTextLength();
        fuzz::Check(n >= 0 && n <= int(source.size()), "corrected length inside the source");
    }
    // Measuring is linear: each style is measured a fixed number of times, and the layout of
    // one line measures each character a bounded number of times.
    fuzz::Check(env.measurer.measuredUnits <= 16 * (text.size() + 1) + 16 * t->StyleCount(),
                "measuring work linear in the text");
    return 0;
}

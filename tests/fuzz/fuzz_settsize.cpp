// Stored control sizes ("*20.000000000" or plain pixels) are read back from settings files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Text.h"
#include "toolkit/base/ZuCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zu::TZuCore core;
    if (size < 1) return 0;
    core.OverrideDPI(48 + data[0]);  // 48..303 DPI
    const std::u16string text =
        platform::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const int value = core.GetSettDPI962Pix(text, 7);
    // A size written back is read again as nearly the same size.
    if (value > -1000000 && value < 1000000) {
        const int again = core.GetSettDPI962Pix(core.GetSettPix2DPI96(value), 7);
        if (again < value - 1 || again > value + 1) __builtin_trap();
    }
    return 0;
}

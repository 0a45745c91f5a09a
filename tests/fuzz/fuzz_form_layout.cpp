// Stored form layouts are read from resources that anyone can change in the executable: any
// bytes are read or refused with a reason, never half, and never crash. The input is tried as a
// whole layout and as the properties inside a valid header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/ZuFormLayout.h"

namespace {

void Check(const std::vector<uint8_t>& bytes) {
    const zu::TZuFormLayoutRead read = zu::ReadFormLayout(bytes, u"TFuzzForm");
    if (read.Layout.has_value() == !read.Error.empty()) __builtin_trap();
    if (read.Layout && read.Layout->AlphaBlendValue &&
        (*read.Layout->AlphaBlendValue < 0 || *read.Layout->AlphaBlendValue > 255))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Check(bytes);
    const std::string head = "object Fuzz: TFuzzForm\n", tail = "\nend\n";
    std::vector<uint8_t> wrapped(head.begin(), head.end());
    wrapped.insert(wrapped.end(), bytes.begin(), bytes.end());
    wrapped.insert(wrapped.end(), tail.begin(), tail.end());
    Check(wrapped);
    return 0;
}

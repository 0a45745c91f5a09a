// Any answer body: reading it never fails, the comparison is antisymmetric and reflexive on what
// converts, and an offer is only ever made for a newer version and a web address without blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/uUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const app::TUpdateAnswer answer = app::ParseUpdateAnswer(body);
    const std::u16string own = u"2013.1.10";

    const int forward = app::CompareVersions(answer.Version, answer.Address);
    const int backward = app::CompareVersions(answer.Address, answer.Version);
    if (forward != app::VersionPartFailure && backward != app::VersionPartFailure &&
        forward != -backward)
        abort();
    const int self = app::CompareVersions(answer.Version, answer.Version);
    if (self != 0 && self != app::VersionPartFailure) abort();

    if (const auto offer = app::UpdateOffer(true, 200, body, own)) {
        if (app::CompareVersions(offer->Version, own) != 1) abort();
        if (!app::IsWebAddress(offer->Address)) abort();
        for (char16_t c : offer->Address)
            if (c <= u' ' || c == u'"') abort();
    }
    return 0;
}

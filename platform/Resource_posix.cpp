/*
 * Answers each resource lookup with an empty vector, ignoring the name.
 */
#include "platform/Resource.h"

namespace platform {

std::vector<uint8_t> ResourceData(const std::u16string&) {
    return {};
}

}  // namespace platform

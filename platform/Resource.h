#pragma once
// Raw data resources (RCDATA) linked into the program: pictures and sprite sheets that travel
// inside the executable.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The bytes of the program's RCDATA resource of that name; empty when there is none (and on
// systems without resources).
std::vector<uint8_t> ResourceData(const std::u16string& name);

}  // namespace platform

#pragma once
// What the program's test build (VUZEDO_TEST_PROBE) notes for the black-box tests, in files beside
// the program: what cannot be observed from outside the process. A unit of its own, linked into
// each program rather than into the app library; the released program notes nothing.

#include <string>

namespace app {

// A line of "vuzedo_probe.txt": the sounds made, and how the update check ended ("update none",
// "update answer <modal result>").
void Probe(const std::u16string& line);
// "dpi <awareness> <dpi>" in "vuzedo_probe_dpi.txt", as the system tells the program about its
// window: awareness 0 unaware, 1 system, 2 per monitor (nothing on systems without the functions).
void ProbeDpi(void* window);

}  // namespace app

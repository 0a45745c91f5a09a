// The native build has no GDI and no shell: it measures with fixed metrics and opens no links.

#include "toolkit/htmltext/FixedCanvas.h"

namespace htmltext {

THTEnvironment& DefaultHtEnvironment() {
    static TFixedEnvironment environment;
    return environment;
}

void OpenLinkWithShell(const std::u16string&) {}

}  // namespace htmltext

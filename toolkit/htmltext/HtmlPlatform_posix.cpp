// Elsewhere there is no shell to open links with.

#include "toolkit/htmltext/HtmlCanvas.h"

namespace htmltext {

void OpenLinkWithShell(const std::u16string&) {}

}  // namespace htmltext

#include "app/uAutostart.h"

namespace app {

// No Run key outside Windows.
bool IsAutostartEnabled() { return false; }

void SetAutostart(const std::u16string&, bool) {}

}  // namespace app

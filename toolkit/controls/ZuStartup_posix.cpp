#include "toolkit/controls/ZuStartup.h"

namespace zu {

void PlugInChildViews() {}

}  // namespace zu

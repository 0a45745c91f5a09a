#pragma once
// The toolkit's theme with its ten named styles, "Basic" being the default.

#include "toolkit/style/ZuTheme.h"

namespace zu {

class TZuThemeBasic : public TZuTheme {
public:
    TZuThemeBasic();
};

// Makes the basic theme the one every core starts with, and gives the core its theme if it was
// made before (the toolkit's start-up calls it).
void InstallThemeBasic();

}  // namespace zu

/*
 * Fills the theme with its named styles and installs it, both as the class new cores start with
 * and in a core that already exists without a theme.
 */
#include "toolkit/style/ZuThemeBasic.h"

#include "toolkit/style/ZuStyleBasic.h"
#include "toolkit/style/ZuStyleButtonSheets.h"
#include "toolkit/style/ZuStyleDialogs.h"
#include "toolkit/style/ZuStyleWindows.h"

namespace zu {

// Basic alone is registered as default; it serves unknown style names and classes that another
// style has no painter for.
TZuThemeBasic::TZuThemeBasic() {
    AddStyle(u"Basic", &CreateStyleOf<TZuStyleBasic>, true);
    AddStyle(u"Flat", &CreateStyleOf<TZuStyleFlat>, false);
    AddStyle(u"AppModuleList", &CreateStyleOf<TZuStyleAppModuleList>, false);
    AddStyle(u"AppISMenu", &CreateStyleOf<TZuStyleAppISMenu>, false);
    AddStyle(u"Windows", &CreateStyleOf<TZuStyleWindows>, false);
    AddStyle(u"Dialog-Title", &CreateStyleOf<TZuStyleDialogTitle>, false);
    AddStyle(u"Dialog-Content", &CreateStyleOf<TZuStyleDialogContent>, false);
    AddStyle(u"Dialog-Buttons", &CreateStyleOf<TZuStyleDialogButtons>, false);
    AddStyle(u"AppDlgCaption-Inactive", &CreateStyleOf<TZuStyleAppInactiveDlgCaption>, false);
    AddStyle(u"AppDlgLogin", &CreateStyleOf<TZuStyleAppLoginDlg>, false);
}

void InstallThemeBasic() {
    SetDefaultThemeClass(&CreateThemeOf<TZuThemeBasic>);
    TZuCore& core = GetCore();
    // A theme already chosen for the core stays.
    if (!core.Theme()) core.SetThemeClass(&CreateThemeOf<TZuThemeBasic>);
}

}  // namespace zu

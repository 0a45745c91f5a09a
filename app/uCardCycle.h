#pragma once
// One tick of the card cycle: asks the chosen reader whether it is attached and what card lies on
// it, and decides what the window, the tray icon, the keyboard and the speakers do about it. The
// main window runs it from its timer; it needs no window itself, so it is driven natively too.

#include <string>

#include "app/uNastaveni.h"
#include "card/uCardReader.h"

namespace app {

// What a tick does to the world around it. The main window is one; tests record it.
class TCardCycleOutput {
public:
    virtual ~TCardCycleOutput() = default;
    // The status line's marked-up text.
    virtual void SetStatus(const std::u16string& AMarkup) = 0;
    virtual void SetTrayIconIndex(int AIndex) = 0;
    virtual void SetTrayHint(const std::u16string& AHint) = 0;
    // The system's device connect and disconnect sounds.
    virtual void SetDeviceSounds(bool AActive) = 0;
    // The foreground tests: none of this program's own windows, not the maker's client, not
    // the desktop.
    virtual bool MayTypeIntoForeground() = 0;
    virtual void TypeChipId(const std::u16string& AChipId, bool AAddCRLF) = 0;
    // The balloon "Karta" with the text; a warning for a card lifted too early.
    virtual void ShowCardBalloon(const std::u16string& AText, bool AWarning) = 0;
    virtual void PlayNewCardSound() = 0;
};

// One tick for the reader object's own reader and format. ALastChipID is the number last handled
// as new; it is cleared whenever the reader is seen attached and empty (or none is chosen).
void RunCardCycle(card::TCardReader& AReader, const TNastaveni& ASettings,
                  std::u16string& ALastChipID, TCardCycleOutput& AOutput);

}  // namespace app

#pragma once
// The toolkit's unit start-up and its end. A program calls ToolkitStartup once before it makes its
// first window (and before anything else of the toolkit runs) and ToolkitShutdown after its last
// control is gone; TZuToolkitUnit does both for the scope of the program's entry.

namespace zu {

// Creates the core with its basic theme and the three shared image lists and fills the lists from
// the sprite sheet files of the resource folder. Odd or missing files leave lists empty; they never
// fail the start. Later calls do nothing.
void ToolkitStartup();
// Frees the shared image lists. The core itself lives until the program ends.
void ToolkitShutdown();

// Lets the panels' operations over children see labeled edits and check boxes (the controls exist
// on Windows only; elsewhere there is nothing to plug in).
void PlugInChildViews();

class TZuToolkitUnit {
public:
    TZuToolkitUnit() { ToolkitStartup(); }
    ~TZuToolkitUnit() { ToolkitShutdown(); }
    TZuToolkitUnit(const TZuToolkitUnit&) = delete;
    TZuToolkitUnit& operator=(const TZuToolkitUnit&) = delete;
};

}  // namespace zu

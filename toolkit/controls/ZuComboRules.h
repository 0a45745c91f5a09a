#pragma once
// The combo box's rules that need no window: the option set and the predefined styles, the
// last-used list and the drop-down codes of its entries, the filtered list the drop-down shows,
// the best match of a typed text, the arrow and page steps in the closed and the open list, the
// drop-down's automatic height, its placement on the monitors, the opening animation, the
// auto-scroll countdown, the accent-insensitive search-word highlighting, the column widths and
// the settings text. The control (ZuComboBox) calls these; each is testable on its own.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "toolkit/controls/ZuComboBoxStrings.h"
#include "toolkit/controls/ZuPanelStyleCtrl.h"

namespace zu {

// ---- Options

enum TZuComboBoxOption {
    cboAutoComplete,                 // 0
    cboCyclicalList,                 // 1
    cboDropDownOnKeyWithoutAlt,      // 2
    cboImmediateSelectByMoveInList,  // 3
    cboAutoFilter,                   // 4
    cboAutoFilterCaretMoveEfect,     // 5
    cboFocusItemOnDropDown,          // 6
    cboFocusBest,                    // 7
    cboTopIndexToBest,               // 8
    cboFocusItemOnEdit,              // 9
    cboSelectBestOnDropDown,         // 10
    cboDropDownOnFocusedClick,       // 11
    cboDropDownOnMouseWheel,         // 12
    cboAnimatedDropDown,             // 13
    cboAutoDropDown,                 // 14
    cboAutoCloseUp,                  // 15
    cboUserCanDeleteItems,           // 16
    cboUserCanAddItems,              // 17
    cboAutoInsertItem,               // 18
    cboColumnEnabled,                // 19
    cboEnableLastUsedList,           // 20
    cboSaveDataInSettings,           // 21
    cboSorted,                       // 22
    cboDropDownPanelHeightAuto,      // 23
    cboDropDownPanelWidthAuto,       // 24
    cboOnlyDropDownList,             // 25
    cboEventOddLineColor,            // 26
};

// A set of TZuComboBoxOption; bit n is member n.
class TZuComboBoxOptions {
public:
    constexpr TZuComboBoxOptions() = default;
    constexpr TZuComboBoxOptions(std::initializer_list<TZuComboBoxOption> members) {
        for (TZuComboBoxOption m : members) FBits |= Bit(m);
    }
    static constexpr TZuComboBoxOptions FromBits(uint32_t bits) {
        TZuComboBoxOptions o;
        o.FBits = bits & ((1u << 27) - 1);
        return o;
    }
    constexpr uint32_t Bits() const { return FBits; }
    constexpr bool Contains(TZuComboBoxOption m) const { return (FBits & Bit(m)) != 0; }
    constexpr void Include(TZuComboBoxOption m) { FBits |= Bit(m); }
    constexpr void Exclude(TZuComboBoxOption m) { FBits &= ~Bit(m); }
    constexpr void Set(TZuComboBoxOption m, bool on) { on ? Include(m) : Exclude(m); }
    friend constexpr bool operator==(TZuComboBoxOptions, TZuComboBoxOptions) = default;

private:
    static constexpr uint32_t Bit(TZuComboBoxOption m) { return 1u << m; }
    uint32_t FBits = 0;
};

enum TZuPredefinedComboBoxStyle {
    ecsZuveroStandard,
    ecsZuveroStandardDropDownList,
    ecsStandard,
    ecsStandardDropDownList,
    ecsIE,
    ecsCodeEditor,
    ecsWordFont,
};
TZuComboBoxOptions PredefinedComboBoxOptions(TZuPredefinedComboBoxStyle style);

// What writing ComboBoxOptions stores: cboColumnEnabled sets cboOnlyDropDownList, and
// cboOnlyDropDownList clears cboAutoFilter (in that order, so columns never auto-filter). The
// size styles and Items.Sorted follow bits 22 to 24; that is the control's part.
TZuComboBoxOptions NormalizeComboBoxOptions(TZuComboBoxOptions options);

// ---- Last-used list

// The drop-down code of last-used text entry k, and back.
constexpr int LastUsedCode(int k) {
    return -(k + 10);
}
constexpr bool IsLastUsedCode(int entry) {
    return entry <= -10;
}
constexpr int LastUsedEntryOfCode(int code) {
    return -code - 10;
}

struct TZuLastUsedEntry {
    bool IsID = false;    // identified by an ID text, else by its own text
    std::u16string Text;  // the ID or the entry's text
    int Index = -1;       // the item it stands for, -1 when none
    friend bool operator==(const TZuLastUsedEntry&, const TZuLastUsedEntry&) = default;
};

// The entry that records item `index` (after a selection): an ID from OnGetItemIDByIndex, else
// from OnGetItemIDByText (each given here when the event answered), makes an ID entry; else a
// text entry with the item's text (empty for -1).
TZuLastUsedEntry LastUsedEntryForItem(int index, const std::u16string& itemText,
                                      const std::optional<std::u16string>& idByIndex,
                                      const std::optional<std::u16string>& idByText);

class TZuComboLastUsed {
public:
    const std::vector<TZuLastUsedEntry>& Entries() const { return FLastItems; }
    int Count() const { return static_cast<int>(FLastItems.size()); }
    const TZuLastUsedEntry& operator[](int k) const { return FLastItems[k]; }

    // LastUsedListMaxSize (default 5): bounds the live entries (see Trim).
    int MaxSize() const { return FLastItemsMaxCnt; }
    void SetMaxSize(int value) { FLastItemsMaxCnt = value; }

    // An entry equal in all three fields moves to the front, otherwise a new one is put there;
    // then Trim.
    void AddLastUsed(bool isID, const std::u16string& text, int index);
    // Appends as read from settings (no trimming).
    void Append(const TZuLastUsedEntry& entry) { FLastItems.push_back(entry); }
    // Removes every live entry (a text entry, or an ID entry with an item) after the first
    // MaxSize live ones; ID entries without an item are not counted and stay.
    void Trim();
    // Takes entry k out; the following ones move up (no-op out of range).
    void Remove(int k);
    void Clear() { FLastItems.clear(); }

    // The item list changed (see TZuComboBoxStringsOwner).
    void ItemInserted(int p);
    void ItemDeleted(int i);
    void ItemsCleared();
    // The item of a drop-down code, -1 when it references none or the code is not an entry's.
    int ItemOfCode(int code) const;
    // Whether some entry references the item.
    bool References(int item) const;

    // Gives every entry its index again: an ID entry by indexByID (-1 when not answered), a text
    // entry by indexOfText (Items.IndexOf).
    void Resolve(const std::function<int(const std::u16string& id)>& indexByID,
                 const std::function<int(const std::u16string& text)>& indexOfText);

private:
    std::vector<TZuLastUsedEntry> FLastItems;
    int FLastItemsMaxCnt = 5;
};

// ---- Filtered list and the entries' texts

// The text of a filtered entry: an item's text; for a last-used code the referenced item's text,
// else the entry's own text for a text entry, else empty; empty for -1. The reference lives as
// long as the item or entry it names.
const std::u16string& EntryText(int entry, const TCustomZuComboBoxStrings& items,
                                const TZuComboLastUsed& lastUsed);
// Whether the entry can be selected: not a disabled item (a last-used code by its item).
bool EntryEnabled(int entry, const TCustomZuComboBoxStrings& items,
                  const TZuComboLastUsed& lastUsed);

// What the drop-down shows. With cboEnableLastUsedList first the last-used entries in order (an
// ID entry as its item's index, left out without one; a text entry k as LastUsedCode(k)), then
// every item in list order that no shown last-used entry references. With cboAutoFilter only
// entries whose text starts with the filter (ignoring case) stay, in the section too.
// lastCount (FFilteredItemsLastCnt) = the number of last-used entries that stayed.
void BuildFilteredList(const TCustomZuComboBoxStrings& items, const TZuComboLastUsed& lastUsed,
                       TZuComboBoxOptions options, const std::u16string& filter,
                       std::vector<int>& filtered, int& lastCount);

// ---- Best match

struct TZuBestMatch {
    int Best = -1;                // position of the shortest entry starting with the filter
    int Highlight = -1;           // position to highlight (without scrolling), -1 none
    std::optional<int> TopIndex;  // the new first visible row, when it moves
};
// best: the position of the entry whose text starts with the filter (ignoring case) and is the
// shortest, the first on a tie; -1 for an empty filter or no match. The highlight: read-only,
// the position of exactItem (Items.IndexOf of the filter) in the filtered list; else with
// cboFocusBest and (cboAutoComplete or not cboOnlyDropDownList) best; else without cboAutoFilter
// the position of exactItem; else 0 for a non-empty list. With cboTopIndexToBest, unless
// keepTopIndex, the first visible row becomes max(0, best).
TZuBestMatch BestMatch(const std::vector<int>& filtered,
                       const std::function<const std::u16string&(int entry)>& entryText,
                       const std::u16string& filter, int exactItem, TZuComboBoxOptions options,
                       bool readOnly, bool keepTopIndex);

// ---- Steps (arrow keys +-1, page keys +-(DropDownCount - 1))

// The closed list: moves the selection from `current` by `step` among `count` items, calling
// trySelect (the control's user selection: false when refused, disabled or unchanged) until a
// selection happens; a refused target is passed over by trying one further. From no selection a
// backward step selects the last selectable item with cyclical, nothing otherwise; a forward one
// tries step - 1 onwards. At the end the step points to, cyclical selects -1, otherwise nothing;
// a target outside the list does nothing. Returns whether a selection happened.
bool ClosedListStep(int current, int step, int count, bool cyclical,
                    const std::function<bool(int index)>& trySelect);
// The open list: the new highlight position in a filtered list of `count` entries. From no
// highlight: backward with cyclical the last, otherwise the first; at the end the step points
// to: -1 with cyclical, otherwise unchanged; else moved by step and clamped. A position that
// canHighlight refuses (a disabled item; may be empty = all allowed) is passed over in the
// step's direction; when none is left the highlight stays.
int OpenListStep(int highlight, int step, int count, bool cyclical,
                 const std::function<bool(int position)>& canHighlight = {});

// ---- Drop-down size, placement, animation, auto-scroll

// The automatic height: row heights (rowHeight(position): ItemHeight or OnMeasureItem) are added
// while the rows' tops lie above dropDownHeight; all rows fit: their sum + 2, otherwise
// dropDownHeight. A last-used section (lastCount > 0) adds 3. Defaults: 17 px rows, 138: 3 rows
// 53, 9 rows 155, 20 rows 138, none 2.
int AutoDropDownHeight(int count, const std::function<int(int position)>& rowHeight,
                       int dropDownHeight, int lastCount);

struct TZuMonitorArea {
    platform::Rect Monitor;
    platform::Rect WorkArea;
};
struct TZuDropDownPlacement {
    platform::Rect Rect;
    bool DroppingToBottom = true;
};
// Places the list (width x height) under or above the edit part (screen coordinates), aligned by
// PanelAlign: below when it lies wholly in the work areas, else above when that does, else the
// one showing more (below on a tie). Then, on the monitor that shows most of it, it is moved
// horizontally into the work area when its width fits, and vertically too when the edit part
// lies outside every work area. No monitors: the candidate below.
TZuDropDownPlacement PlaceDropDown(const platform::Rect& editPart, int width, int height,
                                   TAlignment align, const std::vector<TZuMonitorArea>& monitors);

inline constexpr int kDropDownAnimationStepMs = 8;
inline constexpr int kDropDownAnimationSteps = 5;
// The step a timer tick reaches: at least one more, caught up with the elapsed time.
int AnimationStep(int previousStep, int elapsedMs);
// The height at a step: destination * step / 5 to the nearest integer, the destination from
// step 5 on.
int AnimationHeight(int destination, int step);
// A frame of the opening at `height` inside the placed rectangle: opening downwards it hangs from
// the top edge, opening upwards it stands on the bottom edge (at the edit part). The direction is
// the placement's at the opening, so the frames never jump from one side to the other.
platform::Rect AnimationFrameRect(const platform::Rect& placed, int height, bool droppingToBottom);

inline constexpr int kAutoScrollIntervalMs = 100;
inline constexpr int kAutoScrollCountdown = 5;
// One auto-scroll tick with the pointer `distance` pixels above (< 0) or below (> 0) the rows
// (0: over them, nothing happens). The countdown decreases by |distance|; when it reaches zero it
// restarts at 5 and the result is the rows to scroll towards the pointer, signed
// (max(0, |distance| - 5) + 1); otherwise 0.
int AutoScrollTick(int& countdown, int distance);

// ---- Search words (FindString) and their highlighting

// Every run of spaces becomes one space.
std::u16string CollapseSpaceRuns(const std::u16string& text);
// The words of a collapsed FindString: the pieces between the spaces (empty pieces included;
// they highlight nothing). An empty text has no words.
std::vector<std::u16string> FindStringWords(const std::u16string& collapsed);
// The base letter of an accented Latin letter (the fold table), others unchanged; the length
// stays.
char16_t FoldDiacritic(char16_t c);
std::u16string FoldDiacritics(std::u16string text);

struct TZuHighlightSpan {
    int Word = 0;    // k, the word's number
    int Start = 0;   // characters before the occurrence
    int Length = 0;  // the word's length
    friend bool operator==(const TZuHighlightSpan&, const TZuHighlightSpan&) = default;
};
// Every occurrence of every non-empty word in the text, both folded and lower-cased, word by
// word, occurrences left to right (overlapping ones included). Painted as rectangles from the
// width of the text before the occurrence, the word's width + 1 wide, the row's height.
std::vector<TZuHighlightSpan> HighlightSpans(const std::u16string& text,
                                             const std::vector<std::u16string>& words);
// The fill of word k: k mod 3 = 0: (a, b, a), 1: (b, b, a), 2: (b, a, b) as red, green, blue with
// a = 255, b = 150 on a normal row and a = 150, b = 80 on a selected one.
platform::Color HighlightColor(int word, bool selected);

// ---- Columns

struct TZuColumnLayout {
    int LeftMargin = 2;
    int RightMargin = 2;
    int Width = 50;
    bool Visible = true;
};
// The fields of an item text split at the separator (ComboSeparator, default U+00A6).
std::vector<std::u16string> SplitColumns(const std::u16string& text, char16_t separator);
// Column `column` of an item text (ItemColumnText): empty when the text has fewer fields or the
// column is negative. Writing replaces that field, adding empty fields up to it.
std::u16string ColumnField(const std::u16string& text, char16_t separator, int column);
std::u16string ReplaceColumnField(const std::u16string& text, char16_t separator, int column,
                                  const std::u16string& value);
// The main column's width: the available width less LeftMargin + Width + RightMargin of every
// other visible column and less the main column's own margins, at least 0.
int MainColumnWidth(int available, const std::vector<TZuColumnLayout>& columns, int mainColumn);

// ---- Settings text (data version "CB1")

inline constexpr const char16_t* kComboSettingsVersion = u"CB1";

struct TZuComboDataElement {
    std::u16string Text;      // the item text
    std::u16string UserData;  // OnSaveDataToSettings / OnLoadDataFromSettings
    friend bool operator==(const TZuComboDataElement&, const TZuComboDataElement&) = default;
};

struct TZuComboSettings {
    // DropDownHeight and DropDownWidth in 96-DPI units as the core writes them
    // (TZuCore::GetSettPix2DPI96); reading leaves them unset when absent.
    std::optional<std::u16string> DDPH;
    std::optional<std::u16string> DDPW;
    bool HasLastUsed = false;                // "LUIL" written / found
    std::vector<TZuLastUsedEntry> LastUsed;  // IsID and Text; Index -1 when read
    bool HasData = false;                    // "DATA" written / found
    std::vector<TZuComboDataElement> Data;
};
// "DDPH", "DDPW", then "LUIL" when HasLastUsed (one element per entry, "I" + ID or "T" + text)
// and "DATA" when HasData (text, character 0, user data).
std::u16string ComposeComboSettings(const TZuComboSettings& settings);
// Takes a settings text apart into `out` (reset first), in order DDPH, DDPW, LUIL, DATA, so that
// after an EBadSettings (a LUIL element empty or beginning with neither "I" nor "T") `out` holds
// what was read before it. A text of other versions gives nothing: no sizes, no last-used
// entries, no data.
void ParseComboSettings(const std::u16string& text, TZuComboSettings& out);
// Puts the items of a "DATA" list into `items` (cleared first), all inside one update, so that
// the owner rebuilds what it derives from the items once and not after every item. canLoad
// (OnLoadDataFromSettings: the new item's index and its user data; may be empty) may refuse an
// item, which is deleted again.
void LoadComboData(TCustomZuComboBoxStrings& items, const std::vector<TZuComboDataElement>& data,
                   const std::function<bool(int index, const std::u16string& userData)>& canLoad);

}  // namespace zu

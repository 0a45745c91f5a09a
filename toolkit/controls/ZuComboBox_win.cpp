/*
 * Keeps a combo box's selected index, edit text, filter and drop-down list in step while keys,
 * mouse, window messages and program calls change them. TrackText turns the edit text into
 * FFilter, RebuildFiltered turns that into FFilteredItems, and BestMatchStep then moves the
 * panel's highlight, so these steps depend on that order. An entry of FFilteredItems is either an
 * item index or a negative code for a last-used entry, and ItemOfEntry converts it before it is
 * used as an item. SelectItem wraps WriteItemIndex in a permission question and a notification.
 * FItems reports back through ItemsCleared and ItemsChanged, and the panel draws its rows through
 * DrawItem.
 */
#include <windows.h>

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/ScopeExit.h"
#include "platform/Timer.h"
#include "platform/WinText.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuPanel.h"
#include "toolkit/core/ZuClasses.h"

namespace zu {

namespace {

// Looks at the three modifier bits alone, so other bits in shift do not count.
bool NoModifiers(uint32_t shift) {
    return (shift & (platform::ssShift | platform::ssAlt | platform::ssCtrl)) == 0;
}

bool ComboAnimationWanted() {
    BOOL on = TRUE;
    // If the system setting cannot be read, the animation counts as wanted.
    if (!SystemParametersInfoW(SPI_GETCOMBOBOXANIMATION, 0, &on, 0)) return true;
    return on != FALSE;
}

}  // namespace

// ---- TCustomZuComboBox: life

TCustomZuComboBox::TCustomZuComboBox(platform::Component* owner, platform::Window* parent,
                                     std::u16string className)
    : TCustomZuComboListControl(owner, parent, std::move(className)),
      FItems(std::make_unique<TCustomZuComboBoxStrings>(this)) {
    // Written straight to the field: going through SetComboBoxOptions would set
    // FComboOptionsChanged, and SetComboBoxPredefinedStyle would then be ignored during loading.
    FComboBoxOptions = PredefinedComboBoxOptions(ecsZuveroStandard);
    const platform::Rect b = BoundsRect();
    SetBounds(b.left, b.top, 250, 21);
    SetDropDownWidth(250);
    SetAutoSelect(true);
    SetNoAutoSelectForMouse(false);
}

TCustomZuComboBox::~TCustomZuComboBox() {
    // The timer's callback holds this, so the timer has to go before the object does.
    StopAnimation();
}

void TCustomZuComboBox::Loaded() {
    TCustomZuComboListControl::Loaded();
    // WriteItemIndex only parks an index set during loading. It is taken out and reset here before
    // it is applied to the items.
    const int loaded = FLoadedItemIndex;
    FLoadedItemIndex = -1;
    // With an edit window and no parked index the write is skipped, because writing -1 would empty
    // a loaded text that belongs to no item.
    if (loaded != -1 || !HasEditWindow()) WriteItemIndex(loaded, false);
}

void TCustomZuComboBox::CreateParams(Params& params) {
    TCustomZuComboListControl::CreateParams(params);
    // Without an edit window the control has to ask for its own place in the Tab order.
    if (!HasEditWindow()) params.Style |= WS_TABSTOP;
}

void TCustomZuComboBox::ChangeScale(int m, int d) {
    TCustomZuComboListControl::ChangeScale(m, d);
    for (size_t i = 0; i < FColumns.size(); ++i) {
        if (static_cast<int>(i) == FMainColumn) continue;
        // MulDiv rounds to the nearest pixel: a width of 50 scaled by 120/96 is 62.5 and becomes
        // 63. The main column needs no stored width, as DrawColumns computes it from the space
        // left over.
        FColumns[i].Width = MulDiv(FColumns[i].Width, m, d);
        FColumns[i].LeftMargin = MulDiv(FColumns[i].LeftMargin, m, d);
        FColumns[i].RightMargin = MulDiv(FColumns[i].RightMargin, m, d);
    }
}

// ---- Items, index and text

void TCustomZuComboBox::WriteItemIndex(int value, bool byUser) {
    // During loading the index is only remembered, without a range check, and Loaded applies it
    // later.
    if (Loading()) {
        FLoadedItemIndex = value;
        return;
    }
    // An index out of range means no selection here and raises no error.
    if (value < -1 || value >= FItems->Count()) value = -1;
    // The second half covers a text that is no item: with "xyz" typed the index is already -1, yet
    // writing -1 still has to empty the edit.
    const bool change = value != FItemIndex || (value == -1 && !GetText().empty());
    if (change) {
        FItemIndex = value;
        // The raised flag keeps the WM_SETTEXT handler from looking the index up again from the
        // text. The inherited SetText is called for the same reason, since this class's own
        // SetText does such a lookup.
        const auto guard = platform::RaiseForScope(FSettingText);
        TCustomZuComboListControl::SetText(value >= 0 ? FItems->Strings(value) : u"");
        if (byUser && HasEditWindow()) SelectAll();
        // Brings the filter in line with the new text. Passing false says that this is no typed
        // edit, so nothing is completed.
        TrackText(false);
        Invalidate();
    }
    if (TCustomZuComboBoxPanel* panel = ListPanel()) {
        // A highlight that already stands for the item stays (a remembered entry on top).
        if (ItemOfEntry(panel->AktIndex()) != FItemIndex || panel->AktFilteredIndex() < 0)
            panel->SetAktFilteredIndex(PositionOfItem(FItemIndex));
    }
}

int TCustomZuComboBox::ItemOfEntry(int entry) const {
    // A plain entry is the item index itself, and -1 stays -1. A code -(k + 10) stands for
    // last-used entry k, so -12 gives the item of entry 2, or -1 when that entry references no
    // item.
    return IsLastUsedCode(entry) ? FLastItems.ItemOfCode(entry) : entry;
}

int TCustomZuComboBox::PositionOfItem(int item) const {
    // Returns the first row that stands for the item, which may be a last-used row above the
    // item's own one.
    if (item < 0) return -1;
    for (size_t p = 0; p < FFilteredItems.size(); ++p)
        if (ItemOfEntry(FFilteredItems[p]) == item) return static_cast<int>(p);
    return -1;
}

void TCustomZuComboBox::SetText(const std::u16string& value) {
    // A text equal to an item selects that item. Any other text is still shown, with the index at
    // -1.
    FItemIndex = FItems->IndexOf(value);
    Invalidate();
    const auto guard = platform::RaiseForScope(FSettingText);
    TCustomZuComboListControl::SetText(value);
}

void TCustomZuComboBox::SetEmpty(bool value) {
    // Only true has an effect, because there is no content that false could bring back.
    if (!value) return;
    SetItemIndex(-1);
    if (!GetText().empty()) SetText(u"");
}

bool TCustomZuComboBox::CanSelectNow() {
    // In quiet mode the answer is yes and no event runs. Otherwise OnCanChange is asked only when
    // OnCanSelect is not assigned, and a handler that leaves can alone permits the change.
    if (Quiet()) return true;
    bool can = true;
    if (OnCanSelect)
        OnCanSelect(this, can);
    else if (OnCanChange)
        OnCanChange(this, can);
    return can;
}

bool TCustomZuComboBox::SelectItem(int index) {
    // The events are asked only for a real change to an index below Count. A negative index passes
    // and deselects. The result tells whether the selection changed.
    if (index == FItemIndex) return false;
    if (index >= FItems->Count()) return false;
    if (!CanSelectNow()) return false;
    // The test for index >= 0 must come first, since ItemDisabled raises the list error for -1.
    if (index >= 0 && FItems->ItemDisabled(index)) return false;
    WriteItemIndex(index, true);
    SelectNotification();
    return true;
}

void TCustomZuComboBox::SelectNotification() {
    if (Quiet()) return;
    // An assigned OnSelect replaces the change event. Without it Change runs, with the flag
    // telling it that the user picked an item and did not type, so OnEditChange stays silent.
    if (OnSelect) {
        OnSelect(this);
        return;
    }
    const auto guard = platform::RaiseForScope(FNotOnlyEditChange);
    Change();
}

void TCustomZuComboBox::Change() {
    if (!FNotOnlyEditChange && OnEditChange && !Quiet()) OnEditChange(this);
    TCustomZuComboListControl::Change();
}

void TCustomZuComboBox::EditChanged() {
    // Index and filter are updated before the inherited step, so whatever that step triggers
    // already sees the new state.
    TrackText(true);
    TCustomZuComboListControl::EditChanged();
}

int TCustomZuComboBox::AddItem(const std::u16string& item, void* object) {
    return FItems->AddObject(item, object);
}

int TCustomZuComboBox::AddID(const std::u16string& item, const TZuItemID& id) {
    return FItems->AddIconID(item, -1, id);
}

void TCustomZuComboBox::AddItems(const TCustomZuComboBoxStrings& items) {
    // Inside the update the list holds back its change events, so the filtered list is rebuilt
    // once at the end instead of once per item.
    FItems->BeginUpdate();
    // Only text and object pointer are carried over; image, ID, colours and hint are not. The
    // pointer is then in both lists, so at most one of them may own its objects.
    for (int i = 0; i < items.Count(); ++i) FItems->AddObject(items.Strings(i), items.Objects(i));
    FItems->EndUpdate();
}

void TCustomZuComboBox::LoadItems(const TCustomZuComboBoxStrings& items) {
    // The argument has to be another list than FItems, because FItems is emptied before the
    // copying starts.
    FItems->Clear();
    AddItems(items);
}

void TCustomZuComboBox::Clear() {
    TCustomZuComboListControl::Clear();
    FItems->Clear();
    // Clearing the items resets the index but not the edit text. Writing -1 also empties a text
    // that is still there.
    SetItemIndex(-1);
}

void TCustomZuComboBox::ClearEnter() {
    TCustomZuComboListControl::ClearEnter();
    SetItemIndex(-1);
}

void TCustomZuComboBox::DeleteSelected() {
    if (FItemIndex < 0) return;
    FItems->Delete(FItemIndex);
    // The index would name the next item while the edit still shows the deleted one.
    FItemIndex = -1;
    // The index is -1 already, so it is the leftover text that makes WriteItemIndex see a change
    // and empty the edit.
    WriteItemIndex(-1, false);
}

void TCustomZuComboBox::CopySelection(TCustomZuListControl& destination) {
    if (FItemIndex >= 0)
        destination.AddItem(FItems->Strings(FItemIndex), FItems->Objects(FItemIndex));
}

void TCustomZuComboBox::CopySelection(TCustomZuComboListControl& destination) {
    if (FItemIndex >= 0)
        destination.AddItem(FItems->Strings(FItemIndex), FItems->Objects(FItemIndex));
}

void TCustomZuComboBox::ItemsCleared() {
    FLastItems.ItemsCleared();
    FItemIndex = -1;
    if (!HasEditWindow()) Invalidate();
}

void TCustomZuComboBox::ItemsChanged() {
    // The filtered list comes first, because the refresh takes its height from the number of rows.
    RebuildFiltered();
    if (ListPanel() && HandleAllocated()) RefreshDropDown();
}

// ---- Fields of the selected item

TZuItemID TCustomZuComboBox::GetComboID() const {
    return FItemIndex >= 0 ? FItems->ID(FItemIndex) : TZuItemID{};
}

std::u16string TCustomZuComboBox::GetComboStrID() const {
    // A numeric ID comes back as its decimal text, so 5 and u"5" read the same. A Null ID and no
    // selection both give an empty text.
    const TZuItemID id = GetComboID();
    if (const auto* text = std::get_if<std::u16string>(&id)) return *text;
    if (const auto* number = std::get_if<int64_t>(&id)) {
        const std::string digits = std::to_string(*number);
        return {digits.begin(), digits.end()};
    }
    return {};
}

int64_t TCustomZuComboBox::GetComboIntID() const {
    const TZuItemID id = GetComboID();
    if (const auto* number = std::get_if<int64_t>(&id)) return *number;
    if (const auto* text = std::get_if<std::u16string>(&id)) {
        std::string digits(text->begin(), text->end());
        // A text ID is read as a number: u"42" gives 42. std::stoll throws for a text that does
        // not start with a number and for one that is too large, and both end as -1.
        try {
            return std::stoll(digits);
        } catch (...) {
            return -1;
        }
    }
    return -1;
}

void* TCustomZuComboBox::GetComboObj() const {
    return FItemIndex >= 0 ? FItems->Objects(FItemIndex) : nullptr;
}
int TCustomZuComboBox::GetComboIco() const {
    return FItemIndex >= 0 ? FItems->IconIndex(FItemIndex) : -1;
}
int TCustomZuComboBox::GetComboIndent() const {
    return FItemIndex >= 0 ? FItems->ItemIndent(FItemIndex) : 0;
}
int TCustomZuComboBox::GetComboTag() const {
    // No selection gives -1, which differs from the 0 that an item has as its default tag.
    return FItemIndex >= 0 ? FItems->ItemTag(FItemIndex) : -1;
}
platform::Color TCustomZuComboBox::GetComboColor() const {
    return FItemIndex >= 0 ? FItems->ItemColor(FItemIndex) : platform::clNone;
}
platform::Color TCustomZuComboBox::GetComboFontColor() const {
    return FItemIndex >= 0 ? FItems->ItemFontColor(FItemIndex) : platform::clNone;
}
bool TCustomZuComboBox::GetComboDisabled() const {
    return FItemIndex >= 0 && FItems->ItemDisabled(FItemIndex);
}
std::u16string TCustomZuComboBox::GetComboHint() const {
    return FItemIndex >= 0 ? FItems->ItemHint(FItemIndex) : std::u16string();
}

// ---- Options

TZuComboBoxOptions TCustomZuComboBox::ComboBoxOptions() const {
    // Sorting and the two automatic sizes have their real state in the list and in the drop-down
    // styles. They are read from there each time, as the stored set may lag behind after a direct
    // change.
    TZuComboBoxOptions o = FComboBoxOptions;
    o.Set(cboSorted, FItems->Sorted());
    o.Set(cboDropDownPanelHeightAuto, DropDownHeightStyle() == dssAuto);
    o.Set(cboDropDownPanelWidthAuto, DropDownWidthStyle() == dssAuto);
    return o;
}

void TCustomZuComboBox::SetComboBoxOptions(TZuComboBoxOptions value) {
    value = NormalizeComboBoxOptions(value);
    // Set even when the options turn out to be the same: it marks them as chosen explicitly, so
    // that a predefined style read later during loading does not override them.
    FComboOptionsChanged = true;
    if (value.Contains(cboDropDownPanelHeightAuto)) {
        SetDropDownHeightStyle(dssAuto);
    } else if (DropDownHeightStyle() == dssAuto) {
        // The height in effect is read before the style changes and written back after it, so
        // leaving the automatic mode keeps the current size. The width below is treated the same
        // way.
        const int keep = DropDownHeight();
        SetDropDownHeightStyle(dssInternal);
        SetDropDownHeight(keep);
    }
    if (value.Contains(cboDropDownPanelWidthAuto)) {
        SetDropDownWidthStyle(dssAuto);
    } else if (DropDownWidthStyle() == dssAuto) {
        const int keep = DropDownWidth();
        SetDropDownWidthStyle(dssInternal);
        SetDropDownWidth(keep);
    }
    // Sorting and sizes are applied before the test for equality, because they can differ from the
    // list's real state even when the stored set matches. Turning sorting on reorders the items.
    FItems->SetSorted(value.Contains(cboSorted));
    if (value == FComboBoxOptions) return;
    // HasEditWindow is asked before and after the assignment, since its answer can change with the
    // options.
    const bool editWindowBefore = HasEditWindow();
    FComboBoxOptions = value;
    if (editWindowBefore != HasEditWindow() && HandleAllocated()) {
        // The window is of another kind now.
        DestroyHandle();
        // Asking for the handle creates the new window at once.
        Handle();
    }
    Invalidate();
}

void TCustomZuComboBox::SetComboBoxPredefinedStyle(TZuPredefinedComboBoxStyle value) {
    FComboBoxPredefStyle = value;
    // While loading, options that were set explicitly win over the predefined style, whichever of
    // the two is read first.
    if (Loading() && FComboOptionsChanged) return;
    SetComboBoxOptions(PredefinedComboBoxOptions(value));
}

void TCustomZuComboBox::SetComboSeparator(char16_t value) {
    FSeparator = value;
    Invalidate();
}

void TCustomZuComboBox::ColumnsChanged() {
    Invalidate();
    if (TCustomZuComboBoxPanel* panel = ListPanel()) panel->Invalidate();
}

std::u16string TCustomZuComboBox::ItemColumnText(int column) const {
    // The columns are parts of one item text, cut at FSeparator, so without a selected item there
    // is nothing to cut.
    if (FItemIndex < 0) return {};
    return ColumnField(FItems->Strings(FItemIndex), FSeparator, column);
}

void TCustomZuComboBox::SetItemColumnText(int column, const std::u16string& value) {
    if (FItemIndex < 0) return;
    // Changing the item text sets off the list's change events, and their handlers may move
    // FItemIndex. The copy keeps the row and is written back afterwards. SetStrings is not allowed
    // in a sorted list.
    const int index = FItemIndex;
    FItems->SetStrings(index,
                       ReplaceColumnField(FItems->Strings(index), FSeparator, column, value));
    FItemIndex = index;
    // The edit shows the changed text, while the flag keeps the index from being looked up again
    // by that text.
    const auto guard = platform::RaiseForScope(FSettingText);
    TCustomZuComboListControl::SetText(FItems->Strings(index));
    Invalidate();
}

void TCustomZuComboBox::SetComboMainColumn(int value) {
    FMainColumn = value;
    ColumnsChanged();
}

void TCustomZuComboBox::SetShowIcon(bool value) {
    FShowIcon = value;
    UpdateMargins();
    Invalidate();
}

void TCustomZuComboBox::SetIconIndex(int value) {
    FIconIndex = value;
    Invalidate();
}

void TCustomZuComboBox::SetFindString(const std::u16string& value) {
    FFindString = CollapseSpaceRuns(value);
    FHiLightStrings = FindStringWords(FFindString);
    // The words get the same folding and lower-casing that DrawHighlights gives the item text;
    // without it the two would not match.
    for (std::u16string& word : FHiLightStrings) word = LowerCaseText(FoldDiacritics(word));
    Invalidate();
    if (TCustomZuComboBoxPanel* panel = ListPanel()) panel->Invalidate();
}

// ---- Last-used list

void TCustomZuComboBox::ClearLastUsedItems() {
    FLastItems.Clear();
    LastUsedChanged();
}

void TCustomZuComboBox::LastUsedChanged() {
    RebuildFiltered();
    if (ListPanel() && HandleAllocated()) RefreshDropDown();
}

std::optional<std::u16string> TCustomZuComboBox::AskIDByIndex(int index) const {
    // Without a handler or an item there is no ID. An empty answer from the handler counts as none
    // too.
    if (!OnGetItemIDByIndex || index < 0) return std::nullopt;
    std::u16string id;
    OnGetItemIDByIndex(const_cast<TCustomZuComboBox*>(this), index, id);
    if (id.empty()) return std::nullopt;
    return id;
}

std::optional<std::u16string> TCustomZuComboBox::AskIDByText(const std::u16string& text) const {
    if (!OnGetItemIDByText) return std::nullopt;
    std::u16string id;
    OnGetItemIDByText(const_cast<TCustomZuComboBox*>(this), text, id);
    if (id.empty()) return std::nullopt;
    return id;
}

void TCustomZuComboBox::RecordLastUsed(int index) {
    // The text is copied before the events run, so a handler that changes the items cannot alter
    // what is recorded.
    const std::u16string text = index >= 0 ? FItems->Strings(index) : std::u16string();
    // Both ID questions are asked, in no fixed order, as C++ does not order the arguments of a
    // call. LastUsedEntryForItem then decides whether the entry holds an ID or the text.
    const TZuLastUsedEntry e =
        LastUsedEntryForItem(index, text, AskIDByIndex(index), AskIDByText(text));
    FLastItems.AddLastUsed(e.IsID, e.Text, index);
    LastUsedChanged();
}

int TCustomZuComboBox::AddCurrentTextAsItem() {
    const std::u16string text = GetText();
    // Returns -1, with the selection untouched, when users may not add items or the edit is empty.
    if (!HasOption(cboUserCanAddItems) || text.empty()) return -1;
    // Appended as typed (a sorted list without duplicates gives the equal item instead); the
    // edit shows that item's text now, so it is the selected one.
    FItemIndex = FItems->Add(text);
    return FItemIndex;
}

void TCustomZuComboBox::AddCurrentTextAsLastUsed() {
    const int index = AddCurrentTextAsItem();
    if (index >= 0 && HasOption(cboEnableLastUsedList)) RecordLastUsed(index);
}

void TCustomZuComboBox::AddSelectedAsLastUsed() {
    // A selected item is recorded as it is, otherwise the current text becomes an item first.
    // Unlike AddCurrentTextAsLastUsed, this does not ask for cboEnableLastUsedList.
    const int index = FItemIndex >= 0 ? FItemIndex : AddCurrentTextAsItem();
    if (index >= 0) RecordLastUsed(index);
}

void TCustomZuComboBox::ResolveLastUsed() {
    FLastItems.Resolve(
        [this](const std::u16string& id) {
            // Without a handler an ID finds no item and its entry resolves to -1. Text entries are
            // looked up in the items instead.
            int index = -1;
            if (OnGetItemIndexByID) OnGetItemIndexByID(this, id, index);
            return index;
        },
        [this](const std::u16string& text) { return FItems->IndexOf(text); });
}

// ---- Settings text

std::u16string TCustomZuComboBox::GetSettings() const {
    TZuComboSettings s;
    // The sizes are converted from screen pixels to 96-DPI units, and ApplySettings converts them
    // back for the current resolution.
    s.DDPH = GetCore().GetSettPix2DPI96(DropDownHeight());
    s.DDPW = GetCore().GetSettPix2DPI96(DropDownWidth());
    if (HasOption(cboEnableLastUsedList)) {
        s.HasLastUsed = true;
        for (const TZuLastUsedEntry& e : FLastItems.Entries()) {
            // Entries that already hold an ID are written as they are. A text entry becomes an ID
            // entry if one of the events can name an ID for it.
            if (e.IsID) {
                s.LastUsed.push_back(e);
                continue;
            }
            // AskIDByIndex gives nothing for a negative index, so a remembered text without an
            // item goes on to the question by text.
            std::optional<std::u16string> id = AskIDByIndex(e.Index);
            if (!id) id = AskIDByText(e.Text);
            s.LastUsed.push_back(id ? TZuLastUsedEntry{true, *id, e.Index} : e);
        }
        if (HasOption(cboSaveDataInSettings)) {
            s.HasData = true;
            for (int i = 0; i < FItems->Count(); ++i) {
                // An item is saved unless the handler refuses it. The handler's own data travels
                // next to the item text and is handed to OnLoadDataFromSettings when loading.
                bool canSave = true;
                std::u16string userData;
                if (OnSaveDataToSettings)
                    OnSaveDataToSettings(const_cast<TCustomZuComboBox*>(this), i, canSave,
                                         userData);
                if (canSave) s.Data.push_back({FItems->Strings(i), userData});
            }
        }
    }
    return ComposeComboSettings(s);
}

void TCustomZuComboBox::ApplySettings(const std::u16string& text) {
    TZuComboSettings s;
    // Shared by the normal path and the error path. A size missing from the settings leaves the
    // current one alone, but the last-used list is replaced even by an empty one.
    auto applyRead = [&] {
        const TZuCore& core = GetCore();
        if (s.DDPH)
            SetDropDownHeight(
                core.GetSettDPI962Pix(*s.DDPH, core.GetSettPix2DPI96i(DropDownHeight())));
        if (s.DDPW)
            SetDropDownWidth(
                core.GetSettDPI962Pix(*s.DDPW, core.GetSettPix2DPI96i(DropDownWidth())));
        FLastItems.Clear();
        for (const TZuLastUsedEntry& e : s.LastUsed) FLastItems.Append(e);
    };
    try {
        ParseComboSettings(text, s);
    } catch (const EBadSettings&) {
        // What was read before the bad element is taken, and an open list shows it.
        applyRead();
        // References are resolved before the filtered list is rebuilt from them. On this path the
        // item data is not loaded, and the caller still gets the exception.
        ResolveLastUsed();
        LastUsedChanged();
        throw;
    }
    applyRead();
    if (HasOption(cboSaveDataInSettings)) {
        LoadComboData(*FItems, s.Data, [this](int index, const std::u16string& userData) {
            // A saved item is accepted unless the handler refuses it. In quiet mode the handler is
            // not asked.
            bool canLoad = true;
            if (OnLoadDataFromSettings && !Quiet())
                OnLoadDataFromSettings(this, index, canLoad, userData);
            return canLoad;
        });
    }
    // Resolving has to wait until the saved items are loaded; earlier, an entry could not find an
    // item that comes from the same settings.
    ResolveLastUsed();
    FLastItems.Trim();
    LastUsedChanged();
}

// ---- Text tracking, completion, filtering

std::u16string TCustomZuComboBox::FilterText() const {
    const std::u16string text = GetText();
    if (!HasOption(cboAutoFilterCaretMoveEfect)) return text;
    // Only the text left of the caret filters: "Praha" with the caret after the second letter
    // gives "Pr". The minimum covers a caret position beyond the text.
    return text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(SelStart())));
}

std::u16string TCustomZuComboBox::EntryText(int entry) const {
    return EntryTextRef(entry);
}

const std::u16string& TCustomZuComboBox::EntryTextRef(int entry) const {
    return zu::EntryText(entry, *FItems, FLastItems);
}

void TCustomZuComboBox::RebuildFiltered() {
    // The filtered list is derived from items, last-used entries, options and FFilter, so a change
    // to one of them has to be followed by this call. The number of last-used rows enters the
    // automatic height, hence the comparison with its old value.
    const int lastBefore = FFilteredItemsLastCnt;
    BuildFilteredList(*FItems, FLastItems, FComboBoxOptions, FFilter, FFilteredItems,
                      FFilteredItemsLastCnt);
    if (lastBefore != FFilteredItemsLastCnt) ApplyDestHeight();
}

int TCustomZuComboBox::BestMatchStep(bool afterEdit) {
    TCustomZuComboBoxPanel* panel = ListPanel();
    // Works on an open list only and needs FFilteredItems to be up to date. The returned best row
    // can differ from the highlighted one; PrepareDropDown uses it for cboSelectBestOnDropDown.
    if (!panel || !DroppedDown()) return -1;
    const TZuBestMatch match = BestMatch(
        FFilteredItems, [this](int entry) -> const std::u16string& { return EntryTextRef(entry); },
        FFilter, FItems->IndexOf(FFilter), FComboBoxOptions, ReadOnly(), !afterEdit);
    panel->SetAktFilteredIndex(match.Highlight, false);
    if (match.TopIndex) panel->SetTopIndex(*match.TopIndex);
    return match.Best;
}

void TCustomZuComboBox::RefreshDropDown() {
    TCustomZuComboBoxPanel* panel = ListPanel();
    if (!panel) return;
    ApplyDestHeight();
    panel->Refresh();
    panel->Invalidate();
}

void TCustomZuComboBox::TrackText(bool afterEdit) {
    // Without an edit window the filter is the typed prefix, which KeyPressHook and TypeAhead keep
    // themselves.
    if (!HasEditWindow()) return;
    // Taken before any completion, so the filter is what was typed and not the completed text.
    const std::u16string f = FilterText();
    if (HasOption(cboAutoComplete)) {
        // Completion follows real edits only. KeyPressHook raises the flag for keys such as
        // Backspace, whose result would otherwise be completed right back to the old text.
        if (!afterEdit || FDontDoSecondarySelectItem) return;
        const std::u16string text = GetText();
        // With an item "Praha", typing "Pr" turns the edit into "Praha" with "aha" selected.
        AutoComplete(text.substr(0, std::min<size_t>(text.size(), size_t(SelStart()))), -1);
        if (FFilter != f) {
            FFilter = f;
            RebuildFiltered();
            BestMatchStep(afterEdit);
            RefreshDropDown();
        } else {
            // The same filter gives the same rows, so only the highlight is placed again.
            BestMatchStep(afterEdit);
            if (TCustomZuComboBoxPanel* panel = ListPanel()) panel->Refresh();
        }
        return;
    }
    // This also runs after key presses that change no text. An unchanged filter must leave index
    // and highlight alone.
    if (FFilter == f) return;
    FFilter = f;
    // A text that now equals an item selects it, and one that equals none gives -1. The whole text
    // is compared, even when only the part before the caret filters.
    if (!ReadOnly()) FItemIndex = FItems->IndexOf(GetText());
    RebuildFiltered();
    if (HasOption(cboFocusItemOnEdit))
        BestMatchStep(afterEdit);
    else if (TCustomZuComboBoxPanel* panel = ListPanel())
        panel->SetAktFilteredIndex(-1);
    RefreshDropDown();
}

bool TCustomZuComboBox::AutoComplete(const std::u16string& typed, int after) {
    if (ReadOnly()) return false;
    // An empty prefix would match each item, so it deselects instead. False tells the caller that
    // the key was not used up.
    if (typed.empty()) {
        SelectItem(-1);
        return false;
    }
    // The search starts behind after and then goes round from the top. With 5 items and after = 2
    // it tries 3 and 4, then 0, 1 and so on; -1 starts at the first item.
    int found = -1;
    for (int i = std::max(after + 1, 0); i < FItems->Count() && found < 0; ++i)
        if (StartsTextIgnoreCase(FItems->Strings(i), typed)) found = i;
    for (int i = 0; i < FItems->Count() && found < 0; ++i)
        if (StartsTextIgnoreCase(FItems->Strings(i), typed)) found = i;
    if (found < 0) return false;
    // Once the whole item text is typed there is nothing left to choose, so the list may close.
    if (HasOption(cboAutoCloseUp) && CompareItemTexts(FItems->Strings(found), typed, false) == 0)
        SetDroppedDown(false);
    const int previous = FItemIndex;
    // A refused change still returns true, so the caller drops the key and the old state stays.
    if (found != previous && !CanSelectNow()) return true;
    if (!HasEditWindow()) {
        WriteItemIndex(found, true);
    } else {
        const std::u16string& item = FItems->Strings(found);
        // The typed letters keep their own case and the item supplies the rest: "pr" with "Praha"
        // gives "praha".
        SetText(typed + item.substr(std::min(item.size(), typed.size())));
        // Selects from the end of the typed part to the end of the text, so the next letter typed
        // replaces the suggestion.
        SetSel(static_cast<int>(typed.size()), -1);
        // SetText looked the index up by text and may have chosen an equal item further up; the
        // item really found is put back.
        FItemIndex = found;
        if (TCustomZuComboBoxPanel* panel = ListPanel()) {
            // Searches for the plain item index, so the highlight goes to the item's own row and
            // not to a last-used row that stands for it.
            const auto it = std::find(FFilteredItems.begin(), FFilteredItems.end(), found);
            if (it != FFilteredItems.end())
                panel->SetAktFilteredIndex(static_cast<int>(it - FFilteredItems.begin()));
        }
    }
    // The notification comes last, when text, selection and highlight already fit together, and
    // only for a real change.
    if (found != previous) SelectNotification();
    return true;
}

// ---- Keys

bool TCustomZuComboBox::WantsDialogKey(uint16_t key) const {
    // A closed list leaves Escape to the dialog, where it usually cancels. Enter is kept when the
    // list is open or something here would react to it.
    if (key == VK_ESCAPE) return DroppedDown();
    if (key == VK_RETURN)
        return DroppedDown() || OnConfirmText || OnSelect || HasOption(cboAutoInsertItem);
    return false;
}

void TCustomZuComboBox::ConfirmText() {
    // The text becomes an item before the inherited confirmation, so what that runs already finds
    // it in the list.
    if (HasOption(cboAutoInsertItem)) AddCurrentTextAsLastUsed();
    TCustomZuComboListControl::ConfirmText();
}

void TCustomZuComboBox::ClosedStep(int step) {
    // SelectItem's result tells the stepping helper whether the item was taken, which it refuses
    // for a disabled one.
    ClosedListStep(FItemIndex, step, FItems->Count(), HasOption(cboCyclicalList),
                   [this](int index) { return SelectItem(index); });
}

bool TCustomZuComboBox::PositionEnabled(int position) const {
    if (position < 0 || position >= static_cast<int>(FFilteredItems.size())) return false;
    return EntryEnabled(FFilteredItems[static_cast<size_t>(position)], *FItems, FLastItems);
}

void TCustomZuComboBox::OpenStep(int step) {
    TCustomZuComboBoxPanel* panel = ListPanel();
    if (!panel) return;
    // Steps count rows of the filtered list, not items, so last-used rows are visited as well.
    const int position =
        OpenListStep(panel->AktFilteredIndex(), step, static_cast<int>(FFilteredItems.size()),
                     HasOption(cboCyclicalList), [this](int p) { return PositionEnabled(p); });
    panel->SetAktFilteredIndex(position);
    if (HasOption(cboImmediateSelectByMoveInList)) SelectHighlightedByMove();
}

void TCustomZuComboBox::SelectHighlightedByMove() {
    const int entry = HighlightedEntry();
    // Without a highlight the current selection stays.
    if (entry != -1) SelectItem(ItemOfEntry(entry));
}

int TCustomZuComboBox::HighlightedEntry() const {
    TCustomZuComboBoxPanel* panel = ListPanel();
    return panel ? panel->AktIndex() : -1;
}

void TCustomZuComboBox::SelectHighlighted() {
    TCustomZuComboBoxPanel* panel = ListPanel();
    if (!panel || panel->AktFilteredIndex() < 0) return;
    const int entry = panel->AktIndex();
    int item = entry;
    if (IsLastUsedCode(entry)) {
        const int k = LastUsedEntryOfCode(entry);
        // A code whose entry no longer exists selects nothing.
        if (k >= FLastItems.Count()) return;
        // A copy, because recording a choice reorders the list that this entry comes from.
        const TZuLastUsedEntry e = FLastItems[k];
        if (e.Index < 0 && !e.IsID) {
            SelectRemembered(e);
            return;
        }
        item = e.Index;
    }
    // The result is not used: picking the item that is already selected returns false but still
    // counts as a use. The comparison with FItemIndex below tells that case from a refused one.
    SelectItem(item);
    // Nothing selected is nothing to remember.
    if (HasOption(cboEnableLastUsedList) && item >= 0 && FItemIndex == item) RecordLastUsed(item);
}

void TCustomZuComboBox::SelectRemembered(const TZuLastUsedEntry& e) {
    // A remembered text that is no item (any more): it is what the user chose, and it stays
    // remembered as itself (moved to the front).
    if (!CanSelectNow()) return;
    SetText(e.Text);
    SelectNotification();
    if (!HasOption(cboEnableLastUsedList)) return;
    FLastItems.AddLastUsed(false, e.Text, -1);
    LastUsedChanged();
}

void TCustomZuComboBox::DeleteHighlighted() {
    TCustomZuComboBoxPanel* panel = ListPanel();
    if (!panel || panel->AktFilteredIndex() < 0) return;
    const int entry = panel->AktIndex();
    bool canDelete = true;
    // The handler gets the entry as it stands in the list, so it can be a last-used code as well
    // as an item index.
    if (OnItemDeleteByUser) OnItemDeleteByUser(this, entry, canDelete);
    if (!canDelete) return;
    const int position = panel->AktFilteredIndex();
    // Delete also takes a last-used code and deletes the item behind it. That only sets the
    // entry's reference to -1 and leaves its place, so the code is still valid for removing the
    // entry next. In the opposite order it would name the following entry.
    FItems->Delete(entry);
    if (IsLastUsedCode(entry)) FLastItems.Remove(LastUsedEntryOfCode(entry));
    RebuildFiltered();
    // The highlight keeps its row and so lands on the one that moved up. After deleting row 2 of 3
    // it goes to row 1, and in an empty list to -1.
    panel->SetAktFilteredIndex(std::min(position, static_cast<int>(FFilteredItems.size()) - 1));
    if (HasOption(cboImmediateSelectByMoveInList)) SelectHighlightedByMove();
    RefreshDropDown();
}

bool TCustomZuComboBox::KeyDownWithoutModifiers(uint16_t key) {
    // A page is one row less than the list shows, so one row stays in view: 8 rows give steps of
    // 7. The step is at least 1.
    const int page = std::max(1, DropDownCount() - 1);
    int step = 0;
    switch (key) {
        case VK_DOWN:
            step = 1;
            break;
        case VK_UP:
            step = -1;
            break;
        case VK_NEXT:
            step = page;
            break;
        case VK_PRIOR:
            step = -page;
            break;
    }
    if (step != 0) {
        // A read-only box uses up the movement keys without moving.
        if (ReadOnly()) return true;
        if (DroppedDown())
            OpenStep(step);
        else if (HasOption(cboDropDownOnKeyWithoutAlt))
            SetDroppedDown(true);
        else
            ClosedStep(step);
        return true;
    }
    if (key == VK_F4) {  // as in the system's combo boxes
        ButtonOperation();
        return true;
    }
    // Enter, Escape and Delete have a meaning here only for an open list; otherwise they go on to
    // their usual handling.
    if (!DroppedDown()) return false;
    switch (key) {
        case VK_RETURN:
            if (!ReadOnly()) {
                // The list closes first, so the selection events run with it closed. The highlight
                // is then still read from the panel.
                SetDroppedDown(false);
                SelectHighlighted();
            }
            return true;
        case VK_ESCAPE:
            SetDroppedDown(false);
            // The same key press also sends a character message. The flag lets KeyPressHook
            // swallow it, so that one Escape closes the list and nothing more.
            FHideInProgress = true;
            return true;
        case VK_DELETE:
            if (HasOption(cboUserCanDeleteItems) && !ReadOnly()) {
                DeleteHighlighted();
                return true;
            }
            return false;
    }
    return false;
}

void TCustomZuComboBox::KeyDownHook(uint16_t& key, uint32_t shift) {
    // The flag belongs to a single key press: it is cleared here and raised again in KeyPressHook
    // when needed.
    FDontDoSecondarySelectItem = false;
    if (key == VK_F4 &&
        (shift & (platform::ssShift | platform::ssAlt | platform::ssCtrl)) == platform::ssCtrl) {
        // Ctrl+F4 opens a closed list; on an open one it works like Enter and takes the
        // highlighted row.
        if (DroppedDown())
            key = VK_RETURN;
        else {
            ButtonOperation();
            key = 0;
            return;
        }
        // Without this the rewritten Enter would fail the modifier test below, as Ctrl is still
        // held.
        shift = 0;
    }
    if (!NoModifiers(shift)) return;
    if (KeyDownWithoutModifiers(key)) key = 0;
}

void TCustomZuComboBox::KeyUpHook(uint16_t& key, uint32_t shift) {
    (void)shift;
    if (key == VK_ESCAPE && FHideInProgress) key = 0;
}

void TCustomZuComboBox::TypeAhead(const std::u16string& prefix, int from, char16_t& key) {
    // Opening comes before the filter is set, because PrepareDropDown fills FFilter with the
    // selected item's text.
    if (HasOption(cboAutoDropDown) && !DroppedDown()) SetDroppedDown(true);
    FFilter = prefix + key;
    // A match uses up the key. The filter keeps the typed prefix either way, since TrackText does
    // nothing without an edit window.
    if (AutoComplete(FFilter, from)) key = 0;
    RebuildFiltered();
    RefreshDropDown();
}

void TCustomZuComboBox::KeyPressHook(char16_t& key) {
    if (key == u'\r') {
        ConfirmText();
        key = 0;
        return;
    }
    if (!HasEditWindow()) {
        const uint32_t now = GetTickCount();
        // After a pause the next letter starts a new prefix. The time is renewed at each key, so
        // it measures the gap between two letters and not the whole word.
        if (now - FLastTime >= FSearchFilterTimeout) FFilter.clear();
        FLastTime = now;
    }
    if (key == u'\t') {
        // Tab closes the list but is not used up, so the focus can still move on.
        if (HasOption(cboAutoDropDown) && DroppedDown()) SetDroppedDown(false);
        return;
    }
    if (key == 27) {
        // The character that belongs to the Escape which closed the list is swallowed here, and
        // the flag is done with.
        if (FHideInProgress) {
            FHideInProgress = false;
            key = 0;
        }
        return;
    }
    if (ReadOnly()) return;
    const bool complete = HasOption(cboAutoComplete);
    if (!complete && HasEditWindow() && key >= 32 && HasOption(cboAutoDropDown) && !DroppedDown()) {
        // The character then filters the open list; it goes where the caret was.
        const int start = SelStart(), end = SelEnd();
        SetDroppedDown(true);
        SetSel(start, end);
    }
    if (complete && HasEditWindow()) {
        // The selection is usually the suggested rest, and Backspace or a dot removes just that:
        // "Pra" with "ha" selected becomes "Pra", and the key itself is dropped.
        if ((key == 8 || key == u'.') && SelLength() > 0) {
            // Has to be raised before the text changes, or the change would bring the suggestion
            // back.
            FDontDoSecondarySelectItem = true;
            SetSelText(u"");
            key = 0;
            return;
        }
        // The edit deletes the character itself; the flag only keeps the shorter text from being
        // completed again.
        if (key == 8) {
            FDontDoSecondarySelectItem = true;
            return;
        }
        if (key > 31 && SelLength() > 0) {
            FDontDoSecondarySelectItem = true;
            if (HasOption(cboAutoDropDown)) SetDroppedDown(true);
            const std::u16string text = GetText();
            // The new letter takes the place of the selection: "Pr" with "aha" selected and the
            // key "a" gives "Pra". If an item matches, the letter is already in the text and the
            // key is dropped; otherwise the edit inserts it.
            FFilter = text.substr(0, static_cast<size_t>(SelStart())) + key;
            if (AutoComplete(FFilter, -1)) key = 0;
            TrackText(false);
        }
        return;
    }
    if (complete) {  // no edit window: the typed prefix searches
        if (key == 8) {
            // The prefix loses its last letter and the highlight follows. The selected item does
            // not change.
            if (!FFilter.empty()) FFilter.pop_back();
            RebuildFiltered();
            BestMatchStep(true);
            RefreshDropDown();
            key = 0;
            return;
        }
        // The prefix grows letter by letter and is searched from the first item each time.
        if (key >= 32) TypeAhead(FFilter, -1, key);
        return;
    }
    if (!HasEditWindow() && key >= 32) {
        TCustomZuComboBoxPanel* panel = ListPanel();
        // A single letter jumps to the next item that starts with it, so pressing it repeatedly
        // goes round those items. A highlighted last-used code, -10 or less, makes AutoComplete
        // start at the first item.
        const int from = DroppedDown() && panel ? panel->AktIndex() : FItemIndex;
        TypeAhead(u"", from, key);
    }
}

// ---- The drop-down

TCustomZuComboBoxPanel* TCustomZuComboBox::ListPanel() const {
    // The cast holds because CreateDropDownPanel makes this panel type and no other. The result is
    // null while there is no panel, so callers test it.
    return static_cast<TCustomZuComboBoxPanel*>(DropDownPanel());
}

std::unique_ptr<TCustomZuComboPanel> TCustomZuComboBox::CreateDropDownPanel() {
    return std::make_unique<TCustomZuComboBoxPanel>(*this);
}

void TCustomZuComboBox::PrepareDropDown() {
    // The list opens with the selected item's text as the filter, or else with what the edit
    // holds. The panel has to exist when this runs.
    if (FItemIndex >= 0)
        FFilter = FItems->Strings(FItemIndex);
    else
        FFilter = HasEditWindow() ? GetText() : std::u16string();
    RebuildFiltered();
    TCustomZuComboBoxPanel* panel = ListPanel();
    if (HasOption(cboFocusItemOnDropDown)) {
        const int best = BestMatchStep(true);
        if (HasOption(cboSelectBestOnDropDown)) panel->SetAktFilteredIndex(best);
        if (HasOption(cboImmediateSelectByMoveInList)) SelectHighlightedByMove();
    } else {
        panel->SetAktFilteredIndex(-1);  // the first Down goes to the first entry
    }
}

int TCustomZuComboBox::RowHeight(int position) {
    int height = ItemHeight();
    // The handler gets the entry, not the row, and may replace the standard height. A row outside
    // the list has the standard height.
    if (OnMeasureItem && position >= 0 && position < static_cast<int>(FFilteredItems.size()))
        OnMeasureItem(this, FFilteredItems[static_cast<size_t>(position)], height);
    return height;
}

int TCustomZuComboBox::DropDownDestHeight() {
    if (DropDownHeightStyle() != dssAuto) return DropDownHeight();
    return AutoDropDownHeight(
        static_cast<int>(FFilteredItems.size()), [this](int p) { return RowHeight(p); },
        DropDownHeight(), FFilteredItemsLastCnt);
}

void TCustomZuComboBox::ApplyDestHeight() {
    TCustomZuComboBoxPanel* panel = ListPanel();
    // Applies to an open list only, and not while the panel is just being shown, when its place is
    // still being worked out.
    if (!panel || !DroppedDown() || FShowingDropDownPanel) return;
    const int dest = DropDownDestHeight();
    if (dest == FDropDownDestHeight) return;
    FDropDownDestHeight = dest;
    // During the animation only the target height changes; the next tick works with it.
    if (!FDroppingDown) panel->PlaceAt(DropDownRect(dest));
}

void TCustomZuComboBox::ShowDropDown(const platform::Rect& screen) {
    FDropDownDestHeight = screen.Height();
    TCustomZuComboBoxPanel* panel = ListPanel();
    // The animation needs both the control's option and the user's system setting.
    if (!HasOption(cboAnimatedDropDown) || !ComboAnimationWanted()) {
        panel->ShowAt(screen);
        panel->Refresh();
        return;
    }
    // Raised before the panel appears, so that a height change meanwhile does not place the panel
    // at full size and AnimationShift is right for the first frame.
    FDroppingDown = true;
    FDropDownTick = 0;
    FDropDownStartTime = GetTickCount();
    // At least 2 pixels, as the first step's height may be next to nothing.
    FDropDownCurrentHeight = std::max(2, AnimationHeight(FDropDownDestHeight, 0));
    FDropDownPlacedRect = screen;
    panel->ShowAt(AnimationFrameRect(screen, FDropDownCurrentHeight, DroppingToBottom()));
    panel->Refresh();
    FDropDownTimer = std::make_unique<platform::Timer>();
    FDropDownTimer->SetInterval(kDropDownAnimationStepMs);
    FDropDownTimer->SetOnTimer([this](platform::Component*) { AnimationTick(); });
    FDropDownTimer->SetEnabled(true);
}

void TCustomZuComboBox::AnimationTick() {
    TCustomZuComboBoxPanel* panel = ListPanel();
    // A list closed halfway ends the animation here.
    if (!panel || !DroppedDown()) {
        StopAnimation();
        return;
    }
    // The step depends on the time passed, so late timer ticks do not stretch the animation.
    FDropDownTick =
        AnimationStep(FDropDownTick, static_cast<int>(GetTickCount() - FDropDownStartTime));
    const bool done = FDropDownTick >= kDropDownAnimationSteps;
    FDropDownCurrentHeight = done
                                 ? FDropDownDestHeight
                                 : std::max(2, AnimationHeight(FDropDownDestHeight, FDropDownTick));
    // Ended before the last frame is placed, so that AnimationShift is already 0 when the full
    // list is drawn.
    if (done) StopAnimation();
    // Placed once, at the opening: a frame's own height would fit elsewhere.
    panel->PlaceAt(
        AnimationFrameRect(FDropDownPlacedRect, FDropDownCurrentHeight, DroppingToBottom()));
    panel->Refresh();
    panel->Invalidate();
}

void TCustomZuComboBox::StopAnimation() {
    FDropDownTimer.reset();
    FDroppingDown = false;
}

int TCustomZuComboBox::AnimationShift() const {
    // The part of the list not yet uncovered: a target of 200 with 50 shown gives 150.
    return FDroppingDown ? FDropDownDestHeight - FDropDownCurrentHeight : 0;
}

void TCustomZuComboBox::DropDownClosed() {
    StopAnimation();
}

void TCustomZuComboBox::DropDownSizeChanged() {
    RefreshDropDown();
}

// ---- Drawing

int TCustomZuComboBox::ImageWidth() const {
    if (!FShowIcon) return 0;
    const TZuImageList* list = GetImageListForData();
    // Includes a gap of 2 DPI-scaled pixels. DrawItem moves the text by the same amount, so the
    // two have to change together.
    return list ? list->Width() + GetCore().GetDPIpix(2) : 0;
}

int TCustomZuComboBox::LeftMarginExtra() const {
    return ImageWidth();
}

void TCustomZuComboBox::DrawHighlights(platform::Canvas& canvas, const std::u16string& text,
                                       const platform::Rect& r, bool selected) {
    if (FHiLightStrings.empty()) return;
    // Spans found in the folded text are used as positions in the original one, so the folding
    // must keep the length unchanged.
    const std::u16string folded = LowerCaseText(FoldDiacritics(text));
    for (const TZuHighlightSpan& span : HighlightSpans(folded, FHiLightStrings)) {
        // The pixel position of a match is the width of the text before it, measured in the
        // current font.
        const int x = r.left + canvas.TextWidth(text.substr(0, static_cast<size_t>(span.Start)));
        const int w = canvas.TextWidth(text.substr(static_cast<size_t>(span.Start),
                                                   static_cast<size_t>(span.Length))) +
                      1;
        canvas.SetBrush(HighlightColor(span.Word, selected));
        canvas.FillRect({x, r.top, std::min(x + w, r.right), r.bottom});
    }
    // The marks were filled over the text, so it is drawn once more, with a clear brush that
    // leaves the marks visible.
    canvas.SetBrush(canvas.BrushColor(), platform::BrushStyle::Clear);
    canvas.TextRect(r, r.left, r.top, text);
}

void TCustomZuComboBox::DrawColumns(platform::Canvas& canvas, int entry, const std::u16string& text,
                                    platform::Rect r, TZuOwnerDrawState state) {
    const std::vector<std::u16string> fields = SplitColumns(text, FSeparator);
    std::vector<TZuColumnLayout> layout;
    for (const TZuMCCBColumn& c : FColumns)
        layout.push_back({c.LeftMargin, c.RightMargin, c.Width, c.Visible});
    // The main column takes the width that the other columns and the margins leave.
    const int mainWidth = MainColumnWidth(r.Width(), layout, FMainColumn);
    // The row's colours are remembered, because each cell changes the canvas and the next one must
    // start from them again.
    const platform::Color baseBack = canvas.BrushColor();
    const platform::Color baseFore = canvas.GetFont().FontColor;
    int right = r.left;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TZuMCCBColumn& c = FColumns[i];
        const bool main = static_cast<int>(i) == FMainColumn;
        // The main column is drawn even when it is marked as not visible.
        if (!c.Visible && !main) continue;
        const int x = right + c.LeftMargin;
        const platform::Rect cell{x, r.top, x + (main ? mainWidth : c.Width), r.bottom};
        platform::Color back = platform::clNone, fore = platform::clNone;
        if (OnGetColumnBackgroundColor)
            OnGetColumnBackgroundColor(this, state, entry, static_cast<int>(i), back, fore);
        canvas.SetBrush(back == platform::clNone ? baseBack : back);
        canvas.SetFontColor(fore == platform::clNone ? baseFore : fore);
        if (OnDrawColumn) {
            OnDrawColumn(this, entry, static_cast<int>(i), cell);
        } else {
            // An item with fewer fields than there are columns gets empty cells at the end.
            const std::u16string field = i < fields.size() ? fields[i] : std::u16string();
            const int w = canvas.TextWidth(field);
            int tx = cell.left;
            if (c.Alignment == taRightJustify) tx = cell.right - w;
            // Centred: a cell from 10 with width 100 and a text of 40 starts the text at 10 + 30 =
            // 40.
            if (c.Alignment == taCenter) tx = cell.left + (cell.Width() - w) / 2;
            canvas.TextRect(cell, tx, cell.top, field);
        }
        right = cell.right + c.RightMargin;
    }
}

void TCustomZuComboBox::DrawItem(platform::Canvas& canvas, int entry, const platform::Rect& rect,
                                 TZuOwnerDrawState state, bool faceOnly, int entryNumber) {
    std::u16string text;
    int image = -1;
    int indent = 0;
    // The text comes from the entry, but image, indent and colours come from the item behind it. A
    // remembered text without an item has -1 here and is drawn with the defaults.
    int item = entry;
    if (IsLastUsedCode(entry)) item = FLastItems.ItemOfCode(entry);
    text = entry == -1 ? std::u16string() : EntryText(entry);
    // With nothing selected the face shows the control's own picture.
    if (entry == -1) image = FIconIndex;
    if (item >= 0 && item < FItems->Count()) {
        image = FItems->IconIndex(item);
        indent = FItems->ItemIndent(item);
    }
    platform::Rect r = rect;
    if (!faceOnly) {
        platform::Color back = platform::clNone, fore = platform::clNone;
        if (OnGetBackgroundColor) OnGetBackgroundColor(this, state, entry, back, fore);
        // Colours build up in order: the event's or the row's first, then the item's own, which
        // win even on a selected row. Grey text for a disabled item or control comes last and
        // overrides them.
        if (back == platform::clNone) {
            // Striping leaves out the selected row and the face, where the canvas already holds
            // the right colour.
            if (!state.Selected && !state.ComboBoxEdit && HasOption(cboEventOddLineColor))
                back = entryNumber % 2 ? FColorLineOdd : FColorLineEven;
            else
                back = canvas.BrushColor();
        }
        if (fore == platform::clNone) fore = canvas.GetFont().FontColor;
        if (item >= 0 && item < FItems->Count()) {
            if (FItems->ItemColor(item) != platform::clNone) back = FItems->ItemColor(item);
            if (FItems->ItemFontColor(item) != platform::clNone) fore = FItems->ItemFontColor(item);
        }
        const bool disabled =
            (item >= 0 && item < FItems->Count() && FItems->ItemDisabled(item)) || !Enabled();
        if (disabled) fore = platform::SystemColor(COLOR_GRAYTEXT);
        canvas.SetBrush(back);
        canvas.SetFontColor(fore);
        canvas.FillRect(r);
        r.left += indent;
    }
    if (FShowIcon) {
        if (const TZuImageList* list = GetImageListForData()) {
            DrawListImage(list, canvas, r.left, r.top, image, Enabled(), false, false);
            r.left += list->Width() + GetCore().GetDPIpix(2);
        }
    }
    // On a bare face only the picture is drawn here.
    if (faceOnly) return;
    r.left += 1;
    r.right -= 1;
    if (HasOption(cboColumnEnabled) && FMainColumn >= 0 && !FColumns.empty()) {
        DrawColumns(canvas, entry, text, r, state);
        return;
    }
    canvas.TextRect(r, r.left, r.top, text);
    DrawHighlights(canvas, text, r, state.Selected);
}

void TCustomZuComboBox::PaintFace(platform::Canvas& canvas, const platform::Rect& face) {
    // A draw event may cause another paint; the flag ends the nested call at once.
    if (FPaintIsBusy) return;
    const auto guard = platform::RaiseForScope(FPaintIsBusy);
    platform::FontSpec font = Font();
    canvas.SetFont(font);
    TZuOwnerDrawState state;
    state.ComboBoxEdit = true;
    // The face looks selected only while the list is closed. In an open list the highlight is on a
    // row.
    state.Selected = Focused() && !DroppedDown();
    state.Focused = !HasEditWindow() && Focused();
    canvas.SetBrush(state.Selected ? platform::SystemColor(COLOR_HIGHLIGHT) : GetColor());
    canvas.SetFontColor(state.Selected ? platform::SystemColor(COLOR_HIGHLIGHTTEXT)
                                       : font.FontColor);
    if (!HasEditWindow()) canvas.FillRect(face);
    // With an edit window the edit draws the text, and without a selected item there is none to
    // draw. OnDrawItem is left out in both cases, so it gets a real item index.
    const bool faceOnly = HasEditWindow() || FItemIndex < 0;
    if (OnDrawItem && !faceOnly)
        OnDrawItem(this, FItemIndex, face, state);
    else
        DrawItem(canvas, FItemIndex, face, state, faceOnly, 0);
    if (state.Focused) {
        RECT r{face.left, face.top, face.right, face.bottom};
        DrawFocusRect(canvas.Handle(), &r);
    }
}

void TCustomZuComboBox::PaintAfterEdit(platform::Canvas& canvas) {
    if (ImageWidth() == 0) return;
    const platform::Rect client = ClientRect();
    const int left = GetCore().GetDPIpix(2);
    // Paints just the picture's strip at the left, so the edit's text is not touched.
    PaintFace(canvas, {left, client.top, left + ImageWidth(), client.bottom});
}

void TCustomZuComboBox::Paint(platform::Canvas& canvas) {
    // Only without an edit window: the face shows the selected item.
    const platform::Rect client = ClientRect();
    canvas.SetBrush(GetColor());
    canvas.FillRect(client);
    // Leaves one pixel on each side and the width of the button panel free.
    platform::Rect face{client.left + 1, client.top + 1, client.right - ButtonPanelWidth() - 1,
                        client.bottom - 1};
    PaintFace(canvas, face);
}

// ---- Hints and messages

std::optional<std::u16string> TCustomZuComboBox::GetValueForHint() const {
    const std::u16string text = GetText();
    if (text.empty()) return std::nullopt;
    return text;
}

bool TCustomZuComboBox::GetHintInfo(platform::Point clientPos, platform::HintInfo& info) {
    if (DroppedDown()) return false;
    return TCustomZuComboListControl::GetHintInfo(clientPos, info);
}

// Input first, then what the system's combo boxes answer to the tools that read them; the rest
// is the edit's.
void TCustomZuComboBox::WndProc(platform::Message& m) {
    if (HandleInputMessage(m) || AnswerComboMessage(m)) return;
    TCustomZuComboListControl::WndProc(m);
}

bool TCustomZuComboBox::HandleInputMessage(platform::Message& m) {
    switch (m.Msg) {
        case WM_SYSKEYDOWN:
            return SysKeyDownMessage(m);
        case WM_MOUSEWHEEL:
            return MouseWheelMessage(m);
        case WM_LBUTTONDOWN:
            LeftButtonDownMessage(m);
            return true;
        case WM_LBUTTONDBLCLK:
            TCustomZuComboListControl::WndProc(m);
            ButtonOperation();
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            ButtonUpMessage(m);
            return true;
        case WM_SETTEXT:
            // A text set from outside (automation tools) selects as the Text property does.
            TCustomZuComboListControl::WndProc(m);
            // Texts written by the control itself come with FSettingText raised and keep the index
            // their caller chose.
            if (!FSettingText) FItemIndex = FItems->IndexOf(GetText());
            return true;
        case WM_KEYDOWN:
            TCustomZuComboListControl::WndProc(m);
            // The key may have moved the caret, which changes the filter when only the text before
            // the caret counts. A key already used up arrives as 0 and needs no tracking.
            if (m.WParam != 0) TrackText(false);
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TCustomZuComboListControl::WndProc(m);
            // Focus changes the look of the face, which the control draws itself in this case.
            if (!HasEditWindow()) Invalidate();
            return true;
    }
    return false;
}

// Alt+Down and Alt+Up open and close the list.
bool TCustomZuComboBox::SysKeyDownMessage(platform::Message& m) {
    if ((m.WParam != VK_DOWN && m.WParam != VK_UP) || ReadOnly()) return false;
    ButtonOperation();
    m.Result = 0;
    return true;
}

// The wheel scrolls an open list, or opens it when the options ask for that.
bool TCustomZuComboBox::MouseWheelMessage(platform::Message& m) {
    if (DroppedDown()) {
        if (TCustomZuComboBoxPanel* panel = ListPanel())
            panel->Perform(WM_MOUSEWHEEL, m.WParam, m.LParam);
    } else if (HasOption(cboDropDownOnMouseWheel) && !ReadOnly()) {
        SetDroppedDown(true);
    } else {
        return false;
    }
    m.Result = 0;
    return true;
}

// Without an edit window the whole face is the button; with one, a click into the focused field
// may open the list filtered by its text.
void TCustomZuComboBox::LeftButtonDownMessage(platform::Message& m) {
    // The coordinates are signed words, as a position left of or above the window is negative.
    const platform::Point p{platform::SignedLoWord(m.LParam), platform::SignedHiWord(m.LParam)};
    if (!HasEditWindow() && ClientRect().Contains(p)) {
        if (CanFocus()) SetFocus();
        ButtonOperation();
        m.Result = 0;
        return;
    }
    // Asked before the inherited handling, which may set the focus. The first click then only
    // focuses, and the next one can open the list.
    const bool hadFocus = Focused();
    TCustomZuComboListControl::WndProc(m);
    if (hadFocus && HasOption(cboDropDownOnFocusedClick) && !ReadOnly() && !DroppedDown()) {
        FFilter = GetText();
        RebuildFiltered();
        // The list opens only when some row matches the text.
        if (!FFilteredItems.empty()) SetDroppedDown(true);
    }
}

// A click on the item's picture raises the picture's own events; a right click while the list is
// open does nothing.
void TCustomZuComboBox::ButtonUpMessage(platform::Message& m) {
    const int x = platform::SignedLoWord(m.LParam);
    if (m.Msg == WM_RBUTTONUP && DroppedDown()) {
        m.Result = 0;
        return;
    }
    TCustomZuComboListControl::WndProc(m);
    // Without a picture the width is 0, and the small left margin alone must not react to clicks.
    if (x >= 0 && x < GetCore().GetDPIpix(2) + ImageWidth() && ImageWidth() > 0 && !Quiet()) {
        if (m.Msg == WM_LBUTTONUP && OnIconLeftClick) OnIconLeftClick(this);
        if (m.Msg == WM_RBUTTONUP && OnIconRightClick) OnIconRightClick(this);
    }
}

bool TCustomZuComboBox::AnswerComboMessage(platform::Message& m) {
    switch (m.Msg) {
        case CB_GETCOUNT:
            m.Result = FItems->Count();
            return true;
        case CB_GETCURSEL:
            // No selection is -1, the same value as CB_ERR, which callers expect in that case.
            m.Result = FItemIndex;
            return true;
        case CB_SETCURSEL:
            SetItemIndex(static_cast<int>(m.WParam));
            // An index out of range clears the selection, so the answer is the index really set
            // and not the one asked for.
            m.Result = FItemIndex;
            return true;
        case CB_GETLBTEXTLEN:
            m.Result = ItemTextLength(static_cast<int>(m.WParam));
            return true;
        case CB_GETLBTEXT:
            m.Result =
                CopyItemText(static_cast<int>(m.WParam), reinterpret_cast<char16_t*>(m.LParam));
            return true;
        case CB_FINDSTRINGEXACT:
            m.Result = FindItemExact(static_cast<int>(m.WParam),
                                     reinterpret_cast<const char16_t*>(m.LParam));
            return true;
        case CB_SHOWDROPDOWN:
            SetDroppedDown(m.WParam != 0);
            m.Result = TRUE;
            return true;
        case CB_GETDROPPEDSTATE:
            m.Result = DroppedDown();
            return true;
    }
    return false;
}

intptr_t TCustomZuComboBox::ItemTextLength(int i) const {
    if (i < 0 || i >= FItems->Count()) return CB_ERR;
    return static_cast<intptr_t>(FItems->Strings(i).size());
}

// The buffer is the caller's, as large as CB_GETLBTEXTLEN said.
intptr_t TCustomZuComboBox::CopyItemText(int i, char16_t* buffer) const {
    if (i < 0 || i >= FItems->Count() || !buffer) return CB_ERR;
    const std::u16string& s = FItems->Strings(i);
    std::copy(s.begin(), s.end(), buffer);
    // The buffer needs room for the length plus this terminator, and the returned length does not
    // count it.
    buffer[s.size()] = 0;
    return static_cast<intptr_t>(s.size());
}

// From the item after `after`, round to it; letter case ignored.
intptr_t TCustomZuComboBox::FindItemExact(int after, const char16_t* text) const {
    if (!text) return CB_ERR;
    const std::u16string wanted(text);
    const int count = FItems->Count();
    for (int n = 1; n <= count; ++n) {
        // With 5 items and after = 3 the order is 4, 0, 1, 2, 3, so the starting item comes last.
        // A negative after starts at item 0. In an empty list the loop does not run, and nothing
        // is divided by zero.
        const int i = ((after < 0 ? -1 : after) + n) % count;
        if (CompareItemTexts(FItems->Strings(i), wanted, false) == 0) return i;
    }
    return CB_ERR;
}

// ---- TZuComboBox

TZuComboBox::TZuComboBox(platform::Component* owner, platform::Window* parent)
    : TCustomZuComboBox(owner, parent, u"TZuComboBox") {}

}  // namespace zu

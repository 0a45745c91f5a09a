#pragma once
// TZuComboBox: the toolkit's combo box. An edit field (or, with cboOnlyDropDownList, a face that
// shows the selected item) with an open button and a drop-down list of its own: items are records
// (text, image, indent, colours, tag, hint, ID, disabled flag), the list can be filtered by the
// typed text, put a section of last-used entries on top, draw items in columns and highlight
// search words without regard to accents. The control writes its drop-down size, last-used
// entries and items into a settings text and reads them back.
//
// Events: a text edit by the user runs OnEditChange, then OnChange; a selection by the user (list,
// keys, completion) runs OnSelect when assigned, otherwise OnChange alone. Setting ItemIndex,
// Text or Items from code runs none of them.
//
// The rules that need no window live in ZuComboRules and ZuComboBoxStrings.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls/ZuCombo.h"
#include "toolkit/controls/ZuComboBoxStrings.h"
#include "toolkit/controls/ZuComboRules.h"
#include "toolkit/controls/ZuListControl.h"

namespace platform {
class Timer;
}

namespace zu {

class TCustomZuComboBox;

// The owner-draw state of an item being drawn.
struct TZuOwnerDrawState {
    bool Selected = false;
    bool Focused = false;
    bool ComboBoxEdit = false;  // the face of the control
    bool Disabled = false;
};

// One column of a multi-column list.
struct TZuMCCBColumn {
    int LeftMargin = 2;
    int RightMargin = 2;
    int Width = 50;
    TAlignment Alignment = taLeftJustify;
    bool Visible = true;
};

using TDrawItemEvent = std::function<void(platform::Component* sender, int index,
                                          const platform::Rect& rect, TZuOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(platform::Component* sender, int index, int& height)>;
using TComboItemDeleteEvent =
    std::function<void(platform::Component* sender, int itemIndex, bool& canDelete)>;
using TGetItemIndexByIDEvent =
    std::function<void(platform::Component* sender, const std::u16string& id, int& index)>;
using TGetItemIDByIndexEvent =
    std::function<void(platform::Component* sender, int index, std::u16string& id)>;
using TGetItemIDByTextEvent = std::function<void(platform::Component* sender,
                                                 const std::u16string& text, std::u16string& id)>;
using TSaveDataToSettingsEvent = std::function<void(platform::Component* sender, int index,
                                                    bool& canSave, std::u16string& userData)>;
using TLoadDataFromSettingsEvent = std::function<void(
    platform::Component* sender, int index, bool& canLoad, const std::u16string& userData)>;
using TDrawColumnEvent = std::function<void(platform::Component* sender, int index, int columnIndex,
                                            const platform::Rect& rect)>;
using TGetBKColor =
    std::function<void(platform::Component* sender, TZuOwnerDrawState state, int index,
                       platform::Color& bkColor, platform::Color& fgColor)>;
using TGetColumnBKColor =
    std::function<void(platform::Component* sender, TZuOwnerDrawState state, int index,
                       int columnIndex, platform::Color& bkColor, platform::Color& fgColor)>;

// The drop-down list window.
class TCustomZuComboBoxPanel : public TCustomZuComboPanel, public TZuAccessibleSource {
public:
    explicit TCustomZuComboBoxPanel(TCustomZuComboBox& combo);
    ~TCustomZuComboBoxPanel() override;
    // The list and its rows as assistive technology reads them (ZuAccessibleControls_win.cpp).
    void DescribeAccessible(TZuAccessibleInfo& info) const override;
    int AccessibleItemCount() const override;
    void DescribeAccessibleItem(int index, TZuAccessibleInfo& info) const override;
    platform::Rect AccessibleItemBounds(int index) const override;
    void DoAccessibleItemDefaultAction(int index) override;
    int AccessibleFocusedItem() const override { return FAktFilteredIndex; }

    // The highlighted position in the filtered list (-1 none) and the entry there.
    int AktFilteredIndex() const { return FAktFilteredIndex; }
    int AktIndex() const;
    // Sets the highlight; `scroll` brings it into view (the first row then follows it).
    void SetAktFilteredIndex(int position, bool scroll = true);
    // The first visible row; -1: it follows the highlight.
    int TopIndex() const;
    void SetTopIndex(int value);
    // Rows a page of the list shows.
    int PageRows() const;
    // Applies a new length of the list or a new height (scroll range, first row).
    void Refresh();
    // The position of the row at a client point (-1 below the rows).
    int PositionAt(platform::Point p) const;

protected:
    void WndProc(platform::Message& message) override;
    void Paint(platform::Canvas& canvas) override;
    void PointerMoved(platform::Point p) override;
    void LeftPressed(platform::Point p) override;
    void LeftReleased(platform::Point p) override;
    void WheelTurned(int delta) override;
    void Scrolled(int code, int position) override;
    bool CanResizeNow() const override;
    void GripSizing() override;
    void GripSized() override;

private:
    // The height the rows have (the destination height less the border and the grip's strip).
    int RowsHeight() const;
    void UpdateScrollBar();
    void AutoScrollTick();
    int RowTop(int position) const;
    int MaxTopIndex() const;
    int RowsTop() const;

    TCustomZuComboBox& FComboBox;
    int FAktFilteredIndex = -1;
    std::unique_ptr<platform::Timer> FTimer;  // auto-scroll while the button is held
    int FLastIndex = -1;
    int FCountToTimeMove = kAutoScrollCountdown;
    int FTopIndex = -1;
    bool FVScrollVisible = false;
    platform::Point FPointer{0, 0};
};

class TCustomZuComboBox : public TCustomZuComboListControl, public TZuComboBoxStringsOwner {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TCustomZuComboBox(platform::Component* owner, platform::Window* parent,
                      std::u16string className = u"TCustomZuComboBox");
    ~TCustomZuComboBox() override;

    // ---- Items and selection.
    TCustomZuComboBoxStrings& Items() const { return *FItems; }
    void SetItems(const TCustomZuComboBoxStrings& value) { FItems->Assign(value); }
    int ItemCount() const override { return FItems->Count(); }
    int ItemIndex() const override { return FItemIndex; }
    // From code: no event (see the class comment).
    void SetItemIndex(int value) override { WriteItemIndex(value, false); }
    // Selects the item equal to the text (ignoring case) or none; shows the text as written.
    void SetText(const std::u16string& value) override;
    void SetEmpty(bool value) override;
    // The user's selection of an item (keys, the list, completion): false when nothing changed.
    bool SelectItem(int index);

    // ---- List-control operations.
    int AddItem(const std::u16string& item, void* object) override;
    int AddID(const std::u16string& item, const TZuItemID& id);
    void AddItems(const TCustomZuComboBoxStrings& items);
    void LoadItems(const TCustomZuComboBoxStrings& items);
    // Items.LoadFromFile: one item per line in the line format of Items.Text.
    void ItemsExLoadFromFile(const std::u16string& fileName) { FItems->LoadFromFile(fileName); }
    void Clear() override;
    void ClearEnter() override;
    void ClearSelection() override { SetItemIndex(-1); }
    // Deletes the selected item; nothing is selected afterwards.
    void DeleteSelected() override;
    void CopySelection(TCustomZuListControl& destination) override;
    void CopySelection(TCustomZuComboListControl& destination) override;

    // The selected item's fields (defaults with no selection).
    TZuItemID GetComboID() const;
    std::u16string GetComboStrID() const;
    int64_t GetComboIntID() const;
    void* GetComboObj() const;
    int GetComboIco() const;
    int GetComboIndent() const;
    int GetComboTag() const;
    platform::Color GetComboColor() const;
    platform::Color GetComboFontColor() const;
    bool GetComboDisabled() const;
    std::u16string GetComboHint() const;

    // ---- Options.
    TZuComboBoxOptions ComboBoxOptions() const;
    void SetComboBoxOptions(TZuComboBoxOptions value);
    TZuPredefinedComboBoxStyle ComboBoxPredefinedStyle() const { return FComboBoxPredefStyle; }
    void SetComboBoxPredefinedStyle(TZuPredefinedComboBoxStyle value);
    bool HasOption(TZuComboBoxOption option) const { return FComboBoxOptions.Contains(option); }
    char16_t ComboSeparator() const { return FSeparator; }
    void SetComboSeparator(char16_t value);
    std::vector<TZuMCCBColumn>& ComboColumns() { return FColumns; }
    // Call after changing ComboColumns.
    void ColumnsChanged();
    // The column's field of the selected item (empty when none is selected). Writing replaces
    // that field of the item (the list error in a sorted list, as Strings does) and shows it.
    std::u16string ItemColumnText(int column) const;
    void SetItemColumnText(int column, const std::u16string& value);
    int ComboMainColumn() const { return FMainColumn; }
    void SetComboMainColumn(int value);
    uint32_t SearchFilterTimeout() const { return FSearchFilterTimeout; }
    void SetSearchFilterTimeout(uint32_t value) { FSearchFilterTimeout = value; }
    platform::Color ColorLineEven() const { return FColorLineEven; }
    void SetColorLineEven(platform::Color value) { FColorLineEven = value; }
    platform::Color ColorLineOdd() const { return FColorLineOdd; }
    void SetColorLineOdd(platform::Color value) { FColorLineOdd = value; }
    bool ShowIcon() const { return FShowIcon; }
    void SetShowIcon(bool value);
    int IconIndex() const { return FIconIndex; }
    void SetIconIndex(int value);
    const std::u16string& FindString() const { return FFindString; }
    void SetFindString(const std::u16string& value);

    // ---- Last-used list.
    int LastUsedListMaxSize() const { return FLastItems.MaxSize(); }
    void SetLastUsedListMaxSize(int value) { FLastItems.SetMaxSize(value); }
    const TZuComboLastUsed& LastUsed() const { return FLastItems; }
    void ClearLastUsedItems();
    void AddCurrentTextAsLastUsed();
    void AddSelectedAsLastUsed();

    // ---- The drop-down list.
    const std::vector<int>& FilteredItems() const { return FFilteredItems; }
    int FilteredItemsLastCnt() const { return FFilteredItemsLastCnt; }
    const std::u16string& Filter() const { return FFilter; }
    // The text of a filtered entry.
    std::u16string EntryText(int entry) const;
    // The same without a copy (valid until the items or the last-used list change).
    const std::u16string& EntryTextRef(int entry) const;
    // The list's highlighted entry (-1 while closed or none).
    int HighlightedEntry() const;
    // Draws an entry (item index, last-used code or -1) as the list and the face do.
    void DrawItem(platform::Canvas& canvas, int entry, const platform::Rect& rect,
                  TZuOwnerDrawState state, bool faceOnly, int entryNumber);
    // Row height of a filtered position (ItemHeight, then OnMeasureItem).
    int RowHeight(int position);
    // Whether the opening animation runs, and how far the rows are shifted up meanwhile.
    bool DroppingDownNow() const { return FDroppingDown; }
    int AnimationShift() const;
    // Selects the highlighted entry (Enter, a click in the list) and records it as last used.
    void SelectHighlighted();
    // Whether a filtered position can be highlighted (not a disabled item).
    bool PositionEnabled(int position) const;

    // ---- Settings text ("CB1").
    std::u16string GetSettings() const override;
    void ApplySettings(const std::u16string& text) override;

    // ---- Events.
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    platform::NotifyEvent OnEditChange;
    TOnCanChangeEvent OnCanSelect;
    TComboItemDeleteEvent OnItemDeleteByUser;
    TGetItemIndexByIDEvent OnGetItemIndexByID;
    TGetItemIDByIndexEvent OnGetItemIDByIndex;
    TGetItemIDByTextEvent OnGetItemIDByText;
    TSaveDataToSettingsEvent OnSaveDataToSettings;
    TLoadDataFromSettingsEvent OnLoadDataFromSettings;
    TDrawColumnEvent OnDrawColumn;
    TGetBKColor OnGetBackgroundColor;
    TGetColumnBKColor OnGetColumnBackgroundColor;
    platform::NotifyEvent OnIconLeftClick;
    platform::NotifyEvent OnIconRightClick;

protected:
    // TZuComboBoxStringsOwner
    void ItemInserted(int p) override { FLastItems.ItemInserted(p); }
    void ItemDeleted(int i) override { FLastItems.ItemDeleted(i); }
    int LastUsedItemOfCode(int code) override { return FLastItems.ItemOfCode(code); }
    void ItemsCleared() override;
    void ItemsSorted() override { ResolveLastUsed(); }
    void ItemsChanged() override;

    // The window.
    bool HasEditWindow() const override { return !HasOption(cboOnlyDropDownList); }
    void CreateParams(Params& params) override;
    void WndProc(platform::Message& message) override;
    void Paint(platform::Canvas& canvas) override;
    void PaintAfterEdit(platform::Canvas& canvas) override;
    int LeftMarginExtra() const override;
    bool WantsDialogKey(uint16_t key) const override;
    bool IsValueEmpty() const override { return GetText().empty() && FItemIndex == -1; }
    std::optional<std::u16string> GetValueForHint() const override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;
    void Loaded() override;
    void ChangeScale(int m, int d) override;

    // Typing and keys.
    void EditChanged() override;
    void Change() override;
    void KeyDownHook(uint16_t& key, uint32_t shift) override;
    void KeyPressHook(char16_t& key) override;
    void KeyUpHook(uint16_t& key, uint32_t shift) override;

    // The drop-down.
    std::unique_ptr<TCustomZuComboPanel> CreateDropDownPanel() override;
    void PrepareDropDown() override;
    int DropDownDestHeight() override;
    void ShowDropDown(const platform::Rect& screen) override;
    void DropDownClosed() override;
    void DropDownSizeChanged() override;
    void ConfirmText() override;

private:
    friend class TCustomZuComboBoxPanel;

    TCustomZuComboBoxPanel* ListPanel() const;
    void WriteItemIndex(int value, bool byUser);

    // Window messages: the user's input (true when handled), and the answers to the CB_*
    // queries of the system's combo boxes.
    bool HandleInputMessage(platform::Message& m);
    bool SysKeyDownMessage(platform::Message& m);
    bool MouseWheelMessage(platform::Message& m);
    void LeftButtonDownMessage(platform::Message& m);
    void ButtonUpMessage(platform::Message& m);
    bool AnswerComboMessage(platform::Message& m);
    intptr_t ItemTextLength(int i) const;
    intptr_t CopyItemText(int i, char16_t* buffer) const;
    intptr_t FindItemExact(int after, const char16_t* text) const;
    bool CanSelectNow();
    void SelectNotification();
    void TrackText(bool afterEdit);
    bool AutoComplete(const std::u16string& typed, int after);
    void TypeAhead(const std::u16string& prefix, int from, char16_t& key);
    void RebuildFiltered();
    int BestMatchStep(bool afterEdit);
    void RefreshDropDown();
    void ClosedStep(int step);
    void OpenStep(int step);
    void DeleteHighlighted();
    void SelectHighlightedByMove();
    // The item an entry stands for (a last-used code: its entry's item), and the first filtered
    // position that stands for an item (-1 none).
    int ItemOfEntry(int entry) const;
    int PositionOfItem(int item) const;
    void SelectRemembered(const TZuLastUsedEntry& entry);
    void RecordLastUsed(int index);
    int AddCurrentTextAsItem();
    void LastUsedChanged();
    void ResolveLastUsed();
    bool KeyDownWithoutModifiers(uint16_t key);
    void ApplyDestHeight();
    void AnimationTick();
    void StopAnimation();
    void PaintFace(platform::Canvas& canvas, const platform::Rect& face);
    void DrawColumns(platform::Canvas& canvas, int entry, const std::u16string& text,
                     platform::Rect r, TZuOwnerDrawState state);
    void DrawHighlights(platform::Canvas& canvas, const std::u16string& text,
                        const platform::Rect& r, bool selected);
    int ImageWidth() const;
    std::u16string FilterText() const;
    std::optional<std::u16string> AskIDByIndex(int index) const;
    std::optional<std::u16string> AskIDByText(const std::u16string& text) const;

    std::unique_ptr<TCustomZuComboBoxStrings> FItems;
    std::vector<TZuMCCBColumn> FColumns;
    std::vector<int> FFilteredItems;
    int FItemIndex = -1;
    int FLoadedItemIndex = -1;
    int FFilteredItemsLastCnt = 0;
    int FMainColumn = -1;
    TZuComboBoxOptions FComboBoxOptions;
    TZuPredefinedComboBoxStyle FComboBoxPredefStyle = ecsZuveroStandard;
    char16_t FSeparator = u'\u00A6';
    uint32_t FSearchFilterTimeout = 500;
    platform::Color FColorLineEven = 0xF2FFFF;
    platform::Color FColorLineOdd = 0xDFFFFF;
    bool FShowIcon = false;
    int FIconIndex = -1;
    std::u16string FFilter;
    uint32_t FLastTime = 0;
    bool FHideInProgress = false;
    bool FDroppingDown = false;
    bool FDontDoSecondarySelectItem = false;
    bool FComboOptionsChanged = false;
    std::unique_ptr<platform::Timer> FDropDownTimer;
    int FDropDownDestHeight = 0;
    int FDropDownTick = 0;
    uint32_t FDropDownStartTime = 0;
    int FDropDownCurrentHeight = 0;
    platform::Rect FDropDownPlacedRect{};  // where the opening placed the list
    TZuComboLastUsed FLastItems;
    bool FPaintIsBusy = false;
    bool FNotOnlyEditChange = false;
    bool FSettingText = false;  // the control sets its own text
    std::vector<std::u16string> FHiLightStrings;
    std::u16string FFindString;
};

class TZuComboBox : public TCustomZuComboBox {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuComboBox(platform::Component* owner, platform::Window* parent);
};

}  // namespace zu

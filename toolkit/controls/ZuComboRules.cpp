/*
 * Works out what a combo box shows and selects, without touching a window: callers pass in the
 * state and get back values, lists or positions. The central data is the vector of entries made by
 * BuildFilteredList, where a value from 0 up is an item index and a value of -10 or below names a
 * last-used text entry by its place in TZuComboLastUsed. Best match and open-list steps work on
 * positions in that vector, while closed-list steps work on item indices. TZuComboLastUsed is the
 * one class here with lasting state; its indices stay right only if it is told of item insertions,
 * deletions and clears, and entries read from settings need Resolve first. The remaining functions
 * compute geometry, animation, highlighting, column and settings values from their arguments.
 */
#include "toolkit/controls/ZuComboRules.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/ScopeExit.h"
#include "toolkit/core/ZuClasses.h"
#include "toolkit/core/ZuLabeledEdit.h"

namespace zu {

// ---- Options

TZuComboBoxOptions PredefinedComboBoxOptions(TZuPredefinedComboBoxStyle style) {
    // None of these sets holds cboColumnEnabled, and none pairs cboOnlyDropDownList with
    // cboAutoFilter, so NormalizeComboBoxOptions returns each of them unchanged. A new style
    // should keep to that, or the stored options will differ from the ones listed here.
    switch (style) {
        case ecsZuveroStandard:
            return {cboImmediateSelectByMoveInList, cboTopIndexToBest,   cboFocusItemOnEdit,
                    cboSelectBestOnDropDown,        cboAnimatedDropDown, cboDropDownPanelHeightAuto,
                    cboDropDownPanelWidthAuto};
        case ecsZuveroStandardDropDownList:
            return {cboAutoComplete,           cboImmediateSelectByMoveInList,
                    cboFocusItemOnEdit,        cboSelectBestOnDropDown,
                    cboAnimatedDropDown,       cboDropDownPanelHeightAuto,
                    cboDropDownPanelWidthAuto, cboOnlyDropDownList};
        case ecsStandard:
        case ecsStandardDropDownList: {
            TZuComboBoxOptions o{cboAutoComplete,
                                 cboImmediateSelectByMoveInList,
                                 cboFocusItemOnDropDown,
                                 cboFocusBest,
                                 cboTopIndexToBest,
                                 cboFocusItemOnEdit,
                                 cboSelectBestOnDropDown,
                                 cboAnimatedDropDown,
                                 cboDropDownPanelHeightAuto,
                                 cboDropDownPanelWidthAuto};
            // The two standard styles share one list and differ in this single option, so a change
            // to the list above affects both.
            if (style == ecsStandardDropDownList) o.Include(cboOnlyDropDownList);
            return o;
        }
        case ecsIE:
            return {cboCyclicalList,
                    cboDropDownOnKeyWithoutAlt,
                    cboAutoFilter,
                    cboFocusItemOnEdit,
                    cboDropDownOnFocusedClick,
                    cboDropDownOnMouseWheel,
                    cboUserCanDeleteItems,
                    cboUserCanAddItems,
                    cboAutoInsertItem,
                    cboSaveDataInSettings,
                    cboSorted};
        case ecsCodeEditor:
            return {cboAutoFilter, cboAutoFilterCaretMoveEfect, cboFocusItemOnDropDown,
                    cboFocusBest, cboFocusItemOnEdit};
        case ecsWordFont:
            return {cboAutoComplete,
                    cboFocusItemOnDropDown,
                    cboFocusItemOnEdit,
                    cboSelectBestOnDropDown,
                    cboEnableLastUsedList,
                    cboSorted,
                    cboDropDownPanelHeightAuto,
                    cboDropDownPanelWidthAuto,
                    cboOnlyDropDownList};
    }
    return {};
}

TZuComboBoxOptions NormalizeComboBoxOptions(TZuComboBoxOptions options) {
    // Works on a by-value copy. {cboColumnEnabled, cboAutoFilter} first gains cboOnlyDropDownList
    // and then loses cboAutoFilter; with the two lines swapped the filter would survive.
    if (options.Contains(cboColumnEnabled)) options.Include(cboOnlyDropDownList);
    if (options.Contains(cboOnlyDropDownList)) options.Exclude(cboAutoFilter);
    return options;
}

// ---- Last-used list

TZuLastUsedEntry LastUsedEntryForItem(int index, const std::u16string& itemText,
                                      const std::optional<std::u16string>& idByIndex,
                                      const std::optional<std::u16string>& idByText) {
    // An ID that is present but empty still makes an ID entry, because the test is on the optional
    // and not on its text.
    if (idByIndex) return {true, *idByIndex, index};
    if (idByText) return {true, *idByText, index};
    return {false, index >= 0 ? itemText : std::u16string(), index};
}

void TZuComboLastUsed::AddLastUsed(bool isID, const std::u16string& text, int index) {
    // The entry copies the text before the list changes, so a caller may pass the text of an entry
    // that is about to be erased.
    const TZuLastUsedEntry entry{isID, text, index};
    // Equality includes Index, so a text whose item was deleted (Index -1) does not match the same
    // text recorded with an item, and both stay in the list.
    const auto same = std::find(FLastItems.begin(), FLastItems.end(), entry);
    if (same != FLastItems.end()) FLastItems.erase(same);
    // Newest first: Trim counts from the front, so the oldest live entries are the ones that drop
    // out. Inserting also shifts the other entries, so codes in an already built filtered list
    // then name different entries.
    FLastItems.insert(FLastItems.begin(), entry);
    Trim();
}

void TZuComboLastUsed::Trim() {
    // The counter is captured by reference so that it survives copies of the predicate. With a
    // maximum of 2 and the entries text a, ID x without item, text b, text c, the count reaches 1,
    // stays, 2, then 3, and only c is erased. SetMaxSize does not trim by itself; a new limit
    // takes effect at the next call of this method.
    int live = 0;
    std::erase_if(FLastItems, [&](const TZuLastUsedEntry& e) {
        if (e.IsID && e.Index < 0) return false;
        return ++live > FLastItemsMaxCnt;
    });
}

void TZuComboLastUsed::Remove(int k) {
    // Later entries move down by one, and their drop-down codes change with them, so a filtered
    // list built before the removal has to be rebuilt.
    if (k >= 0 && k < Count()) FLastItems.erase(FLastItems.begin() + k);
}

void TZuComboLastUsed::ItemInserted(int p) {
    // An item now at p pushes the old item p and its followers up by one. Entries without an item
    // hold -1 and are not touched, since p is a position from 0 up.
    for (TZuLastUsedEntry& e : FLastItems)
        if (e.Index >= p) ++e.Index;
}

void TZuComboLastUsed::ItemDeleted(int i) {
    // Deleting item 3 turns Index 3 into -1, 5 into 4 and leaves 2 alone. The entry itself stays
    // with its text or ID, so Resolve can attach it to an item again.
    for (TZuLastUsedEntry& e : FLastItems) {
        if (e.Index == i)
            e.Index = -1;
        else if (e.Index > i)
            --e.Index;
    }
}

void TZuComboLastUsed::ItemsCleared() {
    // Only the links to items go; the entries and their order remain for a later Resolve.
    for (TZuLastUsedEntry& e : FLastItems) e.Index = -1;
}

int TZuComboLastUsed::ItemOfCode(int code) const {
    if (!IsLastUsedCode(code)) return -1;
    // The code test above guarantees k >= 0, leaving just the upper bound to check for a code that
    // outlived its entry. Code -12 gives entry 2.
    const int k = LastUsedEntryOfCode(code);
    return k < Count() ? FLastItems[k].Index : -1;
}

bool TZuComboLastUsed::References(int item) const {
    // Asked with -1, this tells whether some entry currently has no item.
    return std::any_of(FLastItems.begin(), FLastItems.end(),
                       [item](const TZuLastUsedEntry& e) { return e.Index == item; });
}

void TZuComboLastUsed::Resolve(const std::function<int(const std::u16string& id)>& indexByID,
                               const std::function<int(const std::u16string& text)>& indexOfText) {
    // Overwrites every Index, including ones that were still valid, and an empty callback counts
    // as "not found". Entries that find no item are kept with -1 and not removed.
    for (TZuLastUsedEntry& e : FLastItems) {
        if (e.IsID)
            e.Index = indexByID ? indexByID(e.Text) : -1;
        else
            e.Index = indexOfText ? indexOfText(e.Text) : -1;
    }
}

// ---- Filtered list

namespace {

// EntryText returns a reference, so its empty answer needs an object that outlives the call; a
// temporary string would leave the caller with a dangling reference.
const std::u16string kNoText;

}  // namespace

const std::u16string& EntryText(int entry, const TCustomZuComboBoxStrings& items,
                                const TZuComboLastUsed& lastUsed) {
    if (entry >= 0) return entry < items.Count() ? items.Strings(entry) : kNoText;
    // Values from -9 to -1 are neither items nor codes and have no text.
    if (!IsLastUsedCode(entry)) return kNoText;
    const int k = LastUsedEntryOfCode(entry);
    if (k >= lastUsed.Count()) return kNoText;
    const TZuLastUsedEntry& e = lastUsed[k];
    // The item's current text wins over the stored one, so a renamed item shows its new name in
    // the last-used section.
    if (e.Index >= 0 && e.Index < items.Count()) return items.Strings(e.Index);
    // The Text of an ID entry is a lookup key and not something to display, so without an item it
    // yields nothing.
    return e.IsID ? kNoText : e.Text;
}

bool EntryEnabled(int entry, const TCustomZuComboBoxStrings& items,
                  const TZuComboLastUsed& lastUsed) {
    // A text entry that stands for no item resolves to -1 and counts as enabled, so free text from
    // the last-used section can still be chosen. The range test also keeps ItemDisabled from being
    // asked about an index outside the list.
    const int item = IsLastUsedCode(entry) ? lastUsed.ItemOfCode(entry) : entry;
    return item < 0 || item >= items.Count() || !items.ItemDisabled(item);
}

void BuildFilteredList(const TCustomZuComboBoxStrings& items, const TZuComboLastUsed& lastUsed,
                       TZuComboBoxOptions options, const std::u16string& filter,
                       std::vector<int>& filtered, int& lastCount) {
    filtered.clear();
    lastCount = 0;
    // An empty filter switches filtering off, so the full list appears even with cboAutoFilter
    // set.
    const bool filtering = options.Contains(cboAutoFilter) && !filter.empty();
    auto keep = [&](int entry) {
        return !filtering || StartsTextIgnoreCase(EntryText(entry, items, lastUsed), filter);
    };
    // One flag per item, set when the last-used section already covers it. It stays empty without
    // cboEnableLastUsedList, and the item loop below reads that as nothing being covered.
    std::vector<char> shown;
    if (options.Contains(cboEnableLastUsedList)) {
        shown.assign(static_cast<size_t>(items.Count()), 0);
        for (int k = 0; k < lastUsed.Count(); ++k) {
            const TZuLastUsedEntry& e = lastUsed[k];
            const bool hasItem = e.Index >= 0 && e.Index < items.Count();
            if (e.IsID && !hasItem) continue;
            // The code carries k, the entry's place in lastUsed and not its row in the drop-down,
            // because ItemOfCode and EntryText look the entry up there. The two differ as soon as
            // an earlier entry is skipped or filtered out.
            const int entry = e.IsID ? e.Index : LastUsedCode(k);
            // Marking before the filter test hides nothing wrongly: an entry with an item is
            // tested by that item's text, so when the entry fails the filter the item would fail
            // it below too.
            if (hasItem) shown[e.Index] = 1;
            if (!keep(entry)) continue;
            filtered.push_back(entry);
            // The section always fills the front of the vector, so positions below lastCount are
            // exactly the last-used rows.
            ++lastCount;
        }
    }
    // With the items Arial, Calibri, Courier, a last-used text entry for item 1 and no filter, the
    // result is -10, 0, 2 with lastCount 1: Calibri appears in the section and not a second time.
    for (int i = 0; i < items.Count(); ++i)
        if ((shown.empty() || !shown[i]) && keep(i)) filtered.push_back(i);
}

// ---- Best match

TZuBestMatch BestMatch(const std::vector<int>& filtered,
                       const std::function<const std::u16string&(int entry)>& entryText,
                       const std::u16string& filter, int exactItem, TZuComboBoxOptions options,
                       bool readOnly, bool keepTopIndex) {
    TZuBestMatch result;
    const int count = static_cast<int>(filtered.size());
    if (!filter.empty()) {
        size_t shortest = 0;
        for (int p = 0; p < count; ++p) {
            const std::u16string& text = entryText(filtered[p]);
            // The strict comparison keeps the first of equally short texts, and testing the length
            // first spares the text comparison for entries that could not win. For the filter
            // "co", "Courier New" (11) is taken first, "Courier" (7) replaces it and "Consolas"
            // (8) is too long.
            if ((result.Best < 0 || text.size() < shortest) && StartsTextIgnoreCase(text, filter)) {
                result.Best = p;
                shortest = text.size();
            }
        }
    }
    // Translates an item index into a row, as the two differ once a section or a filter moves
    // things: in the list -10, 0, 2 item 0 is at position 1.
    auto positionOfExact = [&] {
        if (exactItem < 0) return -1;
        const auto it = std::find(filtered.begin(), filtered.end(), exactItem);
        return it == filtered.end() ? -1 : static_cast<int>(it - filtered.begin());
    };
    // The first condition that holds decides. ecsStandard has cboFocusBest with cboAutoComplete
    // and highlights the best match, or nothing if there is none; ecsZuveroStandard has neither
    // cboFocusBest nor cboAutoFilter and takes the exact item; ecsIE filters without cboFocusBest
    // and takes the first row.
    if (readOnly)
        result.Highlight = positionOfExact();
    else if (options.Contains(cboFocusBest) &&
             (options.Contains(cboAutoComplete) || !options.Contains(cboOnlyDropDownList)))
        result.Highlight = result.Best;
    else if (!options.Contains(cboAutoFilter))
        result.Highlight = positionOfExact();
    else
        result.Highlight = count > 0 ? 0 : -1;
    // Scrolling follows Best and not Highlight, so the two can point to different rows. Without a
    // match the list goes back to the top; an unset TopIndex means the scroll position is left
    // alone.
    if (options.Contains(cboTopIndexToBest) && !keepTopIndex)
        result.TopIndex = std::max(0, result.Best);
    return result;
}

// ---- Steps

bool ClosedListStep(int current, int step, int count, bool cyclical,
                    const std::function<bool(int index)>& trySelect) {
    if (step == 0 || count <= 0) return false;
    // Needs its own branch because -1 plus a negative step would start below the list and try
    // nothing. The size of the step is ignored: the search begins at the last item and goes
    // upwards until one is accepted.
    if (current < 0 && step < 0) {
        if (!cyclical) return false;
        for (int i = count - 1; i >= 0; --i)
            if (trySelect(i)) return true;
        return false;
    }
    // Cycling passes through "no selection": from the last item a forward step selects -1, and the
    // next forward step of 1 starts at item 0. Going backwards, item 0 leads to -1 and then to the
    // last item.
    if (current >= 0 && ((step < 0 && current < 1) || (step > 0 && current >= count - 1)))
        return cyclical && trySelect(-1);
    const int direction = step > 0 ? 1 : -1;
    // The target is not clamped, unlike in OpenListStep: from item 7 of 10 a step of 5 aims at 12,
    // so the loop never runs and the selection stays. After a refusal the search goes on by single
    // items, so a page step does not jump over the next selectable one.
    for (int target = current + step; target >= 0 && target < count; target += direction)
        if (trySelect(target)) return true;
    return false;
}

int OpenListStep(int highlight, int step, int count, bool cyclical,
                 const std::function<bool(int position)>& canHighlight) {
    if (count <= 0) return -1;
    if (step == 0) return highlight;
    const int direction = step > 0 ? 1 : -1;
    int target;
    if (highlight < 0) {
        // The size of the step plays no part here, so a page key enters the list at its first or
        // last row just as an arrow key does.
        target = (direction < 0 && cyclical) ? count - 1 : 0;
        // From no highlight the search for an allowed entry runs from the chosen end inwards.
        const int inwards = target == 0 ? 1 : -1;
        for (; target >= 0 && target < count; target += inwards)
            if (!canHighlight || canHighlight(target)) return target;
        return highlight;
    }
    // Returning -1 is half of the cycle: the next call finds no highlight and enters from the
    // opposite end through the branch above.
    if ((direction < 0 && highlight < 1) || (direction > 0 && highlight >= count - 1))
        return cyclical ? -1 : highlight;
    // A page step past the end lands on the last row: 7 + 5 in 10 rows gives 9. The end check
    // above ensures that the target differs from a highlight within the list, which the second
    // loop below relies on to stop when it walks back to it.
    target = std::clamp(highlight + step, 0, count - 1);
    // From row 2 with a step of 3 in 8 rows the target is 5. If 5, 6 and 7 are refused, the walk
    // back tries 4 and then 3 before giving up at 2.
    for (int t = target; t >= 0 && t < count; t += direction)
        if (!canHighlight || canHighlight(t)) return t;
    // Nothing allowed further on: the nearest allowed entry short of the target, else stay.
    for (int t = target - direction; t != highlight; t -= direction)
        if (!canHighlight || canHighlight(t)) return t;
    return highlight;
}

// ---- Drop-down size, placement, animation, auto-scroll

int AutoDropDownHeight(int count, const std::function<int(int position)>& rowHeight,
                       int dropDownHeight, int lastCount) {
    const int section = lastCount > 0 ? 3 : 0;
    int sum = 0;
    for (int p = 0; p < count; ++p) {
        // The check comes before the row is added, so the last row may cross the limit. With 17 px
        // rows and a limit of 138, row 9 starts at 136 and is still added, giving 153 + 2 = 155; a
        // tenth row would start at 153, so the result is 138. Stopping here also avoids measuring
        // the rest of a long list.
        if (sum >= dropDownHeight) return dropDownHeight + section;
        sum += rowHeight(p);
    }
    return sum + 2 + section;
}

namespace {

long long Area(const platform::Rect& r) {
    // The empty test matters because two negative extents would multiply to a positive area.
    // Widening before the multiplication keeps large rectangles from overflowing int.
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

long long VisibleArea(const platform::Rect& r, const std::vector<TZuMonitorArea>& monitors) {
    long long area = 0;
    // Summing over the monitors lets a list that spans two adjoining work areas still count as
    // wholly visible. PlaceDropDown compares this sum with the full area, which presumes that work
    // areas do not overlap.
    for (const TZuMonitorArea& m : monitors) area += Area(platform::Intersect(r, m.WorkArea));
    return area;
}

// Moves [lo, hi) into [min, max) when it fits.
int ShiftInto(int lo, int hi, int min, int max) {
    // Returns an offset and not a position: [90, 130) in [0, 100) gives -30. A range that is too
    // long gets 0 and stays aligned with the edit part; for one that fits, at most one of the two
    // tests below can hold.
    if (hi - lo > max - min) return 0;
    if (hi > max) return max - hi;
    if (lo < min) return min - lo;
    return 0;
}

const TZuMonitorArea* MonitorShowingMost(const platform::Rect& r,
                                         const std::vector<TZuMonitorArea>& monitors) {
    const TZuMonitorArea* best = nullptr;
    long long most = 0;
    // Compares whole monitor rectangles, so a list lying outside the work area still finds its
    // monitor. The first monitor wins a tie, and null means no overlap at all. The pointer refers
    // into the caller's vector.
    for (const TZuMonitorArea& m : monitors) {
        const long long a = Area(platform::Intersect(r, m.Monitor));
        if (a > most) {
            most = a;
            best = &m;
        }
    }
    return best;
}

}  // namespace

TZuDropDownPlacement PlaceDropDown(const platform::Rect& editPart, int width, int height,
                                   TAlignment align, const std::vector<TZuMonitorArea>& monitors) {
    int left = editPart.left;
    if (align == taRightJustify) left = editPart.right - width;
    // A list wider than the edit part overhangs on both sides: width 140 over an edit part of 100
    // starts 20 to its left.
    if (align == taCenter) left = editPart.left + (editPart.Width() - width) / 2;
    const platform::Rect below = platform::Rect::FromSize(left, editPart.bottom, width, height);
    const platform::Rect above =
        platform::Rect::FromSize(left, editPart.top - height, width, height);
    TZuDropDownPlacement placement{below, true};
    if (monitors.empty()) return placement;
    const long long full = static_cast<long long>(width) * height;
    const long long visibleBelow = VisibleArea(below, monitors);
    const long long visibleAbove = VisibleArea(above, monitors);
    // The list goes above only if below is cut off and above is better; with both equally cut off
    // it stays below.
    if (visibleBelow != full && (visibleAbove == full || visibleAbove > visibleBelow))
        placement = {above, false};
    const TZuMonitorArea* monitor = MonitorShowingMost(placement.Rect, monitors);
    // The chosen rectangle may lie off every monitor, so the edit part decides next and the first
    // monitor last. The vector is known to be non-empty here, which makes the pointer valid for
    // the lines that follow.
    if (!monitor) monitor = MonitorShowingMost(editPart, monitors);
    if (!monitor) monitor = &monitors.front();
    const platform::Rect& work = monitor->WorkArea;
    platform::Rect& r = placement.Rect;
    r = r.Moved(ShiftInto(r.left, r.right, work.left, work.right), 0);
    // Vertical moves are kept for an edit part that cannot be seen, since otherwise shifting the
    // list could cover the text being edited. DroppingToBottom keeps its value even when the list
    // has been moved.
    if (VisibleArea(editPart, monitors) == 0)
        r = r.Moved(0, ShiftInto(r.top, r.bottom, work.top, work.bottom));
    return placement;
}

int AnimationStep(int previousStep, int elapsedMs) {
    // With steps of 8 ms, step 1 at 30 ms jumps to 3, while step 3 at 8 ms still advances to 4. A
    // tick that comes very late is capped at the final step.
    const int caughtUp = std::max(previousStep + 1, elapsedMs / kDropDownAnimationStepMs);
    return std::min(caughtUp, kDropDownAnimationSteps);
}

int AnimationHeight(int destination, int step) {
    if (step >= kDropDownAnimationSteps) return destination;
    // destination * step / 5 never ends in a half, so rounding up from .5 is exact.
    const long long scaled = 2LL * destination * step;
    // Integer form of rounding to nearest: for destination 138 at step 2, (552 + 5) / 10 gives 55,
    // and at step 3, (828 + 5) / 10 gives 83.
    return static_cast<int>((scaled + kDropDownAnimationSteps) / (2 * kDropDownAnimationSteps));
}

platform::Rect AnimationFrameRect(const platform::Rect& placed, int height, bool droppingToBottom) {
    platform::Rect r = placed;
    if (droppingToBottom)
        r.bottom = r.top + height;
    else
        r.top = r.bottom - height;
    return r;
}

int AutoScrollTick(int& countdown, int distance) {
    if (distance == 0) return 0;
    const int d = std::abs(distance);
    // The caller keeps the countdown between ticks, so distance sets the speed. Starting from 5 at
    // a distance of 2 it goes 3, 1, -1 and scrolls one row on the third tick; at -12 it runs out
    // at once and returns -8.
    countdown -= d;
    if (countdown > 0) return 0;
    // Restarts at the full value; any overshoot is dropped and does not shorten the next wait.
    countdown = kAutoScrollCountdown;
    const int rows = std::max(0, d - kAutoScrollCountdown) + 1;
    return distance < 0 ? -rows : rows;
}

// ---- Search words and highlighting

std::u16string CollapseSpaceRuns(const std::u16string& text) {
    std::u16string collapsed;
    collapsed.reserve(text.size());
    for (char16_t c : text)
        if (c != u' ' || collapsed.empty() || collapsed.back() != u' ') collapsed += c;
    return collapsed;
}

std::vector<std::u16string> FindStringWords(const std::u16string& collapsed) {
    std::vector<std::u16string> words;
    if (collapsed.empty()) return words;
    size_t start = 0;
    for (;;) {
        const size_t space = collapsed.find(u' ', start);
        // When no space is left, the unsigned difference is a huge count, which substr cuts off at
        // the end of the text. A trailing space therefore ends in one empty piece, and a leading
        // one starts with one.
        words.push_back(collapsed.substr(start, space - start));
        if (space == std::u16string::npos) break;
        start = space + 1;
    }
    return words;
}

namespace {

struct TFoldPair {
    char16_t From;
    char16_t To;
};

// The fold table, small letters then capitals for each base letter. A letter listed twice keeps
// its first base letter.
constexpr TFoldPair kFoldPairs[] = {
    {0x0103, u'a'}, {0x0101, u'a'}, {0x0105, u'a'}, {0x00E1, u'a'}, {0x00E2, u'a'}, {0x00E0, u'a'},
    {0x00E4, u'a'}, {0x00E3, u'a'}, {0x00E5, u'a'}, {0x0102, u'A'}, {0x0100, u'A'}, {0x0104, u'A'},
    {0x00C1, u'A'}, {0x00C2, u'A'}, {0x00C0, u'A'}, {0x00C4, u'A'}, {0x00C3, u'A'}, {0x00C5, u'A'},
    {0x0109, u'c'}, {0x010B, u'c'}, {0x010D, u'c'}, {0x0107, u'c'}, {0x00E7, u'c'}, {0x0108, u'C'},
    {0x010A, u'C'}, {0x010C, u'C'}, {0x0106, u'C'}, {0x00C7, u'C'}, {0x0111, u'd'}, {0x010F, u'd'},
    {0x0110, u'D'}, {0x010E, u'D'}, {0x00E9, u'e'}, {0x0113, u'e'}, {0x011B, u'e'}, {0x0119, u'e'},
    {0x00EA, u'e'}, {0x00EB, u'e'}, {0x0117, u'e'}, {0x0115, u'e'}, {0x00C9, u'E'}, {0x0112, u'E'},
    {0x011A, u'E'}, {0x0118, u'E'}, {0x00CA, u'E'}, {0x00CB, u'E'}, {0x0116, u'E'}, {0x0114, u'E'},
    {0x011F, u'g'}, {0x0123, u'g'}, {0x011D, u'g'}, {0x0121, u'g'}, {0x011E, u'G'}, {0x0122, u'G'},
    {0x011C, u'G'}, {0x0120, u'G'}, {0x0127, u'h'}, {0x0125, u'h'}, {0x0126, u'H'}, {0x0124, u'H'},
    {0x00ED, u'i'}, {0x00EE, u'i'}, {0x012B, u'i'}, {0x012F, u'i'}, {0x0129, u'i'}, {0x00CD, u'I'},
    {0x00CE, u'I'}, {0x012A, u'I'}, {0x012E, u'I'}, {0x0128, u'I'}, {0x0135, u'j'}, {0x0134, u'J'},
    {0x0137, u'k'}, {0x0136, u'K'}, {0x0142, u'l'}, {0x013A, u'l'}, {0x013E, u'l'}, {0x013C, u'l'},
    {0x0140, u'l'}, {0x0141, u'L'}, {0x0139, u'L'}, {0x013D, u'L'}, {0x013B, u'L'}, {0x013F, u'L'},
    {0x0144, u'n'}, {0x0148, u'n'}, {0x0146, u'n'}, {0x00F1, u'n'}, {0x0143, u'N'}, {0x0147, u'N'},
    {0x0145, u'N'}, {0x00D1, u'N'}, {0x00F3, u'o'}, {0x014F, u'o'}, {0x00F4, u'o'}, {0x00F6, u'o'},
    {0x0151, u'o'}, {0x014D, u'o'}, {0x00F5, u'o'}, {0x00D3, u'O'}, {0x014E, u'O'}, {0x00D4, u'O'},
    {0x00D6, u'O'}, {0x0150, u'O'}, {0x014C, u'O'}, {0x00D5, u'O'}, {0x0155, u'r'}, {0x0159, u'r'},
    {0x0157, u'r'}, {0x0154, u'R'}, {0x0158, u'R'}, {0x0156, u'R'}, {0x015F, u's'}, {0x0161, u's'},
    {0x015B, u's'}, {0x015D, u's'}, {0x0219, u's'}, {0x015E, u'S'}, {0x0160, u'S'}, {0x015A, u'S'},
    {0x015C, u'S'}, {0x0218, u'S'}, {0x0167, u't'}, {0x0163, u't'}, {0x0165, u't'}, {0x0166, u'T'},
    {0x0162, u'T'}, {0x0164, u'T'}, {0x00FB, u'u'}, {0x0169, u'u'}, {0x016F, u'u'}, {0x0173, u'u'},
    {0x00FA, u'u'}, {0x016B, u'u'}, {0x016D, u'u'}, {0x00FC, u'u'}, {0x0171, u'u'}, {0x00DB, u'U'},
    {0x0168, u'U'}, {0x016E, u'U'}, {0x0172, u'U'}, {0x00DA, u'U'}, {0x016A, u'U'}, {0x016C, u'U'},
    {0x00DC, u'U'}, {0x0170, u'U'}, {0x0175, u'w'}, {0x0174, u'W'}, {0x00FD, u'y'}, {0x0177, u'y'},
    {0x00FF, u'y'}, {0x00DD, u'Y'}, {0x0176, u'Y'}, {0x0178, u'Y'}, {0x017A, u'z'}, {0x017C, u'z'},
    {0x017E, u'z'}, {0x0179, u'Z'}, {0x017B, u'Z'}, {0x017D, u'Z'},
};

// FoldTable subtracts kFoldFirst and indexes without a check, so each From value in the pairs has
// to lie within these bounds. Widen them when adding a letter outside.
constexpr char16_t kFoldFirst = 0x00C0, kFoldLast = 0x021F;

const std::array<char16_t, kFoldLast - kFoldFirst + 1>& FoldTable() {
    // Built once, on the first call, into an array indexed directly by character.
    static const auto table = [] {
        std::array<char16_t, kFoldLast - kFoldFirst + 1> t{};
        for (const TFoldPair& p : kFoldPairs) {
            char16_t& slot = t[p.From - kFoldFirst];
            // Zero marks a free slot, so the first pair listed for a letter wins and later ones
            // are ignored.
            if (slot == 0) slot = p.To;
        }
        return t;
    }();
    return table;
}

std::u16string FoldedLower(const std::u16string& text) {
    // HighlightSpans applies positions found in this result to the original text, so folding and
    // lower-casing must both keep one character per character.
    return LowerCaseText(FoldDiacritics(text));
}

}  // namespace

char16_t FoldDiacritic(char16_t c) {
    if (c < kFoldFirst || c > kFoldLast) return c;
    const char16_t base = FoldTable()[c - kFoldFirst];
    // An empty slot means the character has no base letter: U+00E9 becomes "e", while U+00D7,
    // which has no pair, comes back as it is.
    return base ? base : c;
}

std::u16string FoldDiacritics(std::u16string text) {
    for (char16_t& c : text) c = FoldDiacritic(c);
    return text;
}

std::vector<TZuHighlightSpan> HighlightSpans(const std::u16string& text,
                                             const std::vector<std::u16string>& words) {
    std::vector<TZuHighlightSpan> spans;
    const std::u16string folded = FoldedLower(text);
    for (size_t k = 0; k < words.size(); ++k) {
        // An empty word would match at every position and add spans of length 0. It is skipped but
        // still uses up its number, so the words after it keep the k of their place in
        // FindStringWords.
        if (words[k].empty()) continue;
        const std::u16string word = FoldedLower(words[k]);
        // Searching on from at + 1 and not from the end of the match finds overlapping
        // occurrences: "aa" in "aaa" gives starts 0 and 1.
        for (size_t at = folded.find(word); at != std::u16string::npos;
             at = folded.find(word, at + 1))
            spans.push_back(
                {static_cast<int>(k), static_cast<int>(at), static_cast<int>(word.size())});
    }
    return spans;
}

platform::Color HighlightColor(int word, bool selected) {
    const uint8_t a = selected ? 150 : 255, b = selected ? 80 : 150;
    // The colours repeat after three words: word 4 gets the fill of word 1, (150, 150, 255) on a
    // normal row.
    switch (word % 3) {
        case 0:
            return platform::RGBColor(a, b, a);
        case 1:
            return platform::RGBColor(b, b, a);
        default:
            return platform::RGBColor(b, a, b);
    }
}

// ---- Columns

std::vector<std::u16string> SplitColumns(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        // The last field uses the same cut-off of an oversized count as FindStringWords. An empty
        // text gives one empty field, so the result is never empty, and ReplaceColumnField relies
        // on that when it reads field 0.
        fields.push_back(text.substr(start, at - start));
        if (at == std::u16string::npos) return fields;
        start = at + 1;
    }
}

std::u16string ColumnField(const std::u16string& text, char16_t separator, int column) {
    const std::vector<std::u16string> fields = SplitColumns(text, separator);
    if (column < 0 || column >= static_cast<int>(fields.size())) return {};
    return fields[static_cast<size_t>(column)];
}

std::u16string ReplaceColumnField(const std::u16string& text, char16_t separator, int column,
                                  const std::u16string& value) {
    if (column < 0) return text;
    std::vector<std::u16string> fields = SplitColumns(text, separator);
    // Missing fields are added empty, so the value lands in the right column: writing "x" to
    // column 2 of "a" with separator "|" gives "a||x".
    if (static_cast<int>(fields.size()) <= column) fields.resize(static_cast<size_t>(column) + 1);
    fields[static_cast<size_t>(column)] = value;
    std::u16string joined = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) joined += separator + fields[i];
    return joined;
}

int MainColumnWidth(int available, const std::vector<TZuColumnLayout>& columns, int mainColumn) {
    int width = available;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const TZuColumnLayout& c = columns[i];
        // The main column's own Width and Visible are not looked at. With 300 available and two
        // default columns, the result is 300 - 4 - 54 = 242.
        if (i == mainColumn)
            width -= c.LeftMargin + c.RightMargin;
        else if (c.Visible)
            width -= c.LeftMargin + c.Width + c.RightMargin;
    }
    return std::max(0, width);
}

// ---- Settings text

std::u16string ComposeComboSettings(const TZuComboSettings& settings) {
    TSettingsStringHandler handler(kComboSettingsVersion);
    if (settings.DDPH) handler.SetVar(u"DDPH", *settings.DDPH);
    if (settings.DDPW) handler.SetVar(u"DDPW", *settings.DDPW);
    // The flag is separate from the list so that an empty list can be written too; reading then
    // tells "stored as empty" from "not stored".
    if (settings.HasLastUsed) {
        handler.AddStringListVar(u"LUIL");
        // Index is left out, as it only holds for the current items; after reading, Resolve finds
        // it again from the ID or text.
        for (const TZuLastUsedEntry& e : settings.LastUsed)
            handler.AddValueToStringListVar((e.IsID ? u"I" : u"T") + e.Text);
    }
    if (settings.HasData) {
        handler.AddStringListVar(u"DATA");
        // ParseComboSettings cuts at the first zero character, so the item text must not contain
        // one, while the user data may.
        for (const TZuComboDataElement& d : settings.Data)
            handler.AddValueToStringListVar(d.Text + u'\0' + d.UserData);
    }
    return handler.SettingsStr();
}

void ParseComboSettings(const std::u16string& text, TZuComboSettings& out) {
    out = TZuComboSettings{};
    TSettingsStringHandler handler(kComboSettingsVersion);
    handler.SetSettingsStr(text);
    if (handler.HasVar(u"DDPH")) out.DDPH = handler.GetVarDef(u"DDPH", std::u16string());
    if (handler.HasVar(u"DDPW")) out.DDPW = handler.GetVarDef(u"DDPW", std::u16string());
    std::vector<std::u16string> list;
    if (handler.HasVar(u"LUIL")) {
        out.HasLastUsed = true;
        handler.GetStringListVar(u"LUIL", list);
        for (const std::u16string& element : list) {
            if (element.empty() || (element[0] != u'I' && element[0] != u'T')) throw EBadSettings();
            // -1 stays in place until Resolve looks the item up.
            out.LastUsed.push_back({element[0] == u'I', element.substr(1), -1});
        }
    }
    if (handler.HasVar(u"DATA")) {
        out.HasData = true;
        handler.GetStringListVar(u"DATA", list);
        for (const std::u16string& element : list) {
            const size_t zero = element.find(u'\0');
            // An element without a zero character is taken as item text alone, with empty user
            // data.
            if (zero == std::u16string::npos)
                out.Data.push_back({element, std::u16string()});
            else
                out.Data.push_back({element.substr(0, zero), element.substr(zero + 1)});
        }
    }
}

void LoadComboData(TCustomZuComboBoxStrings& items, const std::vector<TZuComboDataElement>& data,
                   const std::function<bool(int index, const std::u16string& userData)>& canLoad) {
    // The guard calls EndUpdate on every way out, so an exception from canLoad does not leave the
    // list stuck inside an update.
    const platform::ScopeExit update([&items] { items.EndUpdate(); });
    items.BeginUpdate();
    items.Clear();
    for (const TZuComboDataElement& d : data) {
        const int before = items.Count();
        const int index = items.Add(d.Text);
        // A text a sorted list already holds is not added again, and not asked about.
        if (items.Count() == before) continue;
        // The item is already in the list when canLoad is asked, so the callback can use its
        // index. That index comes from Add because a sorted list may have put the item anywhere.
        if (canLoad && !canLoad(index, d.UserData)) items.Delete(index);
    }
}

}  // namespace zu

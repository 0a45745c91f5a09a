// The combo box's drop-down list window: rows from the first visible one down, the separator
// after the last-used section, the highlight that follows the pointer, the scroll bar, the wheel,
// and the auto-scroll while the button is held above or below the rows.

#include <windows.h>

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Timer.h"
#include "toolkit/controls/ZuComboBox.h"

namespace zu {

// ---- The drop-down list window

TCustomZuComboBoxPanel::TCustomZuComboBoxPanel(TCustomZuComboBox& combo)
    : TCustomZuComboPanel(combo), FComboBox(combo) {}

// Defined here because the header only forward-declares platform::Timer, and destroying the
// unique_ptr needs the complete type.
TCustomZuComboBoxPanel::~TCustomZuComboBoxPanel() = default;

// Translates the highlighted position into the entry stored there. The bounds check covers a
// filtered list that has become shorter than the highlight.
int TCustomZuComboBoxPanel::AktIndex() const {
    const std::vector<int>& list = FComboBox.FilteredItems();
    if (FAktFilteredIndex < 0 || FAktFilteredIndex >= static_cast<int>(list.size())) return -1;
    return list[static_cast<size_t>(FAktFilteredIndex)];
}

int TCustomZuComboBoxPanel::RowsHeight() const {
    return std::max(FComboBox.FDropDownDestHeight - 2 - GripStripHeight(), 0);
}

int TCustomZuComboBoxPanel::PageRows() const {
    const int height = RowsHeight();
    return std::max(1, height / std::max(1, FComboBox.ItemHeight()));
}

int TCustomZuComboBoxPanel::MaxTopIndex() const {
    const int count = static_cast<int>(FComboBox.FilteredItems().size());
    const int available = RowsHeight();
    int used = 0;
    int first = count;
    while (first > 0) {
        const int h = FComboBox.RowHeight(first - 1);
        if (used + h > available) break;
        used += h;
        --first;
    }
    return std::max(0, first);
}

// Clamps on reading too, since the list or height may have changed after FTopIndex was stored; the
// initial -1 reads as 0.
int TCustomZuComboBoxPanel::TopIndex() const {
    return std::clamp(FTopIndex, 0, MaxTopIndex());
}

// Callers may pass values outside the range, as the wheel and scroll bar code does; the clamp
// stops them at either end.
void TCustomZuComboBoxPanel::SetTopIndex(int value) {
    FTopIndex = std::clamp(value, 0, MaxTopIndex());
    UpdateScrollBar();
    Invalidate();
}

void TCustomZuComboBoxPanel::SetAktFilteredIndex(int position, bool scroll) {
    const int count = static_cast<int>(FComboBox.FilteredItems().size());
    // With an empty list this turns a request for 0 or more into -1, no highlight.
    if (position >= count) position = count - 1;
    if (position < -1) position = -1;
    FAktFilteredIndex = position;
    if (scroll && position >= 0) {
        int top = std::max(FTopIndex, 0);
        const int page = PageRows();
        // Scrolls just far enough to show the row: with top 0 and a page of 8, position 10 gives
        // top 3.
        if (position < top) top = position;
        if (position >= top + page) top = position - page + 1;
        FTopIndex = std::clamp(top, 0, MaxTopIndex());
    }
    UpdateScrollBar();
    Invalidate();
}

// A highlight beyond the shortened list is dropped, not moved to the new last row.
void TCustomZuComboBoxPanel::Refresh() {
    FTopIndex = std::clamp(FTopIndex, 0, MaxTopIndex());
    if (FAktFilteredIndex >= static_cast<int>(FComboBox.FilteredItems().size()))
        FAktFilteredIndex = -1;
    UpdateScrollBar();
    Invalidate();
}

void TCustomZuComboBoxPanel::UpdateScrollBar() {
    // The highlight and first row can be set before the window exists; there is no scroll bar to
    // update then.
    if (!HandleAllocated()) return;
    const int count = static_cast<int>(FComboBox.FilteredItems().size());
    const int page = PageRows();
    const bool visible = count > page;
    if (visible != FVScrollVisible) {
        FVScrollVisible = visible;
        ShowScrollBar(ExistingHandle(), SB_VERT, visible);
    }
    if (!visible) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Windows limits the thumb to nMax - nPage + 1, so 20 entries with a page of 8 stop at 12,
    // matching MaxTopIndex when rows have the nominal height.
    info.nMax = count - 1;
    info.nPage = static_cast<UINT>(page);
    info.nPos = TopIndex();
    SetScrollInfo(ExistingHandle(), SB_VERT, &info, TRUE);
}

// Negative during the opening animation, so the first row starts above the client area.
int TCustomZuComboBoxPanel::RowsTop() const {
    return -FComboBox.AnimationShift();
}

int TCustomZuComboBoxPanel::RowTop(int position) const {
    int y = RowsTop();
    const int last = FComboBox.FilteredItemsLastCnt();
    for (int p = TopIndex(); p < position; ++p) {
        if (last > 0 && p == last) y += 3;
        y += FComboBox.RowHeight(p);
    }
    if (last > 0 && position == last && position > TopIndex()) y += 3;
    return y;
}

// Must step through rows and separator exactly as Paint does, or clicks would hit a different row
// than the one drawn. With three last-used rows of 17 pixels at the top, the separator covers 51
// to 53 and the next row starts at 54; a point at 52 belongs to no row and gives -1.
int TCustomZuComboBoxPanel::PositionAt(platform::Point p) const {
    const int count = static_cast<int>(FComboBox.FilteredItems().size());
    const int bottom = ClientRect().bottom;
    int y = RowsTop();
    const int last = FComboBox.FilteredItemsLastCnt();
    for (int pos = TopIndex(); pos < count && y < bottom; ++pos) {
        if (last > 0 && pos == last && pos > TopIndex()) y += 3;
        const int h = FComboBox.RowHeight(pos);
        if (p.Y >= y && p.Y < y + h) return pos;
        y += h;
    }
    return -1;
}

void TCustomZuComboBoxPanel::Paint(platform::Canvas& canvas) {
    const platform::Rect client = ClientRect();
    const std::vector<int>& list = FComboBox.FilteredItems();
    const int count = static_cast<int>(list.size());
    const int last = FComboBox.FilteredItemsLastCnt();
    const platform::Color back = FComboBox.GetColor();
    platform::FontSpec font = FComboBox.Font();
    canvas.SetFont(font);
    int y = RowsTop();
    for (int pos = TopIndex(); pos < count && y < client.bottom; ++pos) {
        // No separator is drawn when the section after the last-used entries starts at the first
        // visible row.
        if (last > 0 && pos == last && pos > TopIndex()) {
            canvas.Line({0, y}, {client.right, y}, platform::RGBColor(128, 128, 128));
            canvas.Line({0, y + 1}, {client.right, y + 1}, back);
            canvas.Line({0, y + 2}, {client.right, y + 2}, platform::RGBColor(128, 128, 128));
            y += 3;
        }
        const int h = FComboBox.RowHeight(pos);
        const platform::Rect row{0, y, client.right, y + h};
        TZuOwnerDrawState state;
        state.Selected = pos == FAktFilteredIndex;
        canvas.SetBrush(state.Selected ? platform::SystemColor(COLOR_HIGHLIGHT) : back);
        canvas.SetFontColor(state.Selected ? platform::SystemColor(COLOR_HIGHLIGHTTEXT)
                                           : font.FontColor);
        // Confines drawing to the row, including whatever an OnDrawItem handler does with this
        // canvas.
        canvas.PushClip(row, true);
        const int entry = list[static_cast<size_t>(pos)];
        if (FComboBox.OnDrawItem)
            FComboBox.OnDrawItem(&FComboBox, entry, row, state);
        else
            FComboBox.DrawItem(canvas, entry, row, state, false, pos);
        if (state.Selected && !FComboBox.HasEditWindow()) {
            RECT r{row.left, row.top, row.right, row.bottom};
            DrawFocusRect(canvas.Handle(), &r);
        }
        canvas.PopClip();
        y += h;
    }
    // Opaque() returns true, so the area below the last row has to be painted here. During the
    // animation y can still be negative, hence the max.
    if (y < client.bottom) {
        canvas.SetBrush(back);
        canvas.FillRect({0, std::max(y, 0), client.right, client.bottom});
    }
}

bool TCustomZuComboBoxPanel::CanResizeNow() const {
    return !FComboBox.DroppingDownNow();
}

void TCustomZuComboBoxPanel::GripSizing() {
    FComboBox.FDropDownDestHeight = BoundsRect().Height();
    Refresh();
}

void TCustomZuComboBoxPanel::GripSized() {
    FComboBox.RefreshDropDown();
}

void TCustomZuComboBoxPanel::PointerMoved(platform::Point p) {
    // Stored even when outside the client area, because AutoScrollTick derives the scroll distance
    // from it.
    FPointer = p;
    if (!ClientRect().Contains(p)) return;
    const int position = PositionAt(p);
    // Over the separator, the empty area or a disabled row the previous highlight stays. No
    // scrolling is requested, so rows do not shift under the pointer.
    if (position >= 0 && position != FAktFilteredIndex && FComboBox.PositionEnabled(position))
        SetAktFilteredIndex(position, false);
}

void TCustomZuComboBoxPanel::LeftPressed(platform::Point p) {
    FPointer = p;
    // Remembered so that AutoScrollTick can restore this highlight when the pointer leaves
    // sideways.
    FLastIndex = FAktFilteredIndex;
    FCountToTimeMove = kAutoScrollCountdown;
    FTimer = std::make_unique<platform::Timer>();
    FTimer->SetInterval(kAutoScrollIntervalMs);
    FTimer->SetOnTimer([this](platform::Component*) { AutoScrollTick(); });
    FTimer->SetEnabled(true);
}

void TCustomZuComboBoxPanel::LeftReleased(platform::Point p) {
    // Stops auto-scroll before the highlight is settled. A release outside the client area keeps
    // the highlight that dragging left.
    FTimer.reset();
    if (ClientRect().Contains(p)) {
        const int position = PositionAt(p);
        if (position >= 0 && FComboBox.PositionEnabled(position)) FAktFilteredIndex = position;
    }
    TCustomZuComboBox& combo = FComboBox;  // closing may end this window's life
    combo.SetDroppedDown(false);
    combo.SelectHighlighted();
}

void TCustomZuComboBoxPanel::AutoScrollTick() {
    RECT window{};
    GetWindowRect(ExistingHandle(), &window);
    const platform::Point screen = ClientToScreen(FPointer);
    // Tested against the whole window, so a pointer over the border or scroll bar does not count
    // as having left sideways.
    if (screen.X < window.left || screen.X >= window.right) {
        SetAktFilteredIndex(FLastIndex, false);
        return;
    }
    const platform::Rect client = ClientRect();
    // Signed distance outside the rows: -5 for five pixels above, 1 on the first line below the
    // client area, 0 inside.
    const int distance = FPointer.Y < 0                ? FPointer.Y
                         : FPointer.Y >= client.bottom ? FPointer.Y - client.bottom + 1
                                                       : 0;
    const int rows = zu::AutoScrollTick(FCountToTimeMove, distance);
    if (rows == 0) return;
    SetTopIndex(TopIndex() + rows);
    const int count = static_cast<int>(FComboBox.FilteredItems().size());
    // The highlight goes to the edge row in the scroll direction: with 20 entries, a page of 8 and
    // a new top of 6, scrolling down picks 13. If that row is disabled, the list still scrolls but
    // the highlight stays.
    const int target = rows < 0 ? TopIndex() : std::min(count - 1, TopIndex() + PageRows() - 1);
    if (FComboBox.PositionEnabled(target)) SetAktFilteredIndex(target, false);
}

void TCustomZuComboBoxPanel::WheelTurned(int delta) {
    // Three lines remain in effect if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // WHEEL_PAGESCROLL is the largest UINT; cast to int it would become -1 and reverse the
    // direction.
    if (lines == WHEEL_PAGESCROLL) lines = static_cast<UINT>(PageRows());
    // A positive delta means turning away from the user, towards the start: 240 with 3 lines moves
    // up 6 rows.
    SetTopIndex(TopIndex() - delta / WHEEL_DELTA * static_cast<int>(lines));
}

void TCustomZuComboBoxPanel::Scrolled(int code, int position) {
    (void)position;
    // Paging keeps one row of the previous page in view, so a page of 8 moves by 7, and by at
    // least 1.
    const int page = std::max(1, PageRows() - 1);
    const int count = static_cast<int>(FComboBox.FilteredItems().size());
    switch (code) {
        case SB_LINEUP:
            SetTopIndex(TopIndex() - 1);
            break;
        case SB_LINEDOWN:
            SetTopIndex(TopIndex() + 1);
            break;
        case SB_PAGEUP:
            SetTopIndex(TopIndex() - page);
            break;
        case SB_PAGEDOWN:
            SetTopIndex(TopIndex() + page);
            break;
        case SB_TOP:
            SetTopIndex(0);
            break;
        case SB_BOTTOM:
            SetTopIndex(count);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The position in a scroll message has only 16 bits, so the full 32-bit thumb position
            // is asked from the scroll bar.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(ExistingHandle(), SB_VERT, &info);
            SetTopIndex(info.nTrackPos);
            break;
        }
    }
}

}  // namespace zu

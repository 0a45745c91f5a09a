#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <memory>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Menu.h"
#include "platform/ScopedWin.h"
#include "platform/WinText.h"

namespace platform {

namespace {

// The items of one opening by command id (index + 1), submenus included.
using ItemTable = std::vector<MenuItem*>;

// What an owner-drawn item's data points at: first the record by which the system's
// accessibility layer finds the item's name, then the item.
struct OwnerDrawnData {
    MSAAMENUINFO Accessible{};
    MenuItem* Item = nullptr;
    std::wstring Name;
};
// The records of one opening, alive while the menu is.
using OwnerDrawnTable = std::vector<std::unique_ptr<OwnerDrawnData>>;

const MenuItem* ItemOfData(ULONG_PTR data) {
    return data ? reinterpret_cast<const OwnerDrawnData*>(data)->Item : nullptr;
}

ULONG_PTR DataOf(MenuItem& item, OwnerDrawnTable& drawn) {
    auto data = std::make_unique<OwnerDrawnData>();
    data->Item = &item;
    const std::u16string name = item.OnAccessibleName ? item.OnAccessibleName(item) : item.Caption;
    data->Name.assign(W(name), name.size());
    data->Accessible.dwMSAASignature = MSAA_MENU_SIG;
    data->Accessible.cchWText = static_cast<DWORD>(data->Name.size());
    data->Accessible.pszWText = data->Name.data();
    drawn.push_back(std::move(data));
    return reinterpret_cast<ULONG_PTR>(drawn.back().get());
}

// Translated bit by bit, so the portable values need not equal the system's; bits without a
// counterpart are dropped.
OwnerDrawState DrawStateOf(UINT state) {
    OwnerDrawState s = 0;
    if (state & ODS_SELECTED) s |= odSelected;
    if (state & ODS_GRAYED) s |= odGrayed;
    if (state & ODS_DISABLED) s |= odDisabled;
    if (state & ODS_CHECKED) s |= odChecked;
    if (state & ODS_FOCUS) s |= odFocused;
    if (state & ODS_DEFAULT) s |= odDefault;
    if (state & ODS_NOACCEL) s |= odNoAccel;
    return s;
}

// Each item appended, with its menu and position there.
using ShownTable = std::vector<std::pair<MenuItem*, std::pair<HMENU, UINT>>>;

void AppendItems(HMENU menu, std::vector<MenuItem>& items, ItemTable& table,
                 OwnerDrawnTable& records, ShownTable& shown) {
    for (MenuItem& item : items) {
        if (!item.Visible) continue;
        shown.push_back({&item, {menu, static_cast<UINT>(GetMenuItemCount(menu))}});
        const UINT drawn = item.OwnerDrawn() ? MF_OWNERDRAW : 0;
        if (item.Caption == u"-" && !drawn) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = (drawn ? MF_OWNERDRAW : MF_STRING) | (item.Enabled ? MF_ENABLED : MF_GRAYED);
        if (item.Checked) flags |= MF_CHECKED;
        if (item.Caption == u"-") flags |= MF_DISABLED;  // a drawn separator cannot be chosen
        // Owner-drawn items carry their record instead of a text.
        const wchar_t* text =
            drawn ? reinterpret_cast<const wchar_t*>(DataOf(item, records)) : W(item.Caption);
        if (!item.Items.empty()) {
            ScopedMenu sub(CreatePopupMenu());
            if (!sub) {
                shown.pop_back();
                continue;
            }
            AppendItems(sub.Get(), item.Items, table, records, shown);
            // The menu destroys its submenus with itself.
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Release()), text);
            continue;
        }
        table.push_back(&item);
        AppendMenuW(menu, flags, table.size(), text);
        if (item.Default) SetMenuDefaultItem(menu, static_cast<UINT>(table.size()), FALSE);
    }
}

// While the menu is open its owner is asked to measure and paint the owner-drawn items; the
// owner's window procedure is wrapped for that time.
LRESULT CALLBACK OwnerDrawProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    if (message == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m->CtlType == ODT_MENU && m->itemData) {
            const MenuItem* item = ItemOfData(m->itemData);
            Guarded([&] {
                const ScopedGetDC dc(window);
                Canvas canvas(dc.Get());
                int width = 0, height = 0;
                item->OnMeasureItem(*item, canvas, width, height);
                m->itemWidth = static_cast<UINT>(width);
                m->itemHeight = static_cast<UINT>(height);
            });
            return TRUE;
        }
    } else if (message == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (d->CtlType == ODT_MENU && d->itemData) {
            const MenuItem* item = ItemOfData(d->itemData);
            Guarded([&] {
                Canvas canvas(d->hDC);
                const Canvas::StateGuard state(canvas);
                const Rect r{d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom};
                item->OnAdvancedDrawItem(*item, canvas, r, DrawStateOf(d->itemState));
            });
            return TRUE;
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Keeps the owner's window procedure wrapped for as long as the object lives. A failed
// installation is remembered, so the destructor removes only what was put in place. Copies are
// barred because each would remove the same subclass.
class ScopedOwnerDraw {
public:
    explicit ScopedOwnerDraw(HWND owner)
        : owner_(owner), on_(SetWindowSubclass(owner, OwnerDrawProc, kId, 0) != FALSE) {}
    ~ScopedOwnerDraw() {
        // Procedure and id together identify the subclass, so both must match the installation.
        if (on_) RemoveWindowSubclass(owner_, OwnerDrawProc, kId);
    }
    ScopedOwnerDraw(const ScopedOwnerDraw&) = delete;
    ScopedOwnerDraw& operator=(const ScopedOwnerDraw&) = delete;

private:
    static constexpr UINT_PTR kId = 0x4D4E55;  // "MNU"
    HWND owner_;
    bool on_;
};

}  // namespace

// The menu's record of where its items stand, kept while it is open.
struct MenuOpening {
    MenuOpening(PopupMenu& menu, const ShownTable& shown) : menu_(menu) {
        for (const auto& [item, at] : shown) menu_.shown_.push_back({item, at.first, at.second});
    }
    ~MenuOpening() { menu_.shown_.clear(); }
    MenuOpening(const MenuOpening&) = delete;
    MenuOpening& operator=(const MenuOpening&) = delete;

private:
    PopupMenu& menu_;
};

namespace {

// Shows the items as a popup menu and waits: the chosen item, or nullptr for none.
MenuItem* TrackItems(PopupMenu& popup, WindowHandle owner, Point position) {
    const ScopedMenu menu(CreatePopupMenu());
    if (!menu) return nullptr;
    ItemTable table;
    OwnerDrawnTable records;
    ShownTable shown;
    AppendItems(menu.Get(), popup.Items, table, records, shown);
    const MenuOpening opening(popup, shown);
    const ScopedOwnerDraw drawing(owner);
    const auto chosen = static_cast<size_t>(
        TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, position.X,
                         position.Y, owner, nullptr));
    return chosen == 0 || chosen > table.size() ? nullptr : table[chosen - 1];
}

}  // namespace

void PopupMenu::Popup(WindowHandle owner, Point position) {
    const MenuItem* chosen = TrackItems(*this, owner, position);
    if (!chosen) return;
    // A copy: the handler may change the items.
    NotifyEvent handler = chosen->OnClick;
    if (handler) handler(this);
}

std::optional<int> PopupMenu::ShownItemHeight(const MenuItem& item, WindowHandle window) const {
    for (const ShownItem& shown : shown_) {
        if (shown.Item != &item) continue;
        RECT r{};
        if (!GetMenuItemRect(window, static_cast<HMENU>(shown.Menu), shown.Position, &r))
            return std::nullopt;
        return r.bottom - r.top;
    }
    return std::nullopt;
}

}  // namespace platform

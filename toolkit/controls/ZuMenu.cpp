#include "toolkit/controls/ZuMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/base/ZuCore.h"
#include "toolkit/core/ZuAccessible.h"

namespace zu {

using platform::Color;

bool IsMenuSeparator(const std::u16string& caption) {
    return caption == u"-";
}

bool IsMenuTitle(const std::u16string& caption) {
    return !caption.empty() && caption[0] == u'*';
}

// Removes the title mark and all ampersands, so "*&Tools" becomes "Tools". A caption without the
// mark loses only its ampersands.
std::u16string MenuTitleText(const std::u16string& caption) {
    std::u16string text = IsMenuTitle(caption) ? caption.substr(1) : caption;
    std::erase(text, u'&');
    return text;
}

std::u16string LiteralAmpersands(const std::u16string& text) {
    std::u16string result;
    result.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'&')
            result += u"&amp;";
        else
            result += c;
    }
    return result;
}

// Only ampersands are escaped, so tags within the caption remain markup.
std::u16string MenuItemMarkup(const std::u16string& caption, bool isDefault) {
    return (isDefault ? u"<b>" : u"") + LiteralAmpersands(caption);
}

namespace {

int Channel(Color c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
}

// Red goes into the lowest byte and blue into the third. Clamping keeps an overshooting channel,
// such as 250 + 13, from spilling into its neighbour.
Color MakeColor(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<Color>(std::clamp(v, 0, 255)); };
    return clamp(r) | (clamp(g) << 8) | (clamp(b) << 16);
}

// Every channel through `f`.
template <class F>
Color MapChannels(Color base, F f) {
    const Color c = platform::ColorToRGB(base);
    return MakeColor(f(Channel(c, 0)), f(Channel(c, 8)), f(Channel(c, 16)));
}

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));  // halves to even
}

// The shading's strength at line i of a half h lines long: 1 at the edge, 0 at the middle.
double EdgeWeight(int i, double h) {
    return h <= 0 ? 0.0 : std::sin(std::numbers::pi / 2 * (h - i) / h);
}

}  // namespace

// Positive percentages move each channel towards white, negative ones towards black. A channel of
// 100 becomes 100 + 155 * 20 / 100 = 131 at 20 and 80 at -20.
Color MenuShiftColor(Color color, int percent) {
    return MapChannels(color, [&](int v) {
        return percent >= 0 ? v + (255 - v) * percent / 100 : v + v * percent / 100;
    });
}

// Returns one colour per line, or an empty vector for a count of zero or less. Lines that no
// branch changes keep the base colour.
std::vector<Color> MenuShadeLines(Color base, int count, int strength, int style) {
    std::vector<Color> lines(static_cast<size_t>(std::max(count, 0)), platform::ColorToRGB(base));
    if (count <= 0) return lines;
    if (style == 1) {
        const int middle = count / 2;
        for (int i = 0; i < count; ++i) {
            const int d = std::abs(i - middle);
            lines[i] = MapChannels(base, [&](int v) { return v + d * (255 - v) / count; });
        }
        return lines;
    }
    const double h = count / 2.0;
    // Works from both ends inwards, lightening the leading half and darkening the trailing half.
    // With an odd count the middle line is not visited and keeps the base colour.
    for (int i = 0; i < count / 2; ++i) {
        const double w = EdgeWeight(i, h);
        Color lead, trail;
        if (style == 8) {
            // At the edge the weight is 1, so strength 20 turns a channel of 100 into 131 on the
            // first line and 80 on the last.
            lead = MapChannels(base,
                               [&](int v) { return v + Round((255 - v) * strength / 100.0 * w); });
            trail = MapChannels(base, [&](int v) { return v - Round(v * strength / 100.0 * w); });
        } else {
            // Other styles use a fixed shift that ignores strength: at the edge 12.75 rounds to
            // 13, giving 113 and 87 for a channel of 100.
            lead = MapChannels(base, [&](int v) { return v + Round(12.75 * w); });
            trail = MapChannels(base, [&](int v) { return v - Round(12.75 * w); });
        }
        lines[i] = lead;
        lines[count - 1 - i] = trail;
    }
    return lines;
}

// Scales the base sizes by m / d, multiplying first so that integer division loses little: at 144
// / 96, 16 becomes 24, and at 120 / 96, 2 stays 2. A zero d means no scaling, and two zeros give
// empty metrics instead of a division by zero.
TZuMenuMetrics MenuMetricsFor(int m, int d) {
    if (d == 0) d = m;
    if (d == 0) return {};
    return {4 * m / d, 16 * m / d, 2 * m / d,   8 * m / d,
            6 * m / d, 12 * m / d, 400 * m / d, 60 * m / d};
}

TZuMenuRowKind MenuRowKind(const std::u16string& caption) {
    if (IsMenuSeparator(caption)) return mrkSeparator;
    if (IsMenuTitle(caption)) return mrkTitle;
    return mrkItem;
}

int MenuIconColumnWidth(const TZuMenuMetrics& metrics, int image) {
    return metrics.MarginLeft + image + metrics.MarginIco;
}

platform::Size MenuRowSize(const TZuMenuMetrics& metrics, TZuMenuRowKind kind, int image,
                           platform::Size caption, platform::Size shortCut, platform::Size bitmap) {
    platform::Size size;
    if (kind == mrkTitle) {
        size.Cy = caption.Cy + 2 * metrics.MarginTopBottom;
        size.Cx = caption.Cx + 2 * metrics.MarginRight;
    } else {
        size.Cy = image + 2 * metrics.MarginTopBottom;
        size.Cx = MenuIconColumnWidth(metrics, image) + metrics.MarginRight;
        if (kind == mrkSeparator) {
            size.Cy = metrics.SpacerHeight;
        } else {
            size.Cx += bitmap.Cx + caption.Cx + shortCut.Cx;
            size.Cy = std::max({size.Cy, bitmap.Cy, caption.Cy, shortCut.Cy});
        }
    }
    return {std::min(size.Cx, metrics.ItemMaxWidth), std::min(size.Cy, metrics.ItemMaxHeight)};
}

// ---- TZuMenuStyler

TZuMenuStyler::TZuMenuStyler(platform::Component* owner) : platform::Component(owner) {
    SetZoom(GetCore().DPIActual(), 96);
}

void TZuMenuStyler::SetZoom(int m, int d) {
    if (d == 0) d = m;
    FZoomM = m;
    FZoomD = d;
    FMetrics = MenuMetricsFor(m, d);
}

namespace {

bool IsTopLevelItem(const platform::MainMenu* menu, const platform::MenuItem& item) {
    if (!menu) return false;
    for (const platform::MenuItem& top : menu->Items)
        if (&top == &item) return true;
    return false;
}

}  // namespace

bool TZuMenuStyler::ISMainMenuItem(const platform::MenuItem& item) const {
    return IsTopLevelItem(ApplicationMainMenu(), item) || IsTopLevelItem(FMainMenu, item);
}

void TZuMenuStyler::Attach(platform::MenuItem& item) {
    item.OnMeasureItem = [this](const platform::MenuItem& i, platform::Canvas& canvas, int& width,
                                int& height) { DoMeasureMenuItem(i, canvas, width, height); };
    item.OnAdvancedDrawItem = [this](const platform::MenuItem& i, platform::Canvas& canvas,
                                     const platform::Rect& rect, platform::OwnerDrawState state) {
        DoDrawMenuItem(i, canvas, rect, state);
    };
    // The name is the text as the row shows it.
    item.OnAccessibleName = [](const platform::MenuItem& i) {
        switch (MenuRowKind(i.Caption)) {
            case mrkTitle:
                return AccessibleText(MenuTitleText(i.Caption), true, true);
            case mrkItem:
                return AccessibleText(MenuItemMarkup(i.Caption, false), true, true);
            default:
                return std::u16string();
        }
    };
}

// ---- TZuPopupMenu

TZuPopupMenu::TZuPopupMenu(platform::Component* owner)
    : platform::PopupMenu(owner), FZuMenuStyler(std::make_unique<TZuMenuStyler>(nullptr)) {}

TZuPopupMenu::~TZuPopupMenu() = default;

void TZuPopupMenu::RefreshMenu() {
    platform::ForEachMenuItem(Items,
                              [this](platform::MenuItem& item) { FZuMenuStyler->Attach(item); });
}

void TZuPopupMenu::Loaded() {
    platform::PopupMenu::Loaded();
    RefreshMenu();
}

void TZuPopupMenu::Popup(platform::WindowHandle owner, platform::Point position) {
    FLastPopupPos = position;
    // Attached again before each showing, so items put straight into Items since loading are
    // styled too.
    RefreshMenu();
    platform::PopupMenu::Popup(owner, position);
}

void TZuPopupMenu::PopupOnLastPosition(platform::WindowHandle owner) {
    Popup(owner, FLastPopupPos);
}

platform::MenuItem& TZuPopupMenu::ItemFastInsert(int index, const std::u16string& caption,
                                                 int imgIdx) {
    platform::MenuItem item;
    item.Caption = caption;
    item.ImageIndex = imgIdx;
    FZuMenuStyler->Attach(item);
    // Out-of-range positions are pulled in: with five items, -3 inserts at the front and 99
    // appends.
    index = std::clamp(index, 0, static_cast<int>(Items.size()));
    // The reference points into Items, so a later insertion can invalidate it.
    return *Items.insert(Items.begin() + index, std::move(item));
}

platform::MenuItem& TZuPopupMenu::ItemFastAdd(const std::u16string& caption, int imgIdx) {
    return ItemFastInsert(static_cast<int>(Items.size()), caption, imgIdx);
}

platform::MenuItem& TZuPopupMenu::ItemFastInsertTitle(int index, const std::u16string& caption) {
    // The leading asterisk makes MenuRowKind report a title, even for the text "-", because a
    // separator must match exactly.
    platform::MenuItem& item = ItemFastInsert(index, u"*" + caption, -1);
    item.Tag = -1;
    return item;
}

platform::MenuItem& TZuPopupMenu::ItemFastAddTitle(const std::u16string& caption) {
    return ItemFastInsertTitle(static_cast<int>(Items.size()), caption);
}

platform::MenuItem& TZuPopupMenu::ItemFastAddSeparator() {
    return ItemFastAdd(u"-", -1);
}

void TZuPopupMenu::ScaleBy(int m, int d) {
    // Multiplies before dividing, so a height of 20 scaled by 144 / 96 gives 30. A zero divisor
    // leaves the height alone.
    if (d != 0) FItemHeight = m * FItemHeight / d;
}

// ---- TZuMainMenu

TZuMainMenu::TZuMainMenu(platform::Component* owner)
    : platform::MainMenu(owner), FZuMenuStyler(std::make_unique<TZuMenuStyler>(nullptr)) {
    FZuMenuStyler->SetMainMenu(this);
}

TZuMainMenu::~TZuMainMenu() = default;

void TZuMainMenu::RefreshMenu() {
    platform::ForEachMenuItem(Items,
                              [this](platform::MenuItem& item) { FZuMenuStyler->Attach(item); });
}

void TZuMainMenu::Loaded() {
    platform::MainMenu::Loaded();
    RefreshMenu();
}

}  // namespace zu

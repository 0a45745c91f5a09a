#pragma once
// The toolkit draws its menus itself. TZuMenuStyler measures and paints owner-drawn menu items:
// an icon column with a soft shading, icons from the shared 16-pixel image list, captions as
// marked-up text, a highlighted selection, check marks, separators and title rows.
// TZuPopupMenu and TZuMainMenu are the platform's menus with a styler attached to every item.
//
// Item conventions: a caption of exactly "-" is a separator; a caption that begins with "*" is a
// title row (the star is not shown); a default item is bold; the image index selects an image of
// the shared 16-pixel list (-1: none).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "toolkit/base/ZuUDef.h"

namespace zu {

// ---- Rules of menus that need no window.

// The menus' colours ($00BBGGRR).
inline constexpr platform::Color clMenuTitleBand = 0x8D4C20;         // #204C8D
inline constexpr platform::Color clMenuSelected = 0xFBD69A;          // #9AD6FB
inline constexpr platform::Color clMenuSelectedDisabled = 0xD7D5D5;  // #D5D5D7
inline constexpr platform::Color clMenuCheck = 0xFAC85C;             // #5CC8FA
inline constexpr platform::Color clMenuSeparator = 0xC0C0C0;
// The images a checked item without an image of its own shows.
inline constexpr int MenuCheckImageIndex = 96;
inline constexpr int MenuRadioImageIndex = 169;

bool IsMenuSeparator(const std::u16string& caption);
bool IsMenuTitle(const std::u16string& caption);
// A title's text: without its star and without any "&".
std::u16string MenuTitleText(const std::u16string& caption);
// Every "&" written as "&amp;", so that the text engine shows it as it stands: neither as an
// accelerator mark ("&&" marks one in its markup) nor as the start of an entity reference.
std::u16string LiteralAmpersands(const std::u16string& text);
// The marked-up caption of an ordinary item: ampersands shown as they are, bold when default.
std::u16string MenuItemMarkup(const std::u16string& caption, bool isDefault);

// The colour moved by `percent` of its distance to white (positive) or to black (negative), per
// channel; system colours are resolved first.
platform::Color MenuShiftColor(platform::Color color, int percent);
// The shading fills of the menus, as one colour for each of `count` pixel lines from the leading
// edge (the top, or the left for vertical lines):
// style 0 rows lighter above the middle and darker below it, by up to 12.75 per channel;
// style 1 the separator, fading from the middle line towards white at both ends;
// style 8 the icon column, moved by `strength` % towards white in the leading half and towards
// black in the trailing half.
std::vector<platform::Color> MenuShadeLines(platform::Color base, int count, int strength,
                                            int style);

// The sizes of a styler after SetZoom(M, D).
struct TZuMenuMetrics {
    int MarginLeft = 4;
    int MarginRight = 16;
    int MarginTopBottom = 2;
    int MarginIco = 8;
    int SpacerHeight = 6;
    int TitleHeight = 12;
    int ItemMaxWidth = 400;
    int ItemMaxHeight = 60;
};
TZuMenuMetrics MenuMetricsFor(int m, int d);

// The kinds of row a popup menu shows.
enum TZuMenuRowKind { mrkItem, mrkSeparator, mrkTitle };
TZuMenuRowKind MenuRowKind(const std::u16string& caption);
// The size of a popup row: `image` is the icon size (the shared list's cell), `caption` and
// `shortCut` the measured texts (a title's caption measured bold; both empty for a separator),
// `bitmap` the size of the item's own picture (empty when it has none).
platform::Size MenuRowSize(const TZuMenuMetrics& metrics, TZuMenuRowKind kind, int image,
                           platform::Size caption, platform::Size shortCut,
                           platform::Size bitmap = {});
// Width of the icon column of a popup row.
int MenuIconColumnWidth(const TZuMenuMetrics& metrics, int image);

class TZuMainMenu;

// The menu bar of the application's main form; none without one (or without windows).
const platform::MainMenu* ApplicationMainMenu();

class TZuMenuStyler : public platform::Component {
public:
    explicit TZuMenuStyler(platform::Component* owner);

    // A d of 0 counts as m.
    void SetZoom(int m, int d);
    const TZuMenuMetrics& Metrics() const { return FMetrics; }
    int ZoomM() const { return FZoomM; }
    int ZoomD() const { return FZoomD; }
    TZuMainMenu* MainMenu() const { return FMainMenu; }
    void SetMainMenu(TZuMainMenu* value) { FMainMenu = value; }

    // The items' measure and draw handlers.
    void DoMeasureMenuItem(const platform::MenuItem& item, platform::Canvas& canvas, int& width,
                           int& height);
    void DoDrawMenuItem(const platform::MenuItem& item, platform::Canvas& canvas,
                        const platform::Rect& rect, platform::OwnerDrawState state);
    // A top-level item of the application main form's menu bar or of the styler's main menu.
    bool ISMainMenuItem(const platform::MenuItem& item) const;
    // Hands both handlers to the item; AttachAll to every item at every depth.
    void Attach(platform::MenuItem& item);
    void AttachAll(std::vector<platform::MenuItem>& items);

private:
    void MeasurePopupItem(const platform::MenuItem& item, int& width, int& height);
    void MeasureBarItem(const platform::MenuItem& item, int& width, int& height);
    void DrawPopupItem(const platform::MenuItem& item, platform::Canvas& canvas,
                       const platform::Rect& rect, platform::OwnerDrawState state);
    void DrawBarItem(const platform::MenuItem& item, platform::Canvas& canvas,
                     const platform::Rect& rect, platform::OwnerDrawState state);
    void DrawTitle(const platform::MenuItem& item, platform::Canvas& canvas,
                   const platform::Rect& rect);
    void DrawItemContent(const platform::MenuItem& item, platform::Canvas& canvas,
                         const platform::Rect& rect, platform::OwnerDrawState state);
    int ImageSize() const;
    // Width of the icon cell: the item's own picture, else an image of the shared list.
    int IconWidth(const platform::MenuItem& item) const;

    TZuMenuMetrics FMetrics;
    int FZoomM = 96;
    int FZoomD = 96;
    TZuMainMenu* FMainMenu = nullptr;
};

class TZuPopupMenu : public platform::PopupMenu {
public:
    explicit TZuPopupMenu(platform::Component* owner);
    ~TZuPopupMenu() override;

    TTranslateType TranslateType() const { return FTranslateType; }
    void SetTranslateType(TTranslateType value) { FTranslateType = value; }
    platform::Point LastPopupPos() const { return FLastPopupPos; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value) { FItemHeight = value; }
    platform::Color Color() const { return FColor; }
    void SetColor(platform::Color value) { FColor = value; }
    bool ShowChecks() const { return FShowCheck; }
    void SetShowChecks(bool value) { FShowCheck = value; }
    TZuMenuStyler& Styler() { return *FZuMenuStyler; }

    // Hands the styler's handlers to every item, at every depth.
    void RefreshMenu();
    // Remembers the point, refreshes the items and opens the menu there.
    void Popup(platform::WindowHandle owner, platform::Point position) override;
    void PopupOnLastPosition(platform::WindowHandle owner);

    platform::MenuItem& ItemFastAdd(const std::u16string& caption, int imgIdx);
    platform::MenuItem& ItemFastInsert(int index, const std::u16string& caption, int imgIdx);
    platform::MenuItem& ItemFastAddTitle(const std::u16string& caption);
    platform::MenuItem& ItemFastInsertTitle(int index, const std::u16string& caption);
    platform::MenuItem& ItemFastAddSeparator();
    void Clear() { Items.clear(); }
    void ScaleBy(int m, int d);
    // The item's height on screen as the system reports it while the menu is open (and the
    // application has a main form); ItemHeight otherwise.
    int GetItemHeight(const platform::MenuItem& item);

protected:
    void Loaded() override;

private:
    TTranslateType FTranslateType = trBasic;
    platform::Point FLastPopupPos;
    int FItemHeight = 20;
    platform::Color FColor = platform::clBtnFace;
    bool FShowCheck = true;
    std::unique_ptr<TZuMenuStyler> FZuMenuStyler;
};

// The main menu in outline: its items with the styler attached (no window in this program has a
// menu bar). Top-level items are drawn as bar items, with an icon only when PaintToolBarIco.
class TZuMainMenu : public platform::MainMenu {
public:
    explicit TZuMainMenu(platform::Component* owner);
    ~TZuMainMenu() override;

    TTranslateType TranslateType() const { return FTranslateType; }
    void SetTranslateType(TTranslateType value) { FTranslateType = value; }
    bool PaintToolBarIco() const { return FPaintToolBarIco; }
    void SetPaintToolBarIco(bool value) { FPaintToolBarIco = value; }
    TZuMenuStyler& Styler() { return *FZuMenuStyler; }
    void RefreshMenu();

protected:
    void Loaded() override;

private:
    TTranslateType FTranslateType = trBasic;
    std::unique_ptr<TZuMenuStyler> FZuMenuStyler;
    bool FPaintToolBarIco = false;
};

}  // namespace zu

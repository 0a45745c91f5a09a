#include "platform/Canvas.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/ScopedWin.h"
#include "platform/WinFont.h"
#include "platform/WinText.h"

#include <shellapi.h>  // after windows.h, which it needs

namespace platform {

namespace {

// On Windows wchar_t is a 16-bit UTF-16 unit, so the pointer can be recast. A view need not end in
// a null, so callers pass the length as well or convert from a std::u16string.
const wchar_t* W(std::u16string_view s) {
    return reinterpret_cast<const wchar_t*>(s.data());
}

RECT ToRECT(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The colour is not compared: it is set on the context, not in the font, so specs that differ only
// in colour share one cached handle.
bool SameFace(const FontSpec& a, const FontSpec& b) {
    return a.Name == b.Name && a.Height == b.Height && a.Style == b.Style;
}

// x.txt need not exist, because SHGFI_USEFILEATTRIBUTES makes the shell go by the name alone. The
// list belongs to the system and must not be destroyed.
HIMAGELIST SystemImageList(bool large) {
    SHFILEINFOW info{};
    const UINT flags =
        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | (large ? SHGFI_LARGEICON : SHGFI_SMALLICON);
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), flags));
}

// A number is the icon index itself; otherwise the icon of the file or folder, or of its file type
// when it does not exist. -1 when the shell knows none.
int SystemIconIndex(std::u16string_view name, bool large) {
    bool number = !name.empty();
    long long value = 0;
    for (char16_t c : name) {
        // The limit is tested before multiplying: after nine digits of 9999999999 the value is
        // 999999999, above 214748364, so the tenth digit turns the text into a file name.
        if (c < u'0' || c > u'9' || value > INT_MAX / 10) {
            number = false;
            break;
        }
        value = value * 10 + (c - u'0');
    }
    if (number) return static_cast<int>(value);
    // The copy supplies the terminating null that the shell calls need and a view does not
    // promise.
    const std::u16string path(name);
    SHFILEINFOW info{};
    UINT flags = SHGFI_SYSICONINDEX | (large ? SHGFI_LARGEICON : SHGFI_SMALLICON);
    DWORD attributes = GetFileAttributesW(platform::W(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        flags |= SHGFI_USEFILEATTRIBUTES;
        attributes = FILE_ATTRIBUTE_NORMAL;
    }
    if (!SHGetFileInfoW(platform::W(path), attributes, &info, sizeof(info), flags)) return -1;
    return info.iIcon;
}

}  // namespace

ScopedFont MakeFont(const FontSpec& spec) {
    LOGFONTW lf{};
    lf.lfHeight = spec.Height;
    lf.lfWeight = (spec.Style & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (spec.Style & fsItalic) ? 1 : 0;
    lf.lfUnderline = (spec.Style & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (spec.Style & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    // LF_FACESIZE counts the terminator, so a longer name is cut to 31 units and the zeroed
    // structure supplies the final null.
    const size_t n = std::min<size_t>(spec.Name.size(), LF_FACESIZE - 1);
    std::copy_n(W(spec.Name), n, lf.lfFaceName);
    return ScopedFont(CreateFontIndirectW(&lf));
}

Color ColorToRGB(Color color) {
    // Must come before the mask below, which would turn clNone (0x1FFFFFFF) into 0xFFFFFF, white.
    if (color == clNone || color == clDefault) return clBlack;
    // The low byte is the GetSysColor index: clBtnFace is 0xFF00000F, so index 15 is looked up.
    if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

// ---- Region

struct Region::Owner {
    ScopedRegion region;
};

Region::Region(std::unique_ptr<Owner> owner) : owner_(std::move(owner)) {}
Region::Region(Region&& other) noexcept = default;
Region& Region::operator=(Region&& other) noexcept = default;
Region::~Region() = default;

Region Region::FromRect(const Rect& r) {
    return Region(std::make_unique<Owner>(
        Owner{ScopedRegion(CreateRectRgn(r.left, r.top, r.right, r.bottom))}));
}

// GDI's rounded regions come out one pixel short at the right and bottom, hence the added 1: a
// rectangle 0, 0, 10, 10 is passed as 0, 0, 11, 11.
Region Region::FromRoundRect(const Rect& r, int ew, int eh) {
    return Region(std::make_unique<Owner>(
        Owner{ScopedRegion(CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, ew, eh))}));
}

HRGN Region::Handle() const {
    return owner_ ? owner_->region.Get() : nullptr;
}

void Region::CombineWith(const Region& other, Combine mode) {
    // Indexed by the value of mode, so this order must match the enumerators of Combine. The
    // result replaces this region; RGN_DIFF keeps what lies outside the other one.
    const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
    CombineRgn(Handle(), Handle(), other.Handle(), modes[static_cast<int>(mode)]);
}

bool Region::Contains(Point p) const {
    return PtInRegion(Handle(), p.X, p.Y);
}

Rect Region::Box() const {
    RECT r{};
    GetRgnBox(Handle(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// ---- Canvas

// Owners come first, so that the selections (declared last, destroyed first) put the context's own
// objects back before the canvas's objects are deleted.
struct Canvas::Objects {
    struct CachedFont {
        FontSpec spec;
        ScopedFont font;
    };
    static constexpr size_t kFontCacheSize = 16;

    std::vector<CachedFont> fonts;
    ScopedPen pen;
    ScopedBrush brush;
    std::vector<ScopedRegion> clips;  // the clipping before each PushClip (none: no clipping)
    // The font now in the context, or nullptr before the first selection. FontFor must not delete
    // it while it is selected.
    HFONT selectedFont = nullptr;
    std::optional<ScopedSelect> fontSelect;
    std::optional<ScopedSelect> penSelect;
    std::optional<ScopedSelect> brushSelect;

    // Text is drawn in a few fonts over and over: each is made once per canvas.
    HFONT FontFor(const FontSpec& spec) {
        for (const CachedFont& f : fonts)
            if (SameFace(f.spec, spec)) return f.font.Get();
        if (fonts.size() >= kFontCacheSize)
            std::erase_if(fonts,
                          [this](const CachedFont& f) { return f.font.Get() != selectedFont; });
        fonts.push_back({spec, MakeFont(spec)});
        return fonts.back().font.Get();
    }
    // Selects the object, remembering what the context held before the first one.
    static void Select(HDC dc, std::optional<ScopedSelect>& first, HGDIOBJ object) {
        if (first)
            SelectObject(dc, object);
        else
            first.emplace(dc, object);
    }
};

Canvas::Canvas() = default;

Canvas::Canvas(DCHandle dc) {
    Attach(dc);
}

Canvas::~Canvas() {
    Detach();
}

void Canvas::Attach(DCHandle dc) {
    dc_ = dc;
    objects_ = std::make_unique<Objects>();
    SetBkMode(dc_, TRANSPARENT);
}

void Canvas::Detach() {
    // A repeated call does nothing. ~MemoryCanvas depends on this, since it detaches before
    // ~Canvas does so again.
    if (!dc_) return;
    while (!objects_->clips.empty()) PopClip();
    // Destroying the selections still uses the context, so this comes before dc_ is forgotten but
    // after PopClip, which needs the saved regions.
    objects_.reset();
    dc_ = nullptr;
}

void Canvas::SetFont(const FontSpec& font) {
    font_ = font;
}

void Canvas::SetFontColor(Color color) {
    font_.FontColor = color;
}

// Runs before text is drawn or measured. If the font cannot be created, the one already selected
// stays. The colour is set each time because it is not part of the cached font and BaselineText
// overrides it.
void Canvas::SelectFont() {
    HFONT font = objects_->FontFor(font_);
    if (font && font != objects_->selectedFont) {
        Objects::Select(dc_, objects_->fontSelect, font);
        objects_->selectedFont = font;
    }
    SetTextColor(dc_, ColorToRGB(font_.FontColor));
}

void Canvas::SetBrush(Color color, BrushStyle style) {
    brushColor_ = color;
    brushStyle_ = style;
    ScopedBrush next(style == BrushStyle::Clear ? nullptr : CreateSolidBrush(ColorToRGB(color)));
    Objects::Select(dc_, objects_->brushSelect,
                    next ? static_cast<HGDIOBJ>(next.Get()) : GetStockObject(NULL_BRUSH));
    objects_->brush = std::move(next);  // the old brush is no longer selected, so it may go
}

void Canvas::SetPen(Color color, int width, PenStyle style) {
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL};
    ScopedPen next(CreatePen(styles[static_cast<int>(style)], width, ColorToRGB(color)));
    Objects::Select(dc_, objects_->penSelect, next.Get());
    objects_->pen = std::move(next);
}

void Canvas::SelectPen() {
    if (!objects_->pen) SetPen(penColor_, penWidth_, penStyle_);
}

void Canvas::SelectBrush() {
    // With Clear an empty brush is the normal state, so only a solid one still has to be made.
    if (!objects_->brush && brushStyle_ == BrushStyle::Solid) SetBrush(brushColor_, brushStyle_);
}

void Canvas::WriteText(int x, int y, const std::u16string& text) {
    SelectFont();
    ::TextOutW(dc_, x, y, W(text), static_cast<int>(text.size()));
}

void Canvas::TextRect(const Rect& rect, int x, int y, const std::u16string& text) {
    SelectFont();
    const RECT r = ToRECT(rect);
    UINT options = ETO_CLIPPED;
    // ETO_OPAQUE fills the whole rectangle, not just the area behind the characters; with a clear
    // brush the old background shows through.
    if (brushStyle_ == BrushStyle::Solid) {
        options |= ETO_OPAQUE;
        SetBkColor(dc_, ColorToRGB(brushColor_));
    }
    ExtTextOutW(dc_, x, y, options, &r, W(text), static_cast<UINT>(text.size()), nullptr);
}

void Canvas::BaselineText(int x, int baselineY, std::u16string_view text, Color color,
                          const Rect& clip) {
    if (text.empty() || text.size() > size_t{INT_MAX}) return;
    SelectFont();
    // Overrides the font colour for this call only, as the next SelectFont sets it again.
    SetTextColor(dc_, ColorToRGB(color));
    // Makes y the baseline instead of the top of the text. The previous alignment is put back
    // below because the other text methods share the context.
    const UINT align = SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    const RECT r = ToRECT(clip);
    ExtTextOutW(dc_, x, baselineY, ETO_CLIPPED, &r, W(text), static_cast<UINT>(text.size()),
                nullptr);
    SetTextAlign(dc_, align);
}

Size Canvas::TextExtent(const std::u16string& text) {
    SelectFont();
    SIZE s{};
    GetTextExtentPoint32W(dc_, W(text), static_cast<int>(text.size()), &s);
    return {s.cx, s.cy};
}

// Fills widths with running totals, not single widths: characters 5, 7 and 6 wide give 5, 12, 18.
// The result has one entry per UTF-16 unit, so empty text gives an empty vector.
void Canvas::TextAdvances(std::u16string_view text, std::vector<int>& widths) {
    widths.assign(text.size(), 0);
    if (text.empty()) return;
    SelectFont();
    SIZE size{};
    // The maximum extent of 0 is ignored because the pointer for the fitting count is null.
    if (text.size() <= size_t{INT_MAX} &&
        GetTextExtentExPointW(dc_, W(text), static_cast<int>(text.size()), 0, nullptr,
                              widths.data(), &size))
        return;
    // One extent per character instead; measuring never fails the caller.
    int total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        GetTextExtentPoint32W(dc_, W(text.substr(i, 1)), 1, &size);
        total += size.cx;
        widths[i] = total;
    }
}

TextMetrics Canvas::Metrics() {
    SelectFont();
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc_, &tm);
    return {tm.tmHeight,          tm.tmAscent,          tm.tmDescent,
            tm.tmInternalLeading, tm.tmExternalLeading, tm.tmAveCharWidth,
            tm.tmMaxCharWidth,    tm.tmWeight,          tm.tmOverhang};
}

void Canvas::MoveTo(int x, int y) {
    MoveToEx(dc_, x, y, nullptr);
}

void Canvas::LineTo(int x, int y) {
    SelectPen();
    ::LineTo(dc_, x, y);
}

void Canvas::Line(Point from, Point to, Color color) {
    const ScopedPen pen(CreatePen(PS_SOLID, 1, ColorToRGB(color)));
    const ScopedSelect select(dc_, pen.Get());
    const int rop = SetROP2(dc_, R2_COPYPEN);
    MoveToEx(dc_, from.X, from.Y, nullptr);
    ::LineTo(dc_, to.X, to.Y);
    SetROP2(dc_, rop);
}

void Canvas::Rectangle(const Rect& r) {
    SelectPen();
    SelectBrush();
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void Canvas::FillRect(const Rect& r) {
    if (brushStyle_ == BrushStyle::Clear) return;
    const RECT rc = ToRECT(r);
    const ScopedBrush brush(CreateSolidBrush(ColorToRGB(brushColor_)));
    ::FillRect(dc_, &rc, brush.Get());
}

void Canvas::FrameRect(const Rect& r) {
    const RECT rc = ToRECT(r);
    const ScopedBrush brush(CreateSolidBrush(ColorToRGB(brushColor_)));
    ::FrameRect(dc_, &rc, brush.Get());
}

uint32_t Canvas::Pixel(int x, int y) const {
    // GDI returns CLR_INVALID (0xFFFFFFFF) for a point outside the clipping area.
    return GetPixel(dc_, x, y);
}

void Canvas::SetPixel(int x, int y, Color color) {
    ::SetPixel(dc_, x, y, ColorToRGB(color));
}

void Canvas::SetClipRegion(const Region& region) {
    // GDI selects a copy, so the caller may destroy the region afterwards. Its coordinates are
    // device units, unlike those of IntersectClipRect.
    SelectClipRgn(dc_, region.Handle());
}

void Canvas::IntersectClipRect(const Rect& r) {
    ::IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
}

void Canvas::RemoveClip() {
    SelectClipRgn(dc_, nullptr);
}

Rect Canvas::ClipBox() const {
    RECT r{};
    GetClipBox(dc_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Canvas::PushClip(const Rect& rect, bool combine) {
    ScopedRegion saved(CreateRectRgn(0, 0, 0, 0));
    if (GetClipRgn(dc_, saved.Get()) != 1) saved.Reset();
    // Regions are in device units: the rectangle moves by the window origin.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(dc_, corners, 2);
    const ScopedRegion region(
        CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
    ExtSelectClipRgn(dc_, region.Get(), combine ? RGN_AND : RGN_COPY);
    objects_->clips.push_back(std::move(saved));
}

void Canvas::PopClip() {
    if (objects_->clips.empty()) return;
    SelectClipRgn(dc_, objects_->clips.back().Get());  // no region removes the clipping
    objects_->clips.pop_back();
}

Size Canvas::SystemIconSize(bool large) {
    int cx = 0, cy = 0;
    if (HIMAGELIST list = SystemImageList(large); list && ImageList_GetIconSize(list, &cx, &cy))
        return {cx, cy};
    return large ? Size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}
                 : Size{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
}

void Canvas::DrawSystemIcon(std::u16string_view name, bool large, int x, int y, bool enabled) {
    HIMAGELIST list = SystemImageList(large);
    const int index = SystemIconIndex(name, large);
    if (!list || index < 0 || index >= ImageList_GetImageCount(list)) return;
    if (enabled) {
        ImageList_Draw(list, index, dc_, x, y, ILD_TRANSPARENT);
        return;
    }
    const ScopedIcon icon(ImageList_GetIcon(list, index, ILD_NORMAL));
    if (!icon) return;
    const auto mask = [&](int color, int left, int top) {
        DrawStateW(dc_, GetSysColorBrush(color), nullptr, reinterpret_cast<LPARAM>(icon.Get()), 0,
                   left, top, 0, 0, DST_ICON | DSS_MONO);
    };
    mask(COLOR_BTNHIGHLIGHT, x + 1, y + 1);
    mask(COLOR_BTNSHADOW, x, y);
}

Canvas::StateGuard::StateGuard(Canvas& canvas) : canvas_(canvas), saved_(SaveDC(canvas.dc_)) {}

Canvas::StateGuard::~StateGuard() {
    // SaveDC returns 0 on failure, and then there is nothing to restore. Passing the saved level
    // also discards states saved after it, so guards must end in reverse order.
    if (saved_) RestoreDC(canvas_.dc_, saved_);
}

// ---- MemoryCanvas

struct MemoryCanvas::Surface {
    // Members are destroyed from the last up: the selection takes the bitmap out of the context,
    // then the bitmap goes, then the context.
    ScopedMemoryDC dc;
    ScopedBitmap bitmap;
    std::optional<ScopedSelect> select;
};

MemoryCanvas::MemoryCanvas(int width, int height) : surface_(std::make_unique<Surface>()) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const ScopedGetDC screen(nullptr);
    surface_->dc.Reset(CreateCompatibleDC(screen.Get()));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    surface_->bitmap.Reset(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bits) std::fill_n(static_cast<uint32_t*>(bits), width * height, 0x00FFFFFFu);
    surface_->select.emplace(surface_->dc.Get(), surface_->bitmap.Get());
    Attach(surface_->dc.Get());
}

MemoryCanvas::~MemoryCanvas() {
    Detach();  // the canvas's objects leave the context before the surface goes
}

}  // namespace platform

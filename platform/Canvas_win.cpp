#include "platform/Canvas.h"

#include <algorithm>

#include "platform/WinText.h"

namespace platform {

Color ColorToRGB(Color color) {
    if (color == clNone || color == clDefault) return clBlack;
    if ((color & 0xFF000000) == clSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

// ---- Font

Font::Font(const FontSpec& spec) : spec_(spec) {
    LOGFONTW lf{};
    lf.lfHeight = spec.Height;
    lf.lfWeight = (spec.Style & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (spec.Style & fsItalic) ? 1 : 0;
    lf.lfUnderline = (spec.Style & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (spec.Style & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    const size_t n = std::min<size_t>(spec.Name.size(), LF_FACESIZE - 1);
    std::copy_n(W(spec.Name), n, lf.lfFaceName);
    handle_ = CreateFontIndirectW(&lf);
}

Font::~Font() {
    if (handle_) DeleteObject(handle_);
}

// ---- Region

Region Region::FromRect(const Rect& r) {
    return Region(CreateRectRgn(r.left, r.top, r.right, r.bottom));
}

Region Region::FromRoundRect(const Rect& r, int ew, int eh) {
    return Region(CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, ew, eh));
}

Region::Region(Region&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        if (handle_) DeleteObject(handle_);
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Region::~Region() {
    if (handle_) DeleteObject(handle_);
}

void Region::CombineWith(const Region& other, Combine mode) {
    const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
    CombineRgn(handle_, handle_, other.handle_, modes[static_cast<int>(mode)]);
}

bool Region::Contains(Point p) const {
    return PtInRegion(handle_, p.X, p.Y);
}

Rect Region::Box() const {
    RECT r{};
    GetRgnBox(handle_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// ---- Canvas

Canvas::Canvas(DCHandle dc) {
    Attach(dc);
}

Canvas::~Canvas() {
    Detach();
}

void Canvas::Attach(DCHandle dc) {
    dc_ = dc;
    SetBkMode(dc_, TRANSPARENT);
}

void Canvas::Detach() {
    if (!dc_) return;
    if (oldFont_) SelectObject(dc_, oldFont_);
    if (oldPen_) SelectObject(dc_, oldPen_);
    if (oldBrush_) SelectObject(dc_, oldBrush_);
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
    fontObject_.reset();
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    pen_ = nullptr;
    brush_ = nullptr;
    dc_ = nullptr;
}

void Canvas::SetFont(const FontSpec& font) {
    font_ = font;
    fontObject_.reset();
}

void Canvas::SetFontColor(Color color) {
    font_.FontColor = color;
}

void Canvas::SelectFont() {
    if (!fontObject_ ||
        !(fontObject_->Spec().Name == font_.Name && fontObject_->Spec().Height == font_.Height &&
          fontObject_->Spec().Style == font_.Style)) {
        auto next = std::make_unique<Font>(font_);
        HGDIOBJ previous = SelectObject(dc_, next->Handle());
        if (!oldFont_) oldFont_ = previous;
        fontObject_ = std::move(next);  // the old font is no longer selected, so it may go
    }
    SetTextColor(dc_, ColorToRGB(font_.FontColor));
}

void Canvas::SetBrush(Color color, BrushStyle style) {
    brushColor_ = color;
    brushStyle_ = style;
    HBRUSH next = style == BrushStyle::Clear ? nullptr : CreateSolidBrush(ColorToRGB(color));
    HGDIOBJ previous =
        SelectObject(dc_, next ? static_cast<HGDIOBJ>(next) : GetStockObject(NULL_BRUSH));
    if (!oldBrush_) oldBrush_ = previous;
    if (brush_) DeleteObject(brush_);
    brush_ = next;
}

void Canvas::SetPen(Color color, int width, PenStyle style) {
    penColor_ = color;
    penWidth_ = width;
    penStyle_ = style;
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL};
    HPEN next = CreatePen(styles[static_cast<int>(style)], width, ColorToRGB(color));
    HGDIOBJ previous = SelectObject(dc_, next);
    if (!oldPen_) oldPen_ = previous;
    if (pen_) DeleteObject(pen_);
    pen_ = next;
}

void Canvas::SelectPen() {
    if (!pen_) SetPen(penColor_, penWidth_, penStyle_);
}

void Canvas::SelectBrush() {
    if (!brush_ && brushStyle_ == BrushStyle::Solid) SetBrush(brushColor_, brushStyle_);
}

void Canvas::WriteText(int x, int y, const std::u16string& text) {
    SelectFont();
    ::TextOutW(dc_, x, y, W(text), static_cast<int>(text.size()));
}

void Canvas::TextRect(const Rect& rect, int x, int y, const std::u16string& text) {
    SelectFont();
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    UINT options = ETO_CLIPPED;
    if (brushStyle_ == BrushStyle::Solid) {
        options |= ETO_OPAQUE;
        SetBkColor(dc_, ColorToRGB(brushColor_));
    }
    ExtTextOutW(dc_, x, y, options, &r, W(text), static_cast<UINT>(text.size()), nullptr);
}

Size Canvas::TextExtent(const std::u16string& text) {
    SelectFont();
    SIZE s{};
    GetTextExtentPoint32W(dc_, W(text), static_cast<int>(text.size()), &s);
    return {s.cx, s.cy};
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

void Canvas::Rectangle(const Rect& r) {
    SelectPen();
    SelectBrush();
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void Canvas::FillRect(const Rect& r) {
    if (brushStyle_ == BrushStyle::Clear) return;
    RECT rc{r.left, r.top, r.right, r.bottom};
    HBRUSH brush = CreateSolidBrush(ColorToRGB(brushColor_));
    ::FillRect(dc_, &rc, brush);
    DeleteObject(brush);
}

void Canvas::FrameRect(const Rect& r) {
    RECT rc{r.left, r.top, r.right, r.bottom};
    HBRUSH brush = CreateSolidBrush(ColorToRGB(brushColor_));
    ::FrameRect(dc_, &rc, brush);
    DeleteObject(brush);
}

uint32_t Canvas::Pixel(int x, int y) const {
    return GetPixel(dc_, x, y);
}

void Canvas::SetPixel(int x, int y, Color color) {
    ::SetPixel(dc_, x, y, ColorToRGB(color));
}

void Canvas::SetClipRegion(const Region& region) {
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

Canvas::StateGuard::StateGuard(Canvas& canvas) : canvas_(canvas), saved_(SaveDC(canvas.dc_)) {}

Canvas::StateGuard::~StateGuard() {
    if (saved_) RestoreDC(canvas_.dc_, saved_);
}

// ---- MemoryCanvas

MemoryCanvas::MemoryCanvas(int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = std::max(width, 1);
    bi.bmiHeader.biHeight = -std::max(height, 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (bits)
        std::fill_n(static_cast<uint32_t*>(bits), std::max(width, 1) * std::max(height, 1),
                    0x00FFFFFFu);
    oldBitmap_ = SelectObject(dc, bitmap_);
    Attach(dc);
}

MemoryCanvas::~MemoryCanvas() {
    HDC dc = Handle();
    Detach();
    if (dc) {
        SelectObject(dc, oldBitmap_);
        DeleteDC(dc);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

}  // namespace platform

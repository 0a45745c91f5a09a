/*
 * Draws and measures text, lines and icons through GDI on a device context that the canvas does
 * not own. The constructor saves the DC's font, alignment and background mode and the destructor
 * puts them back. In between, SetFont selects the font that later measuring and text output use,
 * and PushClip and PopClip keep a stack of earlier clip regions. TGdiEnvironment supplies a
 * measuring canvas on a memory DC, the default font and the DPI scale.
 */
#include "toolkit/htmltext/GdiCanvas_win.h"

#include <shellapi.h>

#include <climits>

namespace htmltext {

namespace {

const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
// The result need not end in a null, so pass it only together with an explicit length.
const wchar_t* W(std::u16string_view s) {
    return reinterpret_cast<const wchar_t*>(s.data());
}

HIMAGELIST SystemImageList(bool large) {
    SHFILEINFOW info{};
    UINT flags =
        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | (large ? SHGFI_LARGEICON : SHGFI_SMALLICON);
    // With SHGFI_USEFILEATTRIBUTES the file need not exist. The list belongs to the shell and must
    // not be destroyed.
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"x.txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), flags));
}

// An icon index of the system image list: a number is the index itself, otherwise the icon of the
// file or folder, or of its file type when it does not exist.
int SystemIconIndex(std::u16string_view name, bool large) {
    bool number = !name.empty();
    long long v = 0;
    for (char16_t c : name) {
        // The limit is tested before the multiplication, which keeps v far inside long long. "12"
        // gives 1, then 12; a name such as "12a", or one with too many digits, is looked up as a
        // path instead.
        if (c < u'0' || c > u'9' || v > INT_MAX / 10) {
            number = false;
            break;
        }
        v = v * 10 + (c - u'0');
    }
    if (number) return int(v);
    std::u16string path(name);
    SHFILEINFOW info{};
    UINT flags = SHGFI_SYSICONINDEX | (large ? SHGFI_LARGEICON : SHGFI_SMALLICON);
    DWORD attributes = GetFileAttributesW(W(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        flags |= SHGFI_USEFILEATTRIBUTES;
        attributes = FILE_ATTRIBUTE_NORMAL;
    }
    if (!SHGetFileInfoW(W(path), attributes, &info, sizeof(info), flags)) return -1;
    return info.iIcon;
}

}  // namespace

COLORREF ToColorRef(platform::Color color) {
    // For a system colour the low byte is the GetSysColor index. It is read on each call, so a
    // changed colour scheme is picked up.
    if (platform::IsSystemColor(color)) return GetSysColor(int(color & 0xFF));
    return COLORREF(color & 0xFFFFFF);
}

TGdiCanvas::TGdiCanvas(HDC dc) : dc_(dc) {
    originalFont_ = GetCurrentObject(dc_, OBJ_FONT);
    savedAlign_ = int(GetTextAlign(dc_));
    savedBkMode_ = GetBkMode(dc_);
    SetBkMode(dc_, TRANSPARENT);
}

TGdiCanvas::~TGdiCanvas() {
    while (!clips_.empty()) PopClip();
    // The cached fonts are deleted after this body, when fonts_ is destroyed, so none of them may
    // still be selected in the DC.
    SelectObject(dc_, originalFont_);
    SetTextAlign(dc_, UINT(savedAlign_));
    SetBkMode(dc_, savedBkMode_);
}

void TGdiCanvas::SetFont(const platform::FontSpec& spec) {
    // Fonts stay cached until the canvas is destroyed, so going back to an earlier spec creates no
    // new GDI object.
    for (auto& f : fonts_)
        if (f.spec == spec) {
            SelectObject(dc_, f.font.Get());
            return;
        }
    // LF_FACESIZE counts the final null, so one character less is left for the name. The cache
    // still compares the full spec.
    std::u16string face = spec.Name.substr(0, LF_FACESIZE - 1);
    HFONT font = CreateFontW(
        spec.Height, 0, 0, 0, (spec.Style & platform::fsBold) ? FW_BOLD : FW_NORMAL,
        (spec.Style & platform::fsItalic) != 0, (spec.Style & platform::fsUnderline) != 0,
        (spec.Style & platform::fsStrikeOut) != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, W(face));
    // On failure the DC keeps the font it had and nothing is cached, so the next call with this
    // spec tries again.
    if (!font) return;
    SelectObject(dc_, font);
    fonts_.push_back({spec, TGdiHandle<HFONT>(font)});
}

platform::TextMetrics TGdiCanvas::TextMetrics() {
    TEXTMETRICW m{};
    GetTextMetricsW(dc_, &m);
    platform::TextMetrics tm;
    tm.Height = m.tmHeight;
    tm.Ascent = m.tmAscent;
    tm.Descent = m.tmDescent;
    tm.InternalLeading = m.tmInternalLeading;
    tm.ExternalLeading = m.tmExternalLeading;
    tm.AveCharWidth = m.tmAveCharWidth;
    tm.MaxCharWidth = m.tmMaxCharWidth;
    tm.Weight = m.tmWeight;
    tm.Overhang = m.tmOverhang;
    return tm;
}

void TGdiCanvas::MeasureText(std::u16string_view text, std::vector<int>& widths) {
    widths.assign(text.size(), 0);
    if (text.empty()) return;
    SIZE size{};
    // Without a fit pointer GDI ignores the maximum extent of 0 and fills every entry with the
    // width from the start of the text.
    if (text.size() > size_t(INT_MAX) ||
        !GetTextExtentExPointW(dc_, W(text), int(text.size()), 0, nullptr, widths.data(), &size)) {
        // Fall back to one extent per prefix end; never fails the layout.
        int total = 0;
        // Units are measured alone and added up: single widths 7, 7 and 8 give 7, 14 and 22, the
        // same running form as the normal path.
        for (size_t i = 0; i < text.size(); ++i) {
            GetTextExtentPoint32W(dc_, W(text.substr(i, 1)), 1, &size);
            total += size.cx;
            widths[i] = total;
        }
    }
}

void TGdiCanvas::TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                         const platform::Rect& clip) {
    if (text.empty() || text.size() > size_t(INT_MAX)) return;
    // TA_NOUPDATECP makes GDI use x and baselineY rather than the current position; TA_BASELINE
    // lets runs in fonts of different ascent share one line.
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetTextColor(dc_, ToColorRef(color));
    RECT r{clip.left, clip.top, clip.right, clip.bottom};
    ExtTextOutW(dc_, x, baselineY, ETO_CLIPPED, &r, W(text), UINT(text.size()), nullptr);
}

void TGdiCanvas::Line(platform::Point from, platform::Point to, platform::Color color) {
    TGdiHandle<HPEN> pen(CreatePen(PS_SOLID, 1, ToColorRef(color)));
    HGDIOBJ old = SelectObject(dc_, pen.Get());
    int oldRop = SetROP2(dc_, R2_COPYPEN);
    MoveToEx(dc_, from.X, from.Y, nullptr);
    // LineTo leaves out the end point: a horizontal line from x 0 to 5 paints pixels 0 to 4.
    LineTo(dc_, to.X, to.Y);
    SetROP2(dc_, oldRop);
    // The old pen must be back before the destructor of pen runs, because a pen should not be
    // deleted while it is selected.
    SelectObject(dc_, old);
}

platform::Size TGdiCanvas::SystemIconSize(bool large) {
    int cx = 0, cy = 0;
    if (HIMAGELIST list = SystemImageList(large); list && ImageList_GetIconSize(list, &cx, &cy))
        return {cx, cy};
    // Without a usable image list the size comes from the system's icon metrics.
    return large ? platform::Size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}
                 : platform::Size{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
}

void TGdiCanvas::DrawSystemIcon(std::u16string_view name, bool large, int x, int y, bool enabled) {
    HIMAGELIST list = SystemImageList(large);
    int index = SystemIconIndex(name, large);
    // SystemIconIndex returns -1 when the shell finds nothing, and a numeric name can be past the
    // end of the list; both draw nothing.
    if (!list || index < 0 || index >= ImageList_GetImageCount(list)) return;
    if (enabled) {
        ImageList_Draw(list, index, dc_, x, y, ILD_TRANSPARENT);
        return;
    }
    // ImageList_GetIcon creates a new icon that the caller owns, hence the DestroyIcon at the end.
    HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
    if (!icon) return;
    // The disabled look: the icon's shape in the highlight colour, under it in the shadow colour.
    DrawStateW(dc_, GetSysColorBrush(COLOR_BTNHIGHLIGHT), nullptr, reinterpret_cast<LPARAM>(icon),
               0, x + 1, y + 1, 0, 0, DST_ICON | DSS_MONO);
    DrawStateW(dc_, GetSysColorBrush(COLOR_BTNSHADOW), nullptr, reinterpret_cast<LPARAM>(icon), 0,
               x, y, 0, 0, DST_ICON | DSS_MONO);
    DestroyIcon(icon);
}

void TGdiCanvas::PushClip(const platform::Rect& rect, bool combine) {
    TGdiHandle<HRGN> saved(CreateRectRgn(0, 0, 0, 0));
    // Only a result of 1 means that a clip region was copied into saved. Otherwise a null handle
    // is kept to stand for "no clipping".
    if (GetClipRgn(dc_, saved.Get()) != 1) saved.Reset();
    // Regions are in device units: move the rectangle by the window origin.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(dc_, corners, 2);
    TGdiHandle<HRGN> region(CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
    if (combine)
        ExtSelectClipRgn(dc_, region.Get(), RGN_AND);
    else
        SelectClipRgn(dc_, region.Get());
    // An entry is pushed even when it is null, so that each PushClip has its own for the matching
    // PopClip. GDI selects a copy of a region, so the local one can be deleted on return.
    clips_.push_back(std::move(saved));
}

void TGdiCanvas::PopClip() {
    // A pop without a push leaves the clipping as it is.
    if (clips_.empty()) return;
    SelectClipRgn(dc_, clips_.back().Get());  // a null region removes the clipping
    clips_.pop_back();
}

int TGdiImageList::Width() const {
    int cx = 0, cy = 0;
    // The zeros set above are what the caller gets if the call fails.
    ImageList_GetIconSize(list_, &cx, &cy);
    return cx;
}

int TGdiImageList::Height() const {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list_, &cx, &cy);
    return cy;
}

void TGdiImageList::Draw(THTCanvas& canvas, int x, int y, int index, bool enabled) const {
    auto* gdi = dynamic_cast<TGdiCanvas*>(&canvas);
    // Drawing needs the DC of a TGdiCanvas; another canvas type or an index outside the list draws
    // nothing.
    if (!gdi || index < 0 || index >= ImageList_GetImageCount(list_)) return;
    ImageList_Draw(list_, index, gdi->Handle(), x, y,
                   enabled ? ILD_TRANSPARENT : (ILD_TRANSPARENT | ILD_BLEND50));
}

TGdiEnvironment::TGdiEnvironment() {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = TGdiHandle<HBITMAP>(CreateCompatibleBitmap(dc_, 1, 1));
    // The DC's first bitmap is kept so that the destructor can select it again and free bitmap_
    // for deletion.
    oldBitmap_ = SelectObject(dc_, bitmap_.Get());
    measurer_ = std::make_unique<TGdiCanvas>(dc_);
    HDC screen = GetDC(nullptr);
    dpi_ = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi_ <= 0) dpi_ = 96;
    LOGFONTW lf{};
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0)) {
        fontName_ = reinterpret_cast<const char16_t*>(lf.lfFaceName);
        fontHeight_ = lf.lfHeight;
    } else {
        fontName_ = u"MS Sans Serif";
        // A negative height asks for the character height without internal leading: -11 at 96 DPI,
        // -14 at 120 (13.75 rounded).
        fontHeight_ = -MulDiv(11, dpi_, 96);
    }
}

TGdiEnvironment::~TGdiEnvironment() {
    // The measurer's destructor still writes to dc_, so it goes first. Then the bitmap is
    // deselected and deleted, and the DC goes last.
    measurer_.reset();
    SelectObject(dc_, oldBitmap_);
    bitmap_.Reset();
    DeleteDC(dc_);
}

THTEnvironment& DefaultHtEnvironment() {
    // Built on the first call and shared by all later ones.
    static TGdiEnvironment environment;
    return environment;
}

void OpenLinkWithShell(const std::u16string& url) {
    // The url is passed on unchanged and the result is ignored, so a failed launch is not
    // reported.
    ShellExecuteW(GetDesktopWindow(), L"open", W(url), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace htmltext

#pragma once
// The text engine on GDI: a canvas over a device context, the environment of the product (core
// font from the icon-title font, a memory DC for measuring) and an image list over HIMAGELIST.

#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

#include <array>
#include <memory>
#include <vector>

#include "toolkit/htmltext/HtmlCanvas.h"

namespace htmltext {

// Owns one GDI object (font, pen, brush, region, bitmap).
template <class H>
class TGdiHandle {
public:
    TGdiHandle() = default;
    explicit TGdiHandle(H h) : h_(h) {}
    TGdiHandle(TGdiHandle&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    TGdiHandle& operator=(TGdiHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    TGdiHandle(const TGdiHandle&) = delete;
    TGdiHandle& operator=(const TGdiHandle&) = delete;
    ~TGdiHandle() { Reset(); }
    H Get() const { return h_; }
    H Release() {
        H h = h_;
        h_ = nullptr;
        return h;
    }
    void Reset() {
        if (h_) DeleteObject(h_);
        h_ = nullptr;
    }

private:
    H h_ = nullptr;
};

COLORREF ToColorRef(platform::Color color);

class TGdiCanvas : public THTCanvas {
public:
    explicit TGdiCanvas(HDC dc);  // the DC stays the caller's
    ~TGdiCanvas() override;
    TGdiCanvas(const TGdiCanvas&) = delete;
    TGdiCanvas& operator=(const TGdiCanvas&) = delete;

    HDC Handle() const { return dc_; }
    void SetFont(const platform::FontSpec& font) override;
    platform::TextMetrics TextMetrics() override;
    void MeasureText(std::u16string_view text, std::vector<int>& widths) override;
    void TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                 const platform::Rect& clip) override;
    void Line(platform::Point from, platform::Point to, platform::Color color) override;
    platform::Size SystemIconSize(bool large) override;
    void DrawSystemIcon(std::u16string_view name, bool large, int x, int y, bool enabled) override;
    void PushClip(const platform::Rect& rect, bool combine) override;
    void PopClip() override;

private:
    struct TCachedFont {
        platform::FontSpec spec;
        TGdiHandle<HFONT> font;
    };
    HDC dc_;
    HGDIOBJ originalFont_ = nullptr;
    std::vector<TCachedFont> fonts_;
    std::vector<TGdiHandle<HRGN>> clips_;  // the clipping before each PushClip (null: none)
    int savedAlign_;
    int savedBkMode_;
};

// A comctl32 image list (not owned).
class TGdiImageList : public THTImageList {
public:
    explicit TGdiImageList(HIMAGELIST list) : list_(list) {}
    int Width() const override;
    int Height() const override;
    void Draw(THTCanvas& canvas, int x, int y, int index, bool enabled) const override;
    HIMAGELIST Handle() const { return list_; }

private:
    HIMAGELIST list_;
};

class TGdiEnvironment : public THTEnvironment {
public:
    TGdiEnvironment();
    ~TGdiEnvironment() override;
    THTCanvas& Measurer() override { return *measurer_; }
    std::u16string CoreFontName() override { return fontName_; }
    int CoreFontHeight() override { return fontHeight_; }
    int DpiPix(int designPixels) override { return MulDiv(designPixels, dpi_, 96); }
    const THTImageList* SharedImageList(zu::TCoreImageListType type) override {
        return shared_[type];
    }
    // The toolkit hands over its shared lists (nullptr while one is empty).
    void SetSharedImageList(zu::TCoreImageListType type, const THTImageList* list) {
        shared_[type] = list;
    }

private:
    HDC dc_ = nullptr;
    TGdiHandle<HBITMAP> bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    std::unique_ptr<TGdiCanvas> measurer_;
    std::u16string fontName_;
    int fontHeight_ = -11;
    int dpi_ = 96;
    std::array<const THTImageList*, 3> shared_{};
};

}  // namespace htmltext

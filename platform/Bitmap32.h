#pragma once
// A 32-bit bitmap with per-pixel alpha: off-screen painting buffers, sprite sheets, image-list
// cells.
//
// Pixel format: one uint32_t per pixel, 0xAARRGGBB, STRAIGHT (non-premultiplied) alpha.
// In memory (little-endian) a pixel is B, G, R, A, the byte order of a 32-bit Windows DIB.
// Rows are stored top-down, Width() pixels each, no padding: PixelPtr(y)[x] is the pixel (x, y).
//
// Blending is Porter-Duff "source over destination" on straight alpha; over an opaque
// destination this is the classic src * a + dst * (1 - a).
//
// The portable part needs no window system. The Windows-only part (Bitmap32_win.cpp) moves
// pixels to and from GDI; its handle types are forward-declared so that no windows.h leaks here.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"  // Rect

#ifdef _WIN32
struct HDC__;
struct HBITMAP__;
struct HICON__;
#endif

namespace platform {

using Color32 = uint32_t;  // 0xAARRGGBB, straight alpha

constexpr Color32 MakeColor32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (Color32{a} << 24) | (Color32{r} << 16) | (Color32{g} << 8) | Color32{b};
}
constexpr uint8_t AlphaOf(Color32 c) {
    return static_cast<uint8_t>(c >> 24);
}
constexpr uint8_t RedOf(Color32 c) {
    return static_cast<uint8_t>(c >> 16);
}
constexpr uint8_t GreenOf(Color32 c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t BlueOf(Color32 c) {
    return static_cast<uint8_t>(c);
}

constexpr Color32 kTransparentBlack = 0x00000000;
constexpr Color32 kTransparentWhite = 0x00FFFFFF;  // the clear colour of sprite sheets

// Platform colour value ($00BBGGRR, as GDI's COLORREF) to an opaque Color32, and back.
constexpr Color32 Color32FromColorRef(uint32_t bgr) {
    return MakeColor32(static_cast<uint8_t>(bgr), static_cast<uint8_t>(bgr >> 8),
                       static_cast<uint8_t>(bgr >> 16));
}
constexpr uint32_t ColorRefFromColor32(Color32 c) {
    return uint32_t{RedOf(c)} | (uint32_t{GreenOf(c)} << 8) | (uint32_t{BlueOf(c)} << 16);
}

// "src over dst", both straight alpha; masterAlpha scales the source's alpha first.
Color32 BlendOver(Color32 dst, Color32 src, uint8_t masterAlpha = 255);

enum class DrawMode {
    Opaque,  // source pixels replace the destination's, alpha included
    Blend,   // source over destination
};

#ifdef _WIN32
// Owned GDI bitmap (HBITMAP); DeleteObject on destruction.
class BitmapHandle {
public:
    BitmapHandle() = default;
    explicit BitmapHandle(HBITMAP__* h) : handle_(h) {}
    BitmapHandle(BitmapHandle&& other) noexcept : handle_(other.Release()) {}
    BitmapHandle& operator=(BitmapHandle&& other) noexcept;
    BitmapHandle(const BitmapHandle&) = delete;
    BitmapHandle& operator=(const BitmapHandle&) = delete;
    ~BitmapHandle();
    HBITMAP__* Get() const { return handle_; }
    HBITMAP__* Release() {
        HBITMAP__* h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HBITMAP__* handle_ = nullptr;
};

// Owned icon (HICON); DestroyIcon on destruction.
class IconHandle {
public:
    IconHandle() = default;
    explicit IconHandle(HICON__* h) : handle_(h) {}
    IconHandle(IconHandle&& other) noexcept : handle_(other.Release()) {}
    IconHandle& operator=(IconHandle&& other) noexcept;
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    ~IconHandle();
    HICON__* Get() const { return handle_; }
    HICON__* Release() {
        HICON__* h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HICON__* handle_ = nullptr;
};
#endif

class Bitmap32 {
public:
    Bitmap32() = default;
    // A bitmap of the given size filled with `fill`. Negative sizes count as 0.
    Bitmap32(int width, int height, Color32 fill = kTransparentBlack);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    Rect BoundsRect() const { return Rect{0, 0, width_, height_}; }

    // New size; every pixel becomes `fill` (old contents are not kept). Negative sizes count as 0.
    // std::bad_alloc (bitmap left empty) when the pixels cannot be allocated.
    void SetSize(int width, int height, Color32 fill = kTransparentBlack);
    void Clear(Color32 color);

    // Outside the bitmap Pixel() gives transparent black and SetPixel() does nothing.
    Color32 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Unchecked access to row y (0 <= y < Height()).
    Color32* PixelPtr(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const Color32* PixelPtr(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * width_;
    }
    Color32* Bits() { return pixels_.data(); }
    const Color32* Bits() const { return pixels_.data(); }

    // Fills the part of `r` inside the bitmap; Blend puts `color` over what is there.
    void FillRect(const Rect& r, Color32 color, DrawMode mode = DrawMode::Opaque);
    // Sets the alpha of every pixel (e.g. 255 to make the whole bitmap opaque).
    void SetAlpha(uint8_t alpha);

    // Draws `src` (whole) with its top-left at (x, y). Clipped to this bitmap.
    void Draw(int x, int y, const Bitmap32& src, DrawMode mode = DrawMode::Blend,
              uint8_t masterAlpha = 255);
    // Draws the part `srcRect` of `src` into `dstRect`. When the sizes differ the piece is
    // resampled with the Lanczos kernel, sampling only inside srcRect (its edge pixels repeat),
    // so neighbouring cells of a sprite sheet never bleed in. Empty rectangles draw nothing;
    // srcRect is clipped to `src` and the result to this bitmap.
    void Draw(const Rect& dstRect, const Rect& srcRect, const Bitmap32& src,
              DrawMode mode = DrawMode::Blend, uint8_t masterAlpha = 255);

    // A new bitmap of r's size holding that part of this one; pixels outside are transparent.
    Bitmap32 Copy(const Rect& r) const;

    bool operator==(const Bitmap32& other) const = default;

#ifdef _WIN32
    // Alpha-blends the bitmap onto the device context (AlphaBlend, per-pixel alpha scaled by
    // masterAlpha), with its top-left at (x, y); stretched when dstRect is given.
    void DrawTo(HDC__* dc, int x, int y, uint8_t masterAlpha = 255) const;
    void DrawTo(HDC__* dc, const Rect& dstRect, uint8_t masterAlpha = 255) const;
    // Copies the colour channels to the device context, ignoring alpha (one BitBlt).
    void CopyTo(HDC__* dc, int x, int y) const;
    // Reads this bitmap's size of pixels from the device context at (x, y); alpha becomes 255.
    // Returns false (bitmap unchanged) when GDI fails.
    bool CopyFrom(HDC__* dc, int x, int y);
    // A 32-bit top-down DIB section with these pixels, straight alpha (as image lists of
    // common controls 6 take it). Empty handle on failure or for an empty bitmap.
    BitmapHandle CreateBitmapHandle() const;
    // An icon (e.g. for the notification area) with these pixels and alpha.
    // Empty handle on failure or for an empty bitmap.
    IconHandle CreateIconHandle() const;
#endif

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace platform

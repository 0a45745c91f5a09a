#include <windows.h>

#include <cstring>

#include "platform/Bitmap32.h"
#include "platform/ScopedWin.h"

namespace platform {

namespace {

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down, as Bitmap32 stores rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// A DIB section of the given size; `bits` receives its pixel memory.
BitmapHandle CreateDib(int width, int height, Color32** bits) {
    const BITMAPINFO bi = TopDownInfo(width, height);
    void* mem = nullptr;
    BitmapHandle h(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &mem, nullptr, 0));
    if (!h || !mem) return BitmapHandle();
    *bits = static_cast<Color32*>(mem);
    return h;
}

// Rounds to nearest: alpha 128 turns a channel of 200 into (25600 + 127) / 255 = 100. Fully opaque
// and fully transparent pixels need no arithmetic.
inline Color32 Premultiply(Color32 c) {
    const uint32_t a = AlphaOf(c);
    if (a == 255) return c;
    if (a == 0) return 0;
    const auto ch = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (ch(RedOf(c)) << 16) | (ch(GreenOf(c)) << 8) | ch(BlueOf(c));
}

}  // namespace

void Bitmap32::DrawTo(HDC dc, int x, int y, uint8_t masterAlpha) const {
    DrawTo(dc, Rect::FromSize(x, y, width_, height_), masterAlpha);
}

void Bitmap32::DrawTo(HDC dc, const Rect& dstRect, uint8_t masterAlpha) const {
    if (Empty() || dstRect.IsEmpty() || !dc) return;
    Color32* bits = nullptr;
    BitmapHandle dib = CreateDib(width_, height_, &bits);
    if (!dib) return;
    // AlphaBlend takes premultiplied pixels.
    const size_t n = pixels_.size();
    for (size_t i = 0; i < n; ++i) bits[i] = Premultiply(pixels_[i]);
    GdiFlush();
    ScopedMemoryDC mem(CreateCompatibleDC(nullptr));
    if (!mem) return;
    ScopedSelect selected(mem.Get(), dib.Get());
    if (!selected) return;
    BLENDFUNCTION bf{AC_SRC_OVER, 0, masterAlpha, AC_SRC_ALPHA};
    AlphaBlend(dc, dstRect.left, dstRect.top, dstRect.Width(), dstRect.Height(), mem.Get(), 0, 0,
               width_, height_, bf);
}

void Bitmap32::CopyTo(HDC dc, int x, int y) const {
    if (Empty() || !dc) return;
    const BITMAPINFO bi = TopDownInfo(width_, height_);
    // The top byte of a 32-bit BI_RGB pixel is unused, so the alpha has no effect.
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0, 0, 0,
                      static_cast<UINT>(height_), pixels_.data(), &bi, DIB_RGB_COLORS);
}

bool Bitmap32::CopyFrom(HDC dc, int x, int y) {
    if (Empty()) return true;
    if (!dc) return false;
    Color32* bits = nullptr;
    BitmapHandle dib = CreateDib(width_, height_, &bits);
    if (!dib) return false;
    ScopedMemoryDC mem(CreateCompatibleDC(nullptr));
    if (!mem) return false;
    ScopedSelect selected(mem.Get(), dib.Get());
    if (!selected) return false;
    if (!BitBlt(mem.Get(), 0, 0, width_, height_, dc, x, y, SRCCOPY)) return false;
    GdiFlush();
    const size_t n = pixels_.size();
    for (size_t i = 0; i < n; ++i) pixels_[i] = bits[i] | 0xFF000000u;
    return true;
}

BitmapHandle Bitmap32::CreateBitmapHandle() const {
    if (Empty()) return BitmapHandle();
    Color32* bits = nullptr;
    BitmapHandle dib = CreateDib(width_, height_, &bits);
    if (!dib) return BitmapHandle();
    std::memcpy(bits, pixels_.data(), pixels_.size() * sizeof(Color32));
    GdiFlush();
    return dib;
}

IconHandle Bitmap32::CreateIconHandle() const {
    if (Empty()) return IconHandle();
    BitmapHandle color = CreateBitmapHandle();
    if (!color) return IconHandle();
    // The AND mask marks fully transparent pixels, for displays that ignore the alpha channel.
    const size_t stride = ((static_cast<size_t>(width_) + 15) / 16) * 2;  // WORD-aligned rows
    std::vector<uint8_t> maskBits(stride * static_cast<size_t>(height_), 0);
    for (int y = 0; y < height_; ++y) {
        const Color32* row = PixelPtr(y);
        for (int x = 0; x < width_; ++x)
            if (AlphaOf(row[x]) == 0)
                maskBits[static_cast<size_t>(y) * stride + x / 8] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
    }
    BitmapHandle mask(CreateBitmap(width_, height_, 1, 1, maskBits.data()));
    if (!mask) return IconHandle();
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmMask = mask.Get();
    ii.hbmColor = color.Get();
    return IconHandle(CreateIconIndirect(&ii));  // copies both bitmaps
}

}  // namespace platform

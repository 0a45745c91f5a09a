#include "toolkit/controls/ZuImage.h"

#include "platform/BinaryFile.h"
#include "platform/Png.h"
#include "platform/Resampler.h"

namespace zu {

using platform::Rect;
using platform::Size;

int NormalizeImageIndex(int value) {
    return value < -1 ? -1 : value;
}

Rect DestRectFor(int w, int h, bool stretch, bool proportional, bool center, int cw, int ch) {
    // A 200x100 picture in a 100x40 client, proportional, has ratio 2: the width becomes 100 and
    // the height 50, which exceeds 40, so the height is cut to 40 and the width to 80. Centred, it
    // then starts at x = 10. A proportional picture with a zero side keeps its size, which also
    // avoids dividing by zero.
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            const double ratio = double(w) / h;
            if (w > h) {
                w = cw;
                h = int(cw / ratio);
                if (h > ch) {
                    h = ch;
                    w = int(ratio * ch);
                }
            } else {
                h = ch;
                w = int(ratio * ch);
                if (w > cw) {
                    w = cw;
                    h = int(cw / ratio);
                }
            }
        } else if (!proportional) {
            w = cw;
            h = ch;
        }
    }
    Rect r = Rect::FromSize(0, 0, w, h);
    if (center) r = Rect::FromSize((cw - w) / 2, (ch - h) / 2, w, h);
    return r;
}

Size ImageControlSize(Size client, bool autoSize, Size picture, int imageIndex,
                      const Size* listCell) {
    if (autoSize && picture.Cx > 0 && picture.Cy > 0) return picture;
    if (imageIndex >= 0 && listCell) return *listCell;
    return client;
}

Rect AlignedBounds(const Rect& bounds, Size size, platform::Align align) {
    using platform::Align;
    const bool width = align == Align::None || align == Align::Left || align == Align::Right;
    const bool height = align == Align::None || align == Align::Top || align == Align::Bottom;
    return Rect::FromSize(bounds.left, bounds.top, width ? size.Cx : bounds.Width(),
                          height ? size.Cy : bounds.Height());
}

bool ImageControlOpaque(bool hasPicture, bool transparent, const Rect& pictureDest, Size client) {
    return hasPicture && !transparent && pictureDest.left <= 0 && pictureDest.top <= 0 &&
           pictureDest.right >= client.Cx && pictureDest.bottom >= client.Cy;
}

// ---- TZuPicture

void TZuPicture::Set(TKind kind, platform::Bitmap32 graphic) {
    FKind = graphic.Empty() ? pkNone : kind;
    FGraphic = std::move(graphic);
    FPng = std::vector<uint8_t>();  // its room too (= {} would keep it)
    FPngSize = {};
    Changed();
}

void TZuPicture::LoadFromFile(const std::u16string& fileName) {
    LoadFromBytes(platform::ReadFileBytes(fileName));
}

void TZuPicture::LoadFromBytes(const uint8_t* data, size_t size) {
    // Checked whole (holding two rows of it), so that a picture that fails to decode fails here.
    platform::CheckPng(data, size);
    const platform::PngSize png = platform::ReadPngSize(data, size);
    FKind = pkPng;
    FGraphic = {};
    FPng = std::vector<uint8_t>(data, data + size);
    FPngSize = {png.Width, png.Height};
    Changed();
}

platform::Bitmap32 TZuPicture::Graphic() const {
    return FPng.empty() ? FGraphic : platform::DecodePng(FPng);
}

const platform::Bitmap32& TZuPicture::Scaled(int width, int height) const {
    if (FPng.empty() && width == FGraphic.Width() && height == FGraphic.Height()) return FGraphic;
    if (FScaled.Empty() || FScaled.Width() != width || FScaled.Height() != height) {
        FScaled = {};
        platform::Bitmap32 pixels = Graphic();
        FScaled = width == pixels.Width() && height == pixels.Height()
                      ? std::move(pixels)
                      : platform::ResampleLanczos(pixels, width, height);
    }
    return FScaled;
}

size_t TZuPicture::HeldBytes() const {
    const auto pixels = [](const platform::Bitmap32& b) {
        return static_cast<size_t>(b.Width()) * b.Height() * sizeof(platform::Color32);
    };
    return pixels(FGraphic) + FPng.capacity() + pixels(FScaled);
}

void TZuPicture::SetPng(const platform::Bitmap32& png) {
    Set(pkPng, png);
}

void TZuPicture::SetBitmap(const platform::Bitmap32& bitmap) {
    Set(pkBitmap, bitmap);
}

void TZuPicture::Assign(const TZuPicture& source) {
    if (&source == this) return;
    FKind = source.FKind;
    FGraphic = source.FGraphic;
    FPng = source.FPng;
    FPngSize = source.FPngSize;
    Changed();
}

void TZuPicture::Clear() {
    Set(pkNone, {});
}

platform::Bitmap32& TZuPicture::EditBitmap(int width, int height) {
    if (FKind == pkPng)
        throw EInvalidOperation(u"Can only modify an image if it contains a bitmap");
    // Creating the white bitmap already fires OnChange once, before the caller has drawn anything.
    if (Empty())
        Set(pkBitmap, platform::Bitmap32(width, height, platform::MakeColor32(255, 255, 255)));
    return FGraphic;
}

void TZuPicture::Changed() {
    FScaled = {};
    if (OnChange) OnChange();
}

}  // namespace zu

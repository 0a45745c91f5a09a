#pragma once
// The image control: a picture (a PNG or a bitmap) and, over it, one image of an image list. The
// main window shows its reader picture and logo with it, and its option icons from the shared
// 16-pixel list. An image with an ImageIndex takes the cell size of its list; a stretched picture
// is resampled smoothly with its alpha, once for each size of its box.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Exceptions.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/core/ZuWinControl.h"

namespace zu {

class TZuImageList;

// An operation that does not fit the object's present state.
class EInvalidOperation : public platform::Exception {
public:
    using Exception::Exception;
};

// ---- Rules of the image that need no window.

// Image indexes below -1 mean "no image" and are kept as -1.
int NormalizeImageIndex(int value);

// Where a w x h picture goes in a cw x ch client. It is resized when `stretch` is set, or when
// `proportional` is set and it is larger than the client in either direction: proportionally to fit
// (w, h > 0), else to the whole client. It starts at (0, 0); `center` moves it by half of what
// is left over (which may be negative).
platform::Rect DestRectFor(int w, int h, bool stretch, bool proportional, bool center, int cw,
                           int ch);

// The size an image control takes after a change: the picture's size with autoSize (when there is
// a picture), otherwise, for an image index >= 0, the cell size of its list (`listCell`, nullptr
// when it has none and the shared list of its type is empty too); otherwise the present `client`.
platform::Size ImageControlSize(platform::Size client, bool autoSize, platform::Size picture,
                                int imageIndex, const platform::Size* listCell);
// `bounds` with the parts of `size` that the alignment leaves to the control: the width unless it
// is aligned to the top, bottom or client, the height unless to the left, right or client.
platform::Rect AlignedBounds(const platform::Rect& bounds, platform::Size size,
                             platform::Align align);
// Whether the control covers what lies below it: it has a picture that is not transparent and
// whose destination covers the whole client.
bool ImageControlOpaque(bool hasPicture, bool transparent, const platform::Rect& pictureDest,
                        platform::Size client);

// The picture of an image: empty, a bitmap, or a PNG image, as 32-bit pixels with alpha. A PNG
// picture loaded from PNG data keeps the data, not its pixels (a 256 x 256 picture shown in a
// 34 x 40 box keeps 5 KB and the box's pixels instead of 256 KB), and is decoded when it is
// scaled; a picture given as pixels keeps them.
class TZuPicture {
public:
    enum TKind { pkNone, pkBitmap, pkPng };

    TKind Kind() const { return FKind; }
    bool Empty() const { return FKind == pkNone || Width() <= 0 || Height() <= 0; }
    int Width() const { return FPng.empty() ? FGraphic.Width() : FPngSize.Cx; }
    int Height() const { return FPng.empty() ? FGraphic.Height() : FPngSize.Cy; }
    platform::Size Size() const { return {Width(), Height()}; }
    // The picture's pixels (decoded afresh from the PNG data it keeps).
    platform::Bitmap32 Graphic() const;
    // The picture scaled smoothly with its alpha to width x height (Lanczos; at its own size, its
    // pixels). One such copy is kept until the picture changes or another size is asked for, so
    // that a stretched picture is scaled when its box changes size (a new DPI), not on every
    // paint. Failures (memory, a size beyond what a bitmap holds) reach the caller.
    const platform::Bitmap32& Scaled(int width, int height) const;
    // Drops the scaled copy: the next Scaled() decodes and scales again, as a first paint does.
    void ForgetScaled() const { FScaled = platform::Bitmap32(); }
    // The bytes it holds: its data or pixels and the scaled copy.
    size_t HeldBytes() const;

    // Decoding errors (EPngError, EInOutError) reach the caller; the picture is then unchanged.
    void LoadFromFile(const std::u16string& fileName);
    void LoadFromBytes(const uint8_t* data, size_t size);
    void LoadFromBytes(const std::vector<uint8_t>& bytes) {
        LoadFromBytes(bytes.data(), bytes.size());
    }
    // A copy of `png` held as a PNG picture; SetBitmap as a bitmap one.
    void SetPng(const platform::Bitmap32& png);
    void SetBitmap(const platform::Bitmap32& bitmap);
    void Assign(const TZuPicture& source);
    void Clear();

    // The bitmap to draw on; an empty picture becomes a white bitmap of the given size first.
    // EInvalidOperation for a PNG picture. Call Changed() after drawing.
    platform::Bitmap32& EditBitmap(int width, int height);
    void Changed();

    std::function<void()> OnChange;

private:
    void Set(TKind kind, platform::Bitmap32 graphic);

    TKind FKind = pkNone;
    platform::Bitmap32 FGraphic;  // the pixels, unless the picture keeps PNG data
    std::vector<uint8_t> FPng;    // the PNG data it was loaded from
    platform::Size FPngSize;
    mutable platform::Bitmap32 FScaled;  // the last scaled copy asked for
};

class TZuImage : public TZuGraphicControl {
public:
    TZuImage(platform::Component* owner, platform::Window* parent,
             std::u16string className = u"TZuImage");
    ~TZuImage() override;
    void DescribeAccessible(TZuAccessibleInfo& info) const override;
    void DoAccessibleDefaultAction() override;

    // Changes of the picture (through its operations) resize and repaint the image.
    TZuPicture& Picture() { return FPicture; }
    const TZuPicture& Picture() const { return FPicture; }
    void SetPicture(const TZuPicture& value) { FPicture.Assign(value); }
    // The picture's bitmap to draw on (see TZuPicture::EditBitmap; an empty picture gets the
    // control's size). EInvalidOperation when the picture holds a PNG image.
    platform::Bitmap32& Canvas();

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TZuImageList* ImageListForControl() const { return FImageListForControl; }
    void SetImageListForControl(TZuImageList* value);
    TZuImageList* ImageList() const { return FImageListForControl; }
    void SetImageList(TZuImageList* value) { SetImageListForControl(value); }
    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    // The list the image draws from: its own, else the shared list of its type (nullptr while
    // that is empty).
    TZuImageList* ListForDrawing() const;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { SetFlag(FTransparent, value); }
    bool Center() const { return FCenter; }
    void SetCenter(bool value) { SetFlag(FCenter, value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value) { SetFlag(FStretch, value); }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value) { SetFlag(FProportional, value); }
    bool Enable() const { return FEnable; }
    void SetEnable(bool value) { SetFlag(FEnable, value); }
    bool Hot() const { return FHot; }
    void SetHot(bool value) { SetFlag(FHot, value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { SetFlag(FAutoSize, value); }

    platform::Rect PictureDestRect() const;
    platform::Rect ListImageDestRect() const;

protected:
    // Size and opacity after every change; then a repaint unless one is running.
    virtual void PictureChanged();
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override;
    void Notification(platform::Component* component, platform::Operation operation) override;

private:
    void SetFlag(bool& flag, bool value);
    platform::Size ClientSize() const;
    platform::Rect DestRectFor(int w, int h, bool stretch) const;
    void PaintPicture(platform::Canvas& canvas);
    void PaintListImage(platform::Canvas& canvas);
    void UnlinkImageList();

    TZuPicture FPicture;
    bool FTransparent = false;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FDrawing = false;
    bool FEnable = true;
    bool FHot = false;
    bool FAutoSize = false;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuImageList* FImageListForControl = nullptr;
    int FImageIndex = -1;
    int FImageListChangeLink = 0;
};

}  // namespace zu

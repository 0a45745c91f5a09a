#include <exception>

#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/controls/ZuImage.h"

namespace zu {

using platform::Rect;
using platform::Size;

TZuImage::TZuImage(platform::Component* owner, platform::Window* parent, std::u16string className)
    : TZuGraphicControl(owner, parent, std::move(className)) {
    SetBounds(0, 0, 105, 105);
    FPicture.OnChange = [this] { PictureChanged(); };
}

TZuImage::~TZuImage() {
    // The handler captures this, so it is cleared before the members are destroyed and cannot call
    // into a half-destroyed control.
    FPicture.OnChange = nullptr;
    UnlinkImageList();
}

platform::Bitmap32& TZuImage::Canvas() {
    const Size client = ClientSize();
    return FPicture.EditBitmap(client.Cx, client.Cy);
}

void TZuImage::SetImageIndex(int value) {
    // Normalized before the comparison, so two inputs with the same normalized index cause no
    // second layout or repaint.
    value = NormalizeImageIndex(value);
    if (value == FImageIndex) return;
    FImageIndex = value;
    PictureChanged();
}

// The old list is unlinked first, while the pointer and link id still belong together. The new
// list then gets a free notification, which clears the pointer when the list goes away, and a
// change link, which brings its changes to PictureChanged. Null leaves only the shared list of the
// chosen type.
void TZuImage::SetImageListForControl(TZuImageList* value) {
    if (value == FImageListForControl) return;
    UnlinkImageList();
    FImageListForControl = value;
    if (value) {
        value->FreeNotification(this);
        FImageListChangeLink = value->AddChangeLink([this] { PictureChanged(); });
    }
    PictureChanged();
}

void TZuImage::SetImageListForControlType(TCoreImageListType value) {
    if (value == FImageListForControlType) return;
    FImageListForControlType = value;
    PictureChanged();
}

// Does nothing without a list, so the destructor and the setter can both call it unconditionally.
void TZuImage::UnlinkImageList() {
    if (!FImageListForControl) return;
    FImageListForControl->RemoveChangeLink(FImageListChangeLink);
    FImageListForControl->RemoveFreeNotification(this);
    FImageListForControl = nullptr;
    FImageListChangeLink = 0;
}

void TZuImage::Notification(platform::Component* component, platform::Operation operation) {
    TZuGraphicControl::Notification(component, operation);
    if (operation == platform::Operation::Remove && component == FImageListForControl) {
        // The list is going away: its change links go with it.
        FImageListForControl = nullptr;
        FImageListChangeLink = 0;
        Invalidate();
    }
}

// A list set for this control wins over the shared one. The result can still be null, so callers
// test it.
TZuImageList* TZuImage::ListForDrawing() const {
    return FImageListForControl ? FImageListForControl
                                : SharedImageListOrNull(FImageListForControlType);
}

void TZuImage::SetFlag(bool& flag, bool value) {
    if (flag == value) return;
    flag = value;
    PictureChanged();
}

Size TZuImage::ClientSize() const {
    // No frame: the client is the whole control, also before its window exists.
    const Rect bounds = BoundsRect();
    return {bounds.Width(), bounds.Height()};
}

Rect TZuImage::DestRectFor(int w, int h, bool stretch) const {
    const Size client = ClientSize();
    // The zu:: prefix is needed because the member of the same name hides the free function.
    return zu::DestRectFor(w, h, stretch, FProportional, FCenter, client.Cx, client.Cy);
}

Rect TZuImage::PictureDestRect() const {
    if (FPicture.Empty()) return {};
    return DestRectFor(FPicture.Width(), FPicture.Height(), FStretch);
}

Rect TZuImage::ListImageDestRect() const {
    const TZuImageList* list = ListForDrawing();
    if (FImageIndex < 0 || !list) return {};
    // FStretch is not applied to list images, while FProportional and FCenter still count.
    return DestRectFor(list->Width(), list->Height(), false);
}

// Common end of every change that can affect size or content. ImageControlSize gets a null cell
// when there is no list, and AlignedBounds fits the resulting size to the control's alignment
// before the bounds are set.
void TZuImage::PictureChanged() {
    Size cell;
    const TZuImageList* list = ListForDrawing();
    if (list) cell = {list->Width(), list->Height()};
    const Size size = ImageControlSize(ClientSize(), FAutoSize, FPicture.Size(), FImageIndex,
                                       list ? &cell : nullptr);
    const Rect bounds = AlignedBounds(BoundsRect(), size, GetAlign());
    SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    // Paint sets FDrawing, so a change reported while painting does not request another repaint.
    if (!FDrawing) Invalidate();
}

bool TZuImage::Opaque() const {
    return ImageControlOpaque(!FPicture.Empty(), FTransparent, PictureDestRect(), ClientSize());
}

void TZuImage::Paint(platform::Canvas& canvas) {
    FDrawing = true;
    const Rect client = Rect::FromSize(0, 0, ClientSize().Cx, ClientSize().Cy);
    if (Opaque()) {
        // Nothing below shows through; the picture's own alpha falls on the control's colour.
        canvas.SetBrush(BackgroundColor());
        canvas.FillRect(client);
    }
    if (Designing()) {
        // The clear brush leaves the inside of the dashed design-time frame unfilled, so only the
        // outline is drawn.
        canvas.SetPen(platform::clBlack, 1, platform::PenStyle::Dash);
        canvas.SetBrush(platform::clWhite, platform::BrushStyle::Clear);
        canvas.Rectangle(client);
    }
    PaintPicture(canvas);
    PaintListImage(canvas);
    FDrawing = false;
}

void TZuImage::PaintPicture(platform::Canvas& canvas) {
    if (FPicture.Empty()) return;
    const Rect dest = PictureDestRect();
    if (dest.IsEmpty()) return;
    try {
        // Smooth scaling with the alpha kept, made again only when the box changes size.
        FPicture.Scaled(dest.Width(), dest.Height()).DrawTo(canvas.Handle(), dest.left, dest.top);
    } catch (const std::exception&) {
        // Whatever keeps the picture from being scaled or drawn (memory, a size beyond what a
        // bitmap holds) leaves it out of this paint: it is scaled whole before anything is drawn,
        // so nothing of it shows, and the rest of the control paints as usual.
    }
}

void TZuImage::PaintListImage(platform::Canvas& canvas) {
    const TZuImageList* list = ListForDrawing();
    if (!list || FImageIndex < 0) return;
    // The image is composed at cell size on a transparent bitmap, then drawn into the destination
    // rectangle, which may differ in size. An index past the end of the list leaves the cell
    // transparent.
    platform::Bitmap32 cell(list->Width(), list->Height(), platform::kTransparentBlack);
    DrawListImage(list, cell, 0, 0, FImageIndex, FEnable, FHot, false);
    cell.DrawTo(canvas.Handle(), ListImageDestRect());
}

}  // namespace zu

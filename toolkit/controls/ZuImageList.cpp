#include "toolkit/controls/ZuImageList.h"

#include <algorithm>

#include "platform/Png.h"

namespace zu {

using platform::Bitmap32;
using platform::Color32;
using platform::Rect;

TZuImageList::TZuImageList(platform::Component* owner, int width, int height)
    : Component(owner), width_(width), height_(height) {}

void TZuImageList::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Old cells do not fit the new grid, so the images are dropped and must be loaded again.
    sheet_ = Bitmap32();
    count_ = 0;
    Changed();
}

void TZuImageList::Clear() {
    sheet_ = Bitmap32();
    count_ = 0;
    Changed();
}

void TZuImageList::LoadFromBitmap(const Bitmap32& bitmap) {
    sheet_ = bitmap;
    height_ = width_;  // cells are square
    count_ = 0;
    // Whole cells are counted and leftover pixels at the right and bottom ignored: with a width of
    // 16, a 165x32 bitmap gives 10 * 2 = 20 images. Blank cells count too.
    if (width_ > 0) count_ = (sheet_.Width() / width_) * (sheet_.Height() / width_);
    Changed();
}

void TZuImageList::LoadFromBytesAsPNG(const uint8_t* data, size_t size) {
    LoadFromBitmap(platform::DecodePng(data, size));
}

void TZuImageList::LoadFromFileAsPNG(const std::u16string& fileName) {
    LoadFromBitmap(platform::LoadPngFile(fileName));
}

Rect TZuImageList::CellRect(int index) const {
    const int columns = width_ > 0 ? sheet_.Width() / width_ : 0;
    // An index out of range gives an empty rectangle, not an error. With 10 columns of 16-pixel
    // cells, index 12 is column 2 of row 1, at (32, 16).
    if (index < 0 || index >= count_ || columns <= 0) return {};
    return Rect::FromSize((index % columns) * width_, (index / columns) * height_, width_, height_);
}

int TZuImageList::Add(const Bitmap32& image) {
    if (width_ <= 0 || height_ <= 0) return -1;
    if (sheet_.Width() < width_ || sheet_.Height() < height_) {
        // A list without a sheet starts one 4000 pixels wide, one row high.
        sheet_ = Bitmap32(std::max(1, 4000 / width_) * width_, height_);
        count_ = 0;
    }
    const int columns = sheet_.Width() / width_;
    const int rows = sheet_.Height() / height_;
    if (count_ >= columns * rows) {
        Bitmap32 grown(sheet_.Width(), (rows + 1) * height_);
        grown.Draw(0, 0, sheet_, platform::DrawMode::Opaque);
        sheet_ = std::move(grown);
    }
    const int index = count_++;
    const Rect cell = CellRect(index);
    sheet_.FillRect(cell, platform::kTransparentBlack);
    sheet_.Draw(
        cell,
        Rect::FromSize(0, 0, std::min(width_, image.Width()), std::min(height_, image.Height())),
        image, platform::DrawMode::Opaque);
    Changed();
    return index;
}

void TZuImageList::Assign(const platform::Component* source) {
    if (!source) {
        Clear();
        return;
    }
    const auto* list = dynamic_cast<const TZuImageList*>(source);
    if (!list) throw EZuImageList(u"Assign is allowed only from TZuImageList");
    // Assigning to itself changes nothing and notifies nobody. Otherwise size, sheet and count are
    // taken over, while the change links stay with each list.
    if (list == this) return;
    width_ = list->width_;
    height_ = list->height_;
    sheet_ = list->sheet_;
    count_ = list->count_;
    Changed();
}

Bitmap32 TZuImageList::GetImage(int index) const {
    const Rect cell = CellRect(index);
    return cell.IsEmpty() ? Bitmap32() : sheet_.Copy(cell);
}

Color32 DisabledPixel(Color32 pixel) {
    const uint8_t a = platform::AlphaOf(pixel);
    if (a == 0) return pixel;
    auto channel = [a](uint8_t v) {
        return static_cast<uint8_t>(std::min(255, 4 * a / 5 + v / 6));
    };
    return platform::MakeColor32(channel(platform::RedOf(pixel)), channel(platform::GreenOf(pixel)),
                                 channel(platform::BlueOf(pixel)), a);
}

void TZuImageList::DrawBetter(Bitmap32& target, int x, int y, int index, bool enabled, bool /*hot*/,
                              bool gray, int cx, int cy) const {
    if (index < 0 || sheet_.Empty()) return;
    const Rect cell = CellRect(index);
    if (cell.IsEmpty()) return;
    if (cx == 0) cx = width_;
    if (cy == 0) cy = height_;
    if (enabled && !gray) {
        target.Draw(Rect::FromSize(x, y, cx, cy), cell, sheet_);
        return;
    }
    Bitmap32 image = sheet_.Copy(cell);
    for (int row = 0; row < image.Height(); ++row) {
        Color32* p = image.PixelPtr(row);
        for (int col = 0; col < image.Width(); ++col) {
            if (!enabled) {
                p[col] = DisabledPixel(p[col]);
            } else {
                // Grey: the luminance of each pixel, alpha kept.
                const int l = (platform::RedOf(p[col]) * 77 + platform::GreenOf(p[col]) * 150 +
                               platform::BlueOf(p[col]) * 29) >>
                              8;
                p[col] = platform::MakeColor32(l, l, l, platform::AlphaOf(p[col]));
            }
        }
    }
    target.Draw(Rect::FromSize(x, y, cx, cy), image.BoundsRect(), image);
}

int TZuImageList::AddChangeLink(std::function<void()> onChange) {
    links_.emplace_back(nextLink_, std::move(onChange));
    // Ids only count up and are not reused, so removing an id a second time does nothing.
    return nextLink_++;
}

void TZuImageList::RemoveChangeLink(int id) {
    links_.erase(std::remove_if(links_.begin(), links_.end(),
                                [id](const auto& link) { return link.first == id; }),
                 links_.end());
}

void TZuImageList::Changed() {
    // Loops over a copy, because a callback may add or remove links and would upset a loop over
    // links_ itself. A link removed during the round is still called in it.
    for (auto links = links_; auto& [id, onChange] : links)
        if (onChange) onChange();
}

}  // namespace zu

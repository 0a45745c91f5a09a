#pragma once
// The toolkit's image list: square cells of one 32-bit sprite sheet with per-pixel alpha. Image i
// is the cell at column i mod (sheet width div cell width), row i div that. Drawing blends straight
// from the sheet; disabled images get the toolkit's own washed-out formula.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Component.h"
#include "platform/Exceptions.h"

namespace platform {
class Canvas;
}

namespace zu {

class EZuImageList : public platform::Exception {
public:
    using Exception::Exception;
};

class TZuImageList : public platform::Component {
public:
    explicit TZuImageList(platform::Component* owner = nullptr, int width = 16, int height = 16);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new cell size empties the list.
    void SetSize(int width, int height);
    int Count() const { return count_; }
    const platform::Bitmap32& Sheet() const { return sheet_; }

    void Clear();
    // Takes the bitmap as a sprite sheet of square cells of Width() pixels, row by row.
    void LoadFromBitmap(const platform::Bitmap32& bitmap);
    // Decoding errors (EPngError, EInOutError) reach the caller.
    void LoadFromBytesAsPNG(const uint8_t* data, size_t size);
    void LoadFromBytesAsPNG(const std::vector<uint8_t>& bytes) {
        LoadFromBytesAsPNG(bytes.data(), bytes.size());
    }
    void LoadFromStringAsPNG(const std::string& bytes) {
        LoadFromBytesAsPNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    void LoadFromFileAsPNG(const std::u16string& fileName);
    // Appends one image (its top-left cell-sized part); the sheet grows by a row when full.
    int Add(const platform::Bitmap32& image);
    // Copies another toolkit list; nullptr clears. Any other kind of source is refused.
    void Assign(const platform::Component* source);

    // The pixels of one image (empty for an index outside the list).
    platform::Bitmap32 GetImage(int index) const;
    // Draws one image into a bitmap: normal (alpha blend from the sheet), disabled (the washed-out
    // formula), or grey. Nothing for an index outside the list. cx, cy of 0 mean the cell size.
    void DrawBetter(platform::Bitmap32& target, int x, int y, int index, bool enabled, bool hot,
                    bool gray, int cx = 0, int cy = 0) const;
#ifdef _WIN32
    void DrawBetter(platform::Canvas& canvas, int x, int y, int index, bool enabled, bool hot,
                    bool gray, int cx = 0, int cy = 0) const;
    // An icon of the image, for the notification area (empty for an index outside the list).
    platform::IconHandle GetIcon(int index) const;
#endif

    // Change links: called after every change of the images or the cell size.
    int AddChangeLink(std::function<void()> onChange);
    void RemoveChangeLink(int id);

private:
    void Changed();
    platform::Rect CellRect(int index) const;

    int width_;
    int height_;
    int count_ = 0;
    platform::Bitmap32 sheet_;
    std::vector<std::pair<int, std::function<void()>>> links_;
    int nextLink_ = 1;
};

// The disabled look of one pixel: each colour channel v of a visible pixel (alpha a > 0) becomes
// (4 * a) div 5 + v div 6.
platform::Color32 DisabledPixel(platform::Color32 pixel);

#ifdef _WIN32
// Draws one image of any toolkit list; nullptr means the shared 16-pixel list (nothing when it is
// empty too), a negative index draws nothing.
void DrawListImage(const TZuImageList* list, platform::Canvas& canvas, int x, int y, int index,
                   bool enabled, bool hot, bool gray);
#endif

}  // namespace zu

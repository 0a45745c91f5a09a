#pragma once
// The toolkit's image list: square cells of one 32-bit sprite sheet with per-pixel alpha. Image i
// is the cell at column i mod (sheet width div cell width), row i div that. Drawing blends straight
// from the sheet; disabled, hot and grey images get their looks on the way (TDrawBetterLook).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Component.h"
#include "platform/Exceptions.h"

namespace platform {
class Canvas;
class PngCells;
}  // namespace platform

namespace zu {

class EZuImageList : public platform::Exception {
public:
    using Exception::Exception;
};

// How DrawBetter shows an image.
enum TDrawBetterLook {
    dblNormal,         // blended straight from the sheet
    dblDisabled,       // washed out by the toolkit's own formula (DisabledPixel)
    dblDisabledBlend,  // 25 % white over the image, as the system dims disabled images
    dblHot,            // a white glow around the image (GlowImage)
    dblGray,           // greyscale (GrayPixel)
};

// The look for the state. Disabled images are washed out by the formula under Wine (osKind 2, see
// GetOSKind), whose image lists have no effects, and dimmed with white everywhere else.
TDrawBetterLook DrawBetterLook(bool enabled, bool hot, bool gray, int osKind);

class TZuImageList : public platform::Component {
public:
    explicit TZuImageList(platform::Component* owner = nullptr, int width = 16, int height = 16);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new cell size empties the list.
    void SetSize(int width, int height);
    int Count() const { return FCount; }
    const platform::Bitmap32& Sheet() const { return FSheet; }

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
    // Takes a checked sprite sheet whose cells are kept compressed (cut to this list's cell
    // size) and decodes a cell on its first use, keeping it from then on: the list holds what is
    // drawn, not what the sheet declares.
    void LoadFromPngKept(std::shared_ptr<const platform::PngCells> sheet);
    // Cells decoded from the kept sheet so far.
    int DecodedCells() const { return static_cast<int>(FCells.size()); }
    // Forgets the cells decoded so far, as before the first paint (for measurements of a first
    // paint); each is decoded again on its next use.
    void ForgetDecodedCells() { FCells.clear(); }
    // The memory the images take: the sheet buffer, or the kept sheet and its decoded cells.
    size_t HeldBytes() const;
    // Appends one image (its top-left cell-sized part); the sheet grows by a row when full.
    int Add(const platform::Bitmap32& image);
    // Copies another toolkit list; nullptr clears. Any other kind of source is refused
    // (EZuImageList).
    void Assign(const platform::Component* source);
    // The reverse direction: only another toolkit list can take this one's images.
    void AssignTo(platform::Component* target) const;

    // The pixels of one image (empty for an index outside the list).
    platform::Bitmap32 GetImage(int index) const;
    // Draws one image into a bitmap in the look for its state (DrawBetterLook with this
    // system's GetOSKind). Nothing for an index outside the list or an empty sheet. cx, cy of 0
    // mean the cell size; the normal look is scaled to cx x cy, the others are cell-sized and
    // clipped to it.
    void DrawBetter(platform::Bitmap32& target, int x, int y, int index, bool enabled, bool hot,
                    bool gray, int cx = 0, int cy = 0) const;
    void DrawBetter(platform::Bitmap32& target, int x, int y, int index, TDrawBetterLook look,
                    int cx = 0, int cy = 0) const;
#ifdef _WIN32
    // The same onto a canvas: composed in a bitmap, then alpha-blended at (x, y).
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
    void Forget();
    platform::Rect CellRect(int index) const;
    // The pixels of image `index`: the sheet buffer with the cell's rectangle there, or the cell
    // decoded from the kept sheet with (0, 0, cell size); nullptr outside the list.
    const platform::Bitmap32* CellPixels(int index, platform::Rect& rect) const;

    int FWidth;
    int FHeight;
    int FCount = 0;
    platform::Bitmap32 FSheet;
    std::shared_ptr<const platform::PngCells> FPng;  // the kept sheet, shared by copies
    mutable std::unordered_map<int, platform::Bitmap32> FCells;
    std::vector<std::pair<int, std::function<void()>>> FLinks;
    int FNextLink = 1;
};

// A control's reference to an image list it draws from and does not own. Changes of the list
// reach `onChange`; when the list goes away, the owner's Notification passes the removed component
// to Forget, which clears the reference. Set and Forget leave it to the owner what to redo.
class TZuImageListRef {
public:
    TZuImageListRef(platform::Component& owner, std::function<void()> onChange);
    ~TZuImageListRef();
    TZuImageListRef(const TZuImageListRef&) = delete;
    TZuImageListRef& operator=(const TZuImageListRef&) = delete;

    TZuImageList* Get() const { return FList; }
    // False when `list` is already the one referred to.
    bool Set(TZuImageList* list);
    // Whether `removed` was the list (now forgotten).
    bool Forget(const platform::Component* removed);

private:
    platform::Component& FOwner;
    std::function<void()> FOnChange;
    TZuImageList* FList = nullptr;
    int FLink = 0;
};

// The looks of single pixels (straight alpha in, straight alpha out; alpha is kept).
//
// Disabled, washed out: each colour channel v of a visible pixel (alpha a > 0), taken
// premultiplied, becomes (4 * a) div 5 + v div 6, so edges fade to the same light grey as the
// middle. An opaque pixel's channel v simply becomes 204 + v div 6 (for a = 255).
platform::Color32 DisabledPixel(platform::Color32 pixel);
// Disabled as the system dims: a quarter of the way to white, v + (255 - v) div 4.
platform::Color32 DisabledBlendPixel(platform::Color32 pixel);
// Grey: the luminance (77 R + 150 G + 29 B) / 256 in every channel.
platform::Color32 GrayPixel(platform::Color32 pixel);

// The hot look: the image over a white glow that follows its alpha. The glow reaches
// GlowRadius(cell) pixels beyond the image and fades linearly with the distance d from a pixel of
// alpha a: a * (r + 1 - d) / (r + 1) at half strength, within the image's own bounds.
int GlowRadius(int cellSize);
platform::Bitmap32 GlowImage(const platform::Bitmap32& image, int radius);

// Draws one image of any toolkit list; nullptr means the shared 16-pixel list (nothing when it is
// empty too), a negative index draws nothing.
void DrawListImage(const TZuImageList* list, platform::Bitmap32& target, int x, int y, int index,
                   bool enabled, bool hot, bool gray);
#ifdef _WIN32
void DrawListImage(const TZuImageList* list, platform::Canvas& canvas, int x, int y, int index,
                   bool enabled, bool hot, bool gray);
#endif

}  // namespace zu

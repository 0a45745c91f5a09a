#pragma once
// GDI drawing: fonts, text output and measuring, lines, fills, clipping and the shell's system
// icons. Every GDI object is owned by a scoped owner and every object selected into a device
// context is deselected again when the canvas ends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Messages.h"

struct HRGN__;

namespace platform {

// An owned clipping region.
class Region {
public:
    static Region FromRect(const Rect& rect);
    static Region FromRoundRect(const Rect& rect, int ellipseWidth, int ellipseHeight);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;
    ~Region();
    enum class Combine { And, Or, Xor, Diff };
    void CombineWith(const Region& other, Combine mode);
    bool Contains(Point p) const;
    Rect Box() const;
    HRGN__* Handle() const;

private:
    struct Owner;  // the region's handle owner (Canvas_win.cpp)
    explicit Region(std::unique_ptr<Owner> owner);
    std::unique_ptr<Owner> owner_;
};

enum class BrushStyle { Solid, Clear };
enum class PenStyle { Solid, Dash, Dot, Clear };

class Canvas {
public:
    // Draws on a device context that somebody else owns (a paint, a printer).
    explicit Canvas(DCHandle dc);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    DCHandle Handle() const { return dc_; }

    const FontSpec& GetFont() const { return font_; }
    void SetFont(const FontSpec& font);
    void SetFontColor(Color color);
    Color BrushColor() const { return brushColor_; }
    void SetBrush(Color color, BrushStyle style = BrushStyle::Solid);
    void SetPen(Color color, int width = 1, PenStyle style = PenStyle::Solid);

    void WriteText(int x, int y, const std::u16string& text);
    // Text clipped to the rectangle (opaque background unless the brush is clear).
    void TextRect(const Rect& rect, int x, int y, const std::u16string& text);
    // Text in the current font and the given colour standing on the baseline y, clipped to clip;
    // the background stays as it is.
    void BaselineText(int x, int baselineY, std::u16string_view text, Color color,
                      const Rect& clip);
    Size TextExtent(const std::u16string& text);
    int TextWidth(const std::u16string& text) { return TextExtent(text).Cx; }
    int TextHeight(const std::u16string& text) { return TextExtent(text).Cy; }
    // Cumulative advances in the current font: widths[i] is the width of text[0..i].
    void TextAdvances(std::u16string_view text, std::vector<int>& widths);
    TextMetrics Metrics();

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // A solid 1-pixel line in the colour, the end point excluded; the pen stays as it is.
    void Line(Point from, Point to, Color color);
    void Rectangle(const Rect& rect);  // outlined with the pen, filled with the brush
    void FillRect(const Rect& rect);   // the brush only
    void FrameRect(const Rect& rect);  // one-pixel frame in the brush colour
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    // Clipping: replaces, narrows, or removes the clipping region of the context.
    void SetClipRegion(const Region& region);
    void IntersectClipRect(const Rect& rect);
    void RemoveClip();
    Rect ClipBox() const;
    // Clips to rect (logical coordinates) until the matching PopClip; combine intersects with the
    // clipping already there instead of replacing it. Clippings still pushed when the canvas ends
    // are popped then.
    void PushClip(const Rect& rect, bool combine);
    void PopClip();

    // Icons of the shell's system image list (small or large), at their natural size. The name is
    // an icon index, or a file or folder path: its icon, or its file type's when it does not
    // exist. Disabled icons are a monochrome mask in the button highlight colour moved by 1, 1,
    // under the same mask in the button shadow colour.
    Size SystemIconSize(bool large);
    void DrawSystemIcon(std::u16string_view name, bool large, int x, int y, bool enabled);

    // Saves and restores the context state (clipping, objects, colours) around a drawing step.
    class StateGuard {
    public:
        explicit StateGuard(Canvas& canvas);
        ~StateGuard();
        StateGuard(const StateGuard&) = delete;
        StateGuard& operator=(const StateGuard&) = delete;

    private:
        Canvas& canvas_;
        int saved_;
    };

protected:
    Canvas();
    void Attach(DCHandle dc);
    void Detach();

private:
    struct Objects;  // the GDI objects the canvas made and selected (Canvas_win.cpp)

    void SelectFont();
    void SelectPen();
    void SelectBrush();

    DCHandle dc_ = nullptr;
    std::unique_ptr<Objects> objects_;
    FontSpec font_;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    Color penColor_ = clBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
};

// A canvas on its own memory bitmap of the given size (white, 32-bit), for measuring and drawing
// off screen.
class MemoryCanvas : public Canvas {
public:
    MemoryCanvas(int width, int height);
    ~MemoryCanvas() override;

private:
    struct Surface;  // its memory context and bitmap (Canvas_win.cpp)
    std::unique_ptr<Surface> surface_;
};

}  // namespace platform

#pragma once
// GDI drawing: fonts, text output and measuring, lines, fills and clipping regions. Every GDI
// object is owned by a wrapper and every object selected into a device context is deselected
// again when the canvas ends.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/Messages.h"

struct HRGN__;
struct HPEN__;
struct HBRUSH__;
struct HBITMAP__;

namespace platform {

// A system colour becomes its present RGB value; clNone and clDefault become black.
Color ColorToRGB(Color color);

// An owned font handle made from a font description.
class Font {
public:
    explicit Font(const FontSpec& spec);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    FontHandle Handle() const { return handle_; }
    const FontSpec& Spec() const { return spec_; }

private:
    FontSpec spec_;
    FontHandle handle_ = nullptr;
};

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
    HRGN__* Handle() const { return handle_; }

private:
    explicit Region(HRGN__* handle) : handle_(handle) {}
    HRGN__* handle_ = nullptr;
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
    Size TextExtent(const std::u16string& text);
    int TextWidth(const std::u16string& text) { return TextExtent(text).Cx; }
    int TextHeight(const std::u16string& text) { return TextExtent(text).Cy; }
    TextMetrics Metrics();

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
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
    Canvas() = default;
    void Attach(DCHandle dc);
    void Detach();

private:
    void SelectFont();
    void SelectPen();
    void SelectBrush();

    DCHandle dc_ = nullptr;
    FontSpec font_;
    std::unique_ptr<Font> fontObject_;
    Color brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    Color penColor_ = clBlack;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    HPEN__* pen_ = nullptr;      // owned
    HBRUSH__* brush_ = nullptr;  // owned
    // What the context held before our objects were selected (HGDIOBJ).
    void* oldFont_ = nullptr;
    void* oldPen_ = nullptr;
    void* oldBrush_ = nullptr;
};

// A canvas on its own memory bitmap of the given size (white, 32-bit), for measuring and drawing
// off screen.
class MemoryCanvas : public Canvas {
public:
    MemoryCanvas(int width, int height);
    ~MemoryCanvas() override;

private:
    HBITMAP__* bitmap_ = nullptr;
    void* oldBitmap_ = nullptr;
};

}  // namespace platform

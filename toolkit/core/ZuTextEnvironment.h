#pragma once
// The text engine on the toolkit, as the engine's HtmlCanvas.h asks for it: its canvas over the
// platform's canvas, its image lists over the toolkit's image lists, and its environment over the
// core (font, DPI) and the shared image lists. Windows only (ZuTextEnvironment_win.cpp).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/htmltext/HtmlCanvas.h"

namespace zu {

// The engine's canvas over a platform canvas, which stays the caller's.
class TZuTextCanvas : public htmltext::THTCanvas {
public:
    explicit TZuTextCanvas(platform::Canvas& canvas) : FCanvas(canvas) {}
    platform::Canvas& Canvas() const { return FCanvas; }

    void SetFont(const platform::FontSpec& font) override;
    platform::TextMetrics TextMetrics() override;
    void MeasureText(std::u16string_view text, std::vector<int>& widths) override;
    void TextOut(int x, int baselineY, std::u16string_view text, platform::Color color,
                 const platform::Rect& clip) override;
    void Line(platform::Point from, platform::Point to, platform::Color color) override;
    platform::Size SystemIconSize(bool large) override;
    void DrawSystemIcon(std::u16string_view name, bool large, int x, int y, bool enabled) override;
    void PushClip(const platform::Rect& rect, bool combine) override;
    void PopClip() override;

private:
    platform::Canvas& FCanvas;
};

// A toolkit image list as the engine sees it; the list stays its owner's. It draws only on a
// TZuTextCanvas, with the list's own drawing (normal or disabled).
class TZuTextImageList : public htmltext::THTImageList {
public:
    explicit TZuTextImageList(const TZuImageList* list = nullptr) : FList(list) {}
    const TZuImageList* List() const { return FList; }
    void SetList(const TZuImageList* list) { FList = list; }

    int Width() const override { return FList ? FList->Width() : 0; }
    int Height() const override { return FList ? FList->Height() : 0; }
    void Draw(htmltext::THTCanvas& canvas, int x, int y, int index, bool enabled) const override;

private:
    const TZuImageList* FList;
};

// The core font and DPI of GetCore(), measuring on a memory canvas of its own, and the toolkit's
// shared image lists (none while a list is empty).
class TZuTextEnvironment : public htmltext::THTEnvironment {
public:
    TZuTextEnvironment();
    htmltext::THTCanvas& Measurer() override { return FMeasurer; }
    std::u16string CoreFontName() override;
    int CoreFontHeight() override;
    int DpiPix(int designPixels) override;
    const htmltext::THTImageList* SharedImageList(TCoreImageListType type) override;

private:
    platform::MemoryCanvas FMeasuringCanvas;
    TZuTextCanvas FMeasurer;
    std::array<TZuTextImageList, 3> FSharedLists;
};

// Makes the toolkit's environment (one for the whole program) the text engine's. Called at the
// program's start, before the first text is made: a text keeps the environment it was made with.
void InstallTextEnvironment();

}  // namespace zu

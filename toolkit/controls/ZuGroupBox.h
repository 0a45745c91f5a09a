#pragma once
// The group box: an etched frame (or a header or detail line) with a caption that interrupts it.

#include <string>

#include "toolkit/controls/ZuPanelStyleCtrl.h"

namespace zu {

enum TGroupBoxStyle { gpBox, gpHeader, gpDetail };

// ---- Rules that need no window.

// Where the caption of a group box stands: the box's width, the caption's band height h, the
// width of a space s and the caption's needed width.
platform::Rect GroupBoxCaptionRect(int width, int h, int s, int needed, TAlignFlags alignment);

class TCustomZuGroupBox : public TCustomZuGroupBoxStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    TGroupBoxStyle GroupStyle() const { return FStyle; }
    void SetGroupStyle(TGroupBoxStyle value);
    // The height of the caption band: the caption font's "0yŠ", at least 16.
    int CaptionBandHeight() const;
    // Where a radio group's buttons start: the band of the core font's "0yŠ", at least 16, and
    // 2 more. The buttons line up the same in every group, whatever font the caption has.
    int ButtonsTop() const;

protected:
    TCustomZuGroupBox(platform::Component* owner, platform::Window* parent,
                      std::u16string className);
    TZuCaptionClass GetCaptionClass() const override;
    void UpdateCaptionFont(platform::FontSpec& font) override;
    void PaintGroupBox(platform::Canvas& canvas) override;
    void AdjustClientRect(platform::Rect& rect) const override;
    platform::FontSpec CaptionFontSpec() const;

private:
    void PaintFrame(platform::Canvas& canvas, int h, platform::Color light, platform::Color shadow);

    TGroupBoxStyle FStyle = gpBox;
};

class TZuGroupBox : public TCustomZuGroupBox {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuGroupBox(platform::Component* owner, platform::Window* parent)
        : TCustomZuGroupBox(owner, parent, u"TZuGroupBox") {}
};

}  // namespace zu

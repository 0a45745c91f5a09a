#pragma once
// The "Basic" style, the default one, and its painter families: buttons (and the small repeat and
// open buttons inside edit and combo controls), tabs and tab strips, check and radio glyphs, and
// panels. The other styles derive their painters from these.

#include "toolkit/style/ZuStyle.h"

namespace zu {

// ---- The painters' own numbers: where in a sheet they cut their samples (cellX: the state
// cell's left edge), and the drop-down part of buttons.

// A button cell: 3-pixel frame, body sample at x + 3, divider sample at x + 47, drop-down body
// sample at x + 50, right column at x + 61; middle band rows 3 to 60.
TZuImageParts ButtonImageParts(int cellX, int bodySampleWidth, int dropDownWidth);
// The small buttons: the divider column of a button cell and its narrow drop-down body, rows 2 to
// 61, no top, bottom or right.
TZuImageParts TimerButtonImageParts(int cellX, int bodySampleWidth);
TZuImageParts TabImageParts(int cellX);
// The tab strip's bottom line: a 2 x 1 sample stretched along the bottom edge.
TZuImageParts TabStripLineParts();
// The drop-down part on a button (imageWidth: the shared 16-pixel list's image width, 0 when
// it holds no images) and the right margin the button keeps for it.
int ButtonDropDownWidth(TZuBtnStyle style, int imageWidth);
int ButtonSXc(TZuBtnStyle style, int imageWidth);
// The drop-down arrow, an image of the shared 16-pixel list, 3 pixels from the right edge and
// centred vertically.
constexpr int kButtonDropDownArrowImage = 359;
platform::Point ButtonDropDownArrowPos(const platform::Rect& paintRect, int imageWidth,
                                       int imageHeight);

// Buttons: the eleven-part body cut from a button sheet's state cell, with the drop-down part
// and its arrow for combo-like and menu buttons.
class TZuStyleComponentButtonBasic : public TZuStyleComponent {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentButtonBasic";
    using TZuStyleComponent::TZuStyleComponent;

    void DrawBody() override;
    platform::Rect GetFocusRect() const override;
    int GetSXa() const override { return 3; }
    int GetSXc() const override;
    int GetSX1() const override { return Margin(); }
    int GetSX3() const override { return GetSXc() + Margin(); }
    int GetSY1() const override { return Margin(); }
    int GetSY3() const override { return Margin(); }

    virtual const char16_t* GetImageName() const;
    virtual void DrawParts(TZuStyleComponentParts parts);
    virtual int GetBodySampleWidth() const { return 3; }

    // The x of the state cell for the given parts (registers the hot object).
    int GetStateImageX(TZuStyleComponentParts parts);
    // The width of the drop-down part on the control.
    int DropDownWidth() const;

private:
    int Margin() const { return GetIsFocusAnytimeVisible() ? 5 : 2; }
};

// The small buttons inside edit and combo controls: only the divider column and the narrow
// drop-down body of a button cell; they never show a focus frame.
class TZuStyleComponentTimerButtonBasic : public TZuStyleComponentButtonBasic {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentTimerButtonBasic";
    using TZuStyleComponentButtonBasic::TZuStyleComponentButtonBasic;

    void DrawParts(TZuStyleComponentParts parts) override;
    int GetBodySampleWidth() const override { return 11; }
    platform::Rect GetClientRectFor(const platform::Rect& paintRect) const override;
    bool GetIsFocusAnytimeVisible() const override { return false; }
};

// Tabs of a tab strip, from the tab sheet.
class TZuStyleComponentCTabBasic : public TZuStyleComponent {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentCTabBasic";
    using TZuStyleComponent::TZuStyleComponent;

    void DrawBody() override;
    platform::Rect GetFocusRect() const override;
    int GetSXa() const override { return 3; }
    int GetSX1() const override { return GetIsFocusAnytimeVisible() ? 6 : 4; }
    int GetSX3() const override { return GetIsFocusAnytimeVisible() ? 6 : 4; }
    int GetSY1() const override { return GetIsFocusAnytimeVisible() ? 7 : 5; }
    int GetSY3() const override { return GetIsFocusAnytimeVisible() ? 5 : 3; }
    int GetHSpacing() const override { return -1; }

    virtual const char16_t* GetImageName() const;
    virtual int GetStateImageX(TZuStyleComponentParts parts);
    virtual int GetSX1F() const { return 3; }
    virtual int GetSX3F() const { return 3; }
};

// The strip under the tabs: only its bottom line.
class TZuStyleComponentCoolTabsBasic : public TZuStyleComponent {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentCoolTabsBasic";
    using TZuStyleComponent::TZuStyleComponent;

    bool KeepsTransparency() const override { return true; }
    void DrawBody() override;
    virtual const char16_t* GetImageName() const;
};

// Check boxes: the parent's background is the body; the glyph is drawn in layers (frame,
// outline, mark) scaled from its 13-pixel design size to the screen DPI.
class TZuStyleComponentCheckBoxBasic : public TZuStyleComponent {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentCheckBoxBasic";
    using TZuStyleComponent::TZuStyleComponent;

    bool KeepsTransparency() const override { return true; }
    void DrawBody() override {}
    void PaintOverlay() override;
    platform::Rect GetControlIconRect() const override;
    platform::Rect GetFocusRect() const override { return ControlFocusRect1(); }
    platform::Rect GetFocusRect2() const override { return ControlFocusRect2(); }
    platform::Rect GetClientRectFor(const platform::Rect& paintRect) const override;

    virtual int GetGlyphRow() const { return 0; }
    virtual int GetGlyphWidth() const { return 13; }
    virtual int GetGlyphHeight() const { return GetGlyphWidth(); }

private:
    int GlyphScreenWidth() const;
    int GlyphScreenHeight() const;
    int FirstLineHeight() const;
};

class TZuStyleComponentRadioButtonBasic : public TZuStyleComponentCheckBoxBasic {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentRadioButtonBasic";
    using TZuStyleComponentCheckBoxBasic::TZuStyleComponentCheckBoxBasic;

    int GetGlyphRow() const override { return 16; }
};

// Panels: filled with the style's colour, which the panel control then takes.
class TZuStyleComponentPanelBasic : public TZuStyleComponent {
public:
    static constexpr const char16_t* ClassName = u"TZuStyleComponentPanelBasic";
    using TZuStyleComponent::TZuStyleComponent;

    void DrawBody() override;
    virtual void FillBackground();
    virtual platform::Color StyleColor() const { return 0xF0F0F0; }
};

class TZuStyleBasic : public TZuStyle {
public:
    TZuStyleBasic();
};

}  // namespace zu

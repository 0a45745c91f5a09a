#pragma once
// Captions: every text a toolkit control shows as its caption goes through a caption object that
// owns a text object of the HTML-subset engine (the marked-up kind with HTMLEnabled, the plain
// kind otherwise) and adds vertical alignment, shading, the font rule (always the core font,
// coloured by the owning control), painting, measuring and link hit tests.
//
// Also here: the rules that need no window (vertical offset, automatic size, the geometry of the
// label of labeled edits), shared by the captioned controls.

#include <functional>
#include <memory>
#include <string>

#include "platform/Control.h"
#include "platform/Timer.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace zu {

// ---- Rules that need no window.

// The vertical offset of a text of `neededHeight` in a rectangle of `rectHeight`: 0 at the top,
// the whole difference at the bottom, half of it (truncated toward zero) centred; negative when
// the text is taller than the rectangle, so that it is cut equally at top and bottom.
int CaptionVerticalOffset(TAlignmentVert alignment, int rectHeight, int neededHeight);

// Which extents automatic size may change: the width when the control is not stretched
// horizontally by its alignment and the type asks for it, the height likewise.
struct TAutoSizeDirections {
    bool Horizontal = false;
    bool Vertical = false;
    friend bool operator==(const TAutoSizeDirections&, const TAutoSizeDirections&) = default;
};
TAutoSizeDirections AutoSizeDirections(platform::Align align, TAutoSizeType type);
// The rectangle a text is measured in: the client rectangle, reaching as far as the parent's
// size in the directions automatic size may change.
platform::Rect AutoSizeMeasureRect(const platform::Rect& client, TAutoSizeDirections directions,
                                   platform::Size parent);
// The bounds a control takes for its text's needed rectangle: the needed extent in the
// directions automatic size may change, the present one in the others; a control that grows or
// shrinks stays anchored by its alignment (right or centre, bottom or centre).
platform::Rect AutoSizeBounds(const platform::Rect& bounds, const platform::Rect& needed,
                              TAutoSizeDirections directions, TAlignFlags alignmentHorz,
                              TAlignmentVert alignmentVert);

// The label of a labeled edit: where it stands and how much room it takes (pixels).
struct TLabelGeometry {
    bool Visible = true;
    TLabelPosition Position = lpLeft;
    int Width = 100;
    int Height = 16;
    int Spacing = 4;     // between a side label and the edit field
    int TopSpacing = 2;  // a side label's text starts this much lower
};
// The geometry with the spacings at the core's DPI (4 and 2 design pixels).
TLabelGeometry LabelGeometryAtDPI(bool visible, TLabelPosition position, int width, int height);
// All three derive from a rectangle R of the owner's window. An invisible label has empty text
// and area rectangles and takes no room.
platform::Rect LabelTextRect(const platform::Rect& r, const TLabelGeometry& label);
platform::Rect LabelAreaRect(const platform::Rect& r, const TLabelGeometry& label);
platform::Rect ShrinkByLabel(const platform::Rect& r, const TLabelGeometry& label);
// A label on the left hugs the edit field; the others start at their left edge.
TAlignFlags LabelHAlign(TLabelPosition position);

// ---- The caption object.

class TZuCaptionedComponentCaption;

using TAnchorClickEvent =
    std::function<void(platform::Component* sender, const std::u16string& anchor)>;
using TAnchorHintEvent = std::function<void(platform::Component* sender, std::u16string& anchor)>;
// The events a caption asks its control (set by the control, never by users).
using TSetHotURLEvent =
    std::function<void(TZuCaptionedComponentCaption& sender, const std::u16string& url)>;
using TGetImageListEvent =
    std::function<const htmltext::THTImageList*(TZuCaptionedComponentCaption& sender)>;
using TGetCaptionTextEvent = std::function<std::u16string(TZuCaptionedComponentCaption& sender)>;
// The control changes what it needs of the font (most only its colour).
using TUpdateFontEvent = std::function<void(
    TZuCaptionedComponentCaption& sender, bool resetCaptionTextElement, platform::FontSpec& font)>;

// What a caption variant starts with (and reports while it has no text object).
struct TZuCaptionDefaults {
    bool WordWrap = false;
    TAlignFlags AlignmentHorz = afLeft;
    TAlignmentVert AlignmentVert = taCenterVert;
    TTextEllipsis TextEllipsis = teNone;
};

class TZuCaptionedComponentCaption {
public:
    static constexpr TZuCaptionDefaults Defaults{};

    // `directOwner` is the object the caption belongs to, `ownerControl` the control that shows
    // it (invalidated and repainted); both outlive the caption.
    TZuCaptionedComponentCaption(TZuStyledObject* directOwner, TZuStyledObject* ownerControl);
    virtual ~TZuCaptionedComponentCaption();
    TZuCaptionedComponentCaption(const TZuCaptionedComponentCaption&) = delete;
    TZuCaptionedComponentCaption& operator=(const TZuCaptionedComponentCaption&) = delete;

    TZuStyledObject* DirectOwner() const { return FDirectOwner; }
    TZuStyledObject* OwnerControl() const { return FOwnerControl; }

    bool HTMLEnabled() const;
    void SetHTMLEnabled(bool value);
    bool ShowAccelChar() const;
    void SetShowAccelChar(bool value);
    bool WordWrap() const;
    void SetWordWrap(bool value);
    TAlignFlags AlignmentHorz() const;
    void SetAlignmentHorz(TAlignFlags value);
    TAlignmentVert AlignmentVert() const { return FAlignmentVert; }
    void SetAlignmentVert(TAlignmentVert value);
    TShadeMode ShadeMode() const { return FShadeMode; }
    void SetShadeMode(TShadeMode value);
    const TShiftOutline& ShiftOutline() const { return FShiftOutline; }
    void SetShiftOutline(const TShiftOutline& value);
    TTextEllipsis TextEllipsis() const;
    void SetTextEllipsis(TTextEllipsis value);
    bool Ripple() const;
    void SetRipple(bool value);
    platform::Color RippleColor() const;
    void SetRippleColor(platform::Color value);

    // The text object (always present).
    htmltext::THTMLTextString& CaptionText() const { return *FCaptionText; }

    // The core font in black, changed by OnUpdateFont, becomes the text's initial font; with
    // `resetCaptionTextElement` the control is repainted.
    void DoUpdateFont(bool resetCaptionTextElement);
    void SetPaintRect(const platform::Rect& r);
    // Paints the text in `paintRect`, placed vertically by AlignmentVert; the link under
    // `mousePt` goes to OnSetHotURL. `colorBtnHighlight` and `colorBtnShadow` emboss disabled
    // text.
    void PaintTo(htmltext::THTCanvas& canvas, const platform::Rect& paintRect, bool enabled,
                 platform::Color colorBtnHighlight, platform::Color colorBtnShadow,
                 platform::Point mousePt);
#ifdef _WIN32
    void PaintTo(platform::Canvas& canvas, const platform::Rect& paintRect, bool enabled,
                 platform::Color colorBtnHighlight, platform::Color colorBtnShadow,
                 platform::Point mousePt);
#endif
    platform::Rect NeededRect();
    platform::Rect NeededRectFor(const platform::Rect& paintRect);
    // The accelerator characters of the text (upper case).
    const std::u16string& AcceleratorList();
    bool IsAnchor(platform::Point mousePoint, std::u16string& mouseURL);
    // Opens a link through the text engine's checks.
    static void ExecuteAnchor(const std::u16string& url);
    // Copies the text, its settings, the vertical alignment, shading and the HTML switch.
    void Assign(const TZuCaptionedComponentCaption& source);

    TSetHotURLEvent OnSetHotURL;
    TGetImageListEvent OnGetImageList;
    TGetCaptionTextEvent OnGetCaptionText;
    TUpdateFontEvent OnUpdateFont;

protected:
    TZuCaptionedComponentCaption(TZuStyledObject* directOwner, TZuStyledObject* ownerControl,
                                 const TZuCaptionDefaults& defaults);
    // Whether the text object may clip its painting with a region of its own.
    virtual bool CanCreateRegion() const {
        return false;
    }

private:
    void InvalidateOwner();
    // Sets a setting of the text object when it differs, then invalidates the owner.
    template <class T, class Get, class Set>
    void SetTextSetting(const T& value, Get get, Set set);

    TZuStyledObject* FDirectOwner;
    TZuStyledObject* FOwnerControl;
    TZuCaptionDefaults FDefaults;
    TAlignmentVert FAlignmentVert;
    TShadeMode FShadeMode = shmNone;
    TShiftOutline FShiftOutline;
    std::unique_ptr<htmltext::THTMLTextString> FCaptionText;
};

// Gives a text its initial font, touching only what differs: every change throws the text's parse
// and layout away.
void SetInitialFont(htmltext::THTMLTextString& text, std::u16string name, int height,
                    platform::Color color, platform::FontStyles style);

// The variants differ only in their defaults (and their ancestry).
template <class Base, bool WW, TAlignFlags AH, TAlignmentVert AV, TTextEllipsis TE>
class TZuCaptionVariant : public Base {
public:
    static constexpr TZuCaptionDefaults Defaults{WW, AH, AV, TE};
    TZuCaptionVariant(TZuStyledObject* directOwner, TZuStyledObject* ownerControl)
        : Base(directOwner, ownerControl, Defaults) {}

protected:
    TZuCaptionVariant(TZuStyledObject* directOwner, TZuStyledObject* ownerControl,
                      const TZuCaptionDefaults& defaults)
        : Base(directOwner, ownerControl, defaults) {}
};

using TZuCaptionedComponentCaptionWWfAl =
    TZuCaptionVariant<TZuCaptionedComponentCaption, false, afLeft, taCenterVert, teNone>;
using TZuCaptionedComponentCaptionWWfAlAVt =
    TZuCaptionVariant<TZuCaptionedComponentCaption, false, afLeft, taTopJustify, teNone>;
using TZuCaptionedComponentCaptionWWfAc =
    TZuCaptionVariant<TZuCaptionedComponentCaption, false, afCenter, taCenterVert, teNone>;
using TZuCaptionedComponentCaptionWWfAlTEe =
    TZuCaptionVariant<TZuCaptionedComponentCaption, false, afLeft, taCenterVert, teEnd>;
using TZuCaptionedComponentCaptionWWtAlTEe =
    TZuCaptionVariant<TZuCaptionedComponentCaption, true, afLeft, taCenterVert, teEnd>;
using TZuCaptionedComponentCaptionWWtAlAVtTEeRGNf =
    TZuCaptionVariant<TZuCaptionedComponentCaptionWWtAlTEe, true, afLeft, taTopJustify, teEnd>;
using TZuCaptionedComponentCaptionWWtArTEe =
    TZuCaptionVariant<TZuCaptionedComponentCaption, true, afRight, taCenterVert, teEnd>;
using TZuCaptionedComponentCaptionWWtArAVtTEeRGNf =
    TZuCaptionVariant<TZuCaptionedComponentCaptionWWtArTEe, true, afRight, taTopJustify, teEnd>;
using TZuCaptionedComponentCaptionWWtAcTEe =
    TZuCaptionVariant<TZuCaptionedComponentCaption, true, afCenter, taCenterVert, teEnd>;

// The "virtual constructor": a control names the variant it wants by one of these.
using TZuCaptionClass = std::unique_ptr<TZuCaptionedComponentCaption> (*)(
    TZuStyledObject* directOwner, TZuStyledObject* ownerControl);
template <class T>
std::unique_ptr<TZuCaptionedComponentCaption> CreateCaptionOf(TZuStyledObject* directOwner,
                                                              TZuStyledObject* ownerControl) {
    return std::make_unique<T>(directOwner, ownerControl);
}

// ---- What captioned controls share: links, blinking, the caption's own image list.

class TZuImageList;

// The events of a caption's links, as captioned controls publish them.
struct TZuAnchorEvents {
    TAnchorHintEvent OnAnchorHint;
    TAnchorClickEvent OnAnchorEnter;
    TAnchorClickEvent OnAnchorExit;
    TAnchorClickEvent OnAnchorClick;
};

// The links of a caption under the pointer, for the control that shows it: the hand cursor with
// the enter and exit events, the click that reports a link or opens it, and the link as the hint.
class TZuCaptionLinks {
public:
    TZuCaptionLinks(platform::Control& control, const TZuAnchorEvents& events)
        : FControl(control), FEvents(events) {}

    // The link under the pointer (empty when none).
    const std::u16string& HotURL() const { return FHotURL; }
    void SetHotURL(const std::u16string& url) { FHotURL = url; }
    void MouseMove(TZuCaptionedComponentCaption& caption, platform::Point p);
    // The pointer moved; `url` is the link under it (empty: none), for a control whose text is
    // not a caption object.
    void MoveToURL(const std::u16string& url);
    void MouseUp(TZuCaptionedComponentCaption& caption, platform::Point p);
    // The pointer left the control; leaving it straight from a link leaves the link too, so
    // that every enter has its exit and the hand does not come back with the pointer.
    void MouseLeft();
    // The link as the hint, 10 pixels right of and above the pointer (none when OnAnchorHint
    // empties it); only while a link is under the pointer.
    bool OnLink() const { return !FHotURL.empty(); }
    bool LinkHint(platform::Point clientPos, platform::HintInfo& info) const;

private:
    void LeaveAnchor();

    platform::Control& FControl;
    const TZuAnchorEvents& FEvents;
    std::u16string FHotURL;
    std::u16string FOldHotURL;
};

// A caption's blinking: a timer of its own flips the phase and repaints; in phase 1 the caption
// takes the blink colour.
class TZuCaptionBlink {
public:
    explicit TZuCaptionBlink(std::function<void()> repaint) : FRepaint(std::move(repaint)) {}

    bool Blink() const { return FBlink; }
    // In design mode the setting is only stored.
    void SetBlink(bool value, bool designing);
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    platform::Color Color() const { return FColor; }
    void SetColor(platform::Color value) { FColor = value; }
    // 0 or 1.
    int State() const { return FState; }
    // The caption's font colour in the present phase.
    void ApplyTo(platform::Color& fontColor) const {
        if (FState == 1) fontColor = FColor;
    }

private:
    std::function<void()> FRepaint;
    bool FBlink = false;
    int FInterval = 500;
    platform::Color FColor = platform::clRed;
    std::unique_ptr<platform::Timer> FTimer;
    int FState = 0;
};

// A captioned control's own image list for the images of its caption, watched by a change link
// and a free notification (a freed list is forgotten); `changed` runs after every change.
class TZuCaptionImageList {
public:
    TZuCaptionImageList(platform::Component& owner, std::function<void()> changed);
    ~TZuCaptionImageList();
    TZuCaptionImageList(const TZuCaptionImageList&) = delete;
    TZuCaptionImageList& operator=(const TZuCaptionImageList&) = delete;

    TZuImageList* List() const { return FList.Get(); }
    void SetList(TZuImageList* value);
    // The list as the text engine sees it (nullptr without a list).
    const htmltext::THTImageList* ForText() const;
    // From the owner's Notification: a component went away.
    void Removed(platform::Component* component);

private:
    std::function<void()> FChanged;
    TZuImageListRef FList;
    std::unique_ptr<htmltext::THTImageList> FForText;
};

// ---- Windowless controls with a caption (labels).

class TZuGraphicControlWithCaption : public TZuGraphicControl, public TZuAnchorEvents {
public:
    ~TZuGraphicControlWithCaption() override;

    TZuCaptionedComponentCaption& CaptionInfo() const { return *FCaptionInfo; }
    TZuCaptionClass GetCaptionClass() const { return FCaptionClass; }

    // The caption is the window text: setting either one shows the new text.
    std::u16string Caption() const { return platform::Window::Caption(); }
    void SetCaption(const std::u16string& value);
    // The text as shown (markup interpreted).
    std::u16string PlainText() const;
    void DescribeAccessible(TZuAccessibleInfo& info) const override;
    void DoAccessibleDefaultAction() override;
    const std::u16string& CaptionFormat() const { return FCaptionFormat; }
    void SetCaptionFormat(const std::u16string& value) { FCaptionFormat = value; }

    // The caption's settings, as the control publishes them.
    bool HTMLEnabled() const { return FCaptionInfo->HTMLEnabled(); }
    void SetHTMLEnabled(bool value) { FCaptionInfo->SetHTMLEnabled(value); }
    TAlignFlags AlignmentHorz() const { return FCaptionInfo->AlignmentHorz(); }
    void SetAlignmentHorz(TAlignFlags value) { FCaptionInfo->SetAlignmentHorz(value); }
    TAlignmentVert AlignmentVert() const { return FCaptionInfo->AlignmentVert(); }
    void SetAlignmentVert(TAlignmentVert value) { FCaptionInfo->SetAlignmentVert(value); }
    TShadeMode ShadeMode() const { return FCaptionInfo->ShadeMode(); }
    void SetShadeMode(TShadeMode value) { FCaptionInfo->SetShadeMode(value); }
    bool WordWrap() const { return FCaptionInfo->WordWrap(); }
    void SetWordWrap(bool value) { FCaptionInfo->SetWordWrap(value); }
    TTextEllipsis Ellipsis() const { return FCaptionInfo->TextEllipsis(); }
    void SetEllipsis(TTextEllipsis value) { FCaptionInfo->SetTextEllipsis(value); }

    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    TZuImageList* ImageListForControl() const { return FImageList.List(); }
    void SetImageListForControl(TZuImageList* value);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TAutoSizeType AutoSizeType() const { return FAutoSizeType; }
    void SetAutoSizeType(TAutoSizeType value);
    // Fits the control to its text where AutoSize allows it; every paint starts with it.
    void DoAutosize();

    bool Blink() const { return FBlink.Blink(); }
    void SetBlink(bool value) { FBlink.SetBlink(value, Designing()); }
    int BlinkInterval() const { return FBlink.Interval(); }
    void SetBlinkInterval(int value) { FBlink.SetInterval(value); }
    platform::Color BlinkColor() const { return FBlink.Color(); }
    void SetBlinkColor(platform::Color value);
    // 0 or 1; the text takes BlinkColor in phase 1.
    int BlinkState() const { return FBlink.State(); }

    // The control an accelerator of the caption (Alt + the character) gives the focus to.
    platform::Control* FocusControl() const { return FFocusControl; }
    void SetFocusControl(platform::Control* value);

    // The link under the pointer (empty when none).
    const std::u16string& HotURL() const { return FLinks.HotURL(); }

    // Hints draw their images from the control's own list when it has one.
    TZuImageList* ShowHintWithImageList1() const override {
        return FImageList.List() ? FImageList.List() : TZuGraphicControl::ShowHintWithImageList1();
    }

protected:
    TZuGraphicControlWithCaption(
        platform::Component* owner, platform::Window* parent, std::u16string className,
        TZuCaptionClass captionClass = &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAc>);

    // The caption's font: the blink colour in blink phase 1.
    virtual void UpdateFont(platform::FontSpec& font);
    virtual void CaptionChanged();
    void WndProc(platform::Message& message) override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    void MouseMove(uint32_t shift, int x, int y) override;
    void MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;
    bool DialogChar(char16_t ch, uint32_t shift) override;

private:
    void ImageListChanged();

    TZuCaptionClass FCaptionClass;
    std::unique_ptr<TZuCaptionedComponentCaption> FCaptionInfo;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuCaptionImageList FImageList;
    std::u16string FCaptionFormat;
    bool FAutoSize = false;
    TZuCaptionBlink FBlink;
    TAutoSizeType FAutoSizeType = asBoth;
    platform::Control* FFocusControl = nullptr;
    bool FInside = false;
    TZuCaptionLinks FLinks;
};

}  // namespace zu

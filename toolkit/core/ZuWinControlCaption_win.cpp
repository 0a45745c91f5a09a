#include <windows.h>

#include "platform/Control.h"
#include "toolkit/controls/ZuImageList.h"
#include "toolkit/controls/ZuTextEnvironment.h"
#include "toolkit/core/ZuWinControlCaption.h"

namespace zu {

// ---- TZuCaptionedComponentCaption on GDI

void TZuCaptionedComponentCaption::PaintTo(platform::Canvas& canvas,
                                           const platform::Rect& paintRect, bool enabled,
                                           platform::Color colorBtnHighlight,
                                           platform::Color colorBtnShadow,
                                           platform::Point mousePt) {
    TZuTextCanvas text(canvas);
    PaintTo(text, paintRect, enabled, colorBtnHighlight, colorBtnShadow, mousePt);
}

// ---- TZuGraphicControlWithCaption

TZuGraphicControlWithCaption::TZuGraphicControlWithCaption(platform::Component* owner,
                                                           platform::Window* parent,
                                                           std::u16string className,
                                                           TZuCaptionClass captionClass)
    : TZuGraphicControl(owner, parent, std::move(className)),
      FCaptionClass(captionClass),
      FCaptionInfo(captionClass(this, this)),
      FImageListForControl(*this, [this] { ImageListChanged(); }),
      FImageListForText(std::make_unique<TZuTextImageList>()) {
    FCaptionInfo->OnSetHotURL = [this](TZuCaptionedComponentCaption&, const std::u16string& url) {
        FAnchors.SetHotURL(url);
    };
    FCaptionInfo->OnGetImageList =
        [this](TZuCaptionedComponentCaption&) -> const htmltext::THTImageList* {
        return FImageListForControl.Get() ? FImageListForText.get() : nullptr;
    };
    FCaptionInfo->OnGetCaptionText = [this](TZuCaptionedComponentCaption&) { return Caption(); };
    FCaptionInfo->OnUpdateFont = [this](TZuCaptionedComponentCaption&, bool reset,
                                        std::u16string& name, int& height, platform::Color& color,
                                        platform::FontStyles& style) {
        UpdateFont(reset, name, height, color, style);
    };
}

TZuGraphicControlWithCaption::~TZuGraphicControlWithCaption() {
    SetImageListForControl(nullptr);
    SetFocusControl(nullptr);
    FBlinkTimer.reset();
}

void TZuGraphicControlWithCaption::SetCaption(const std::u16string& value) {
    // With a window the text arrives as WM_SETTEXT, which updates the caption.
    const bool viaWindow = HandleAllocated();
    platform::Window::SetCaption(value);
    if (!viaWindow) CaptionChanged();
}

std::u16string TZuGraphicControlWithCaption::PlainText() const {
    FCaptionInfo->DoUpdateFont(false);
    return FCaptionInfo->CaptionText().PlainText();
}

void TZuGraphicControlWithCaption::CaptionChanged() {
    FCaptionInfo->CaptionText().SetValue(Caption());
    if (FAutoSize) {
        // A zero extent that automatic size may change becomes 1, so that a paint comes to
        // grow it.
        const TAutoSizeDirections directions = AutoSizeDirections(GetAlign(), FAutoSizeType);
        const platform::Rect b = BoundsRect();
        const int width = directions.Horizontal && b.Width() == 0 ? 1 : b.Width();
        const int height = directions.Vertical && b.Height() == 0 ? 1 : b.Height();
        if (width != b.Width() || height != b.Height()) SetBounds(b.left, b.top, width, height);
    }
    Invalidate();
}

void TZuGraphicControlWithCaption::WndProc(platform::Message& m) {
    TZuGraphicControl::WndProc(m);
    if (m.Msg == WM_SETTEXT) CaptionChanged();
}

void TZuGraphicControlWithCaption::UpdateFont(bool resetCaptionTextElement,
                                              std::u16string& fontName, int& fontHeight,
                                              platform::Color& fontColor,
                                              platform::FontStyles& fontStyle) {
    (void)resetCaptionTextElement;
    (void)fontName;
    (void)fontHeight;
    (void)fontStyle;
    if (FBlinkState == 1) fontColor = FBlinkColor;
}

// ---- Image lists

void TZuGraphicControlWithCaption::SetImageListForControlType(TCoreImageListType value) {
    FImageListForControlType = value;
    FCaptionInfo->CaptionText().SetImageListForControlType1(value);
    Invalidate();
}

void TZuGraphicControlWithCaption::SetImageListForControl(TZuImageList* value) {
    if (!FImageListForControl.Set(value)) return;
    static_cast<TZuTextImageList&>(*FImageListForText).SetList(value);
    ImageListChanged();
}

void TZuGraphicControlWithCaption::ImageListChanged() {
    FCaptionInfo->CaptionText().SetImageList(FCaptionInfo->OnGetImageList(*FCaptionInfo));
    Invalidate();
}

void TZuGraphicControlWithCaption::Notification(platform::Component* component,
                                                platform::Operation operation) {
    TZuGraphicControl::Notification(component, operation);
    if (operation != platform::Operation::Remove) return;
    if (FImageListForControl.Forget(component)) {
        static_cast<TZuTextImageList&>(*FImageListForText).SetList(nullptr);
        ImageListChanged();
    }
    if (component == FFocusControl) FFocusControl = nullptr;
}

// ---- Automatic size

void TZuGraphicControlWithCaption::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    Invalidate();
}

void TZuGraphicControlWithCaption::SetAutoSizeType(TAutoSizeType value) {
    if (value == FAutoSizeType) return;
    FAutoSizeType = value;
    Invalidate();
}

void TZuGraphicControlWithCaption::DoAutosize() {
    const platform::Rect bounds = BoundsRect();
    platform::Rect r{0, 0, bounds.Width(), bounds.Height()};
    const TAutoSizeDirections directions =
        FAutoSize ? AutoSizeDirections(GetAlign(), FAutoSizeType) : TAutoSizeDirections{};
    if (platform::Window* parent = Parent(); parent && FAutoSize) {
        const platform::Rect area = parent->ClientRect();
        r = AutoSizeMeasureRect(r, directions, {area.Width(), area.Height()});
    }
    const platform::Rect needed = FCaptionInfo->NeededRectFor(r);
    if (!FAutoSize || Loading()) return;
    const platform::Rect fitted =
        AutoSizeBounds(bounds, needed, directions, AlignmentHorz(), AlignmentVert());
    if (fitted != bounds) {
        SetBounds(fitted.left, fitted.top, fitted.Width(), fitted.Height());
        // An aligned control keeps its place at its parent's edge with the new size.
        if (GetAlign() != platform::Align::None && Parent())
            platform::Control::AlignChildren(*Parent());
    }
    FCaptionInfo->SetPaintRect({0, 0, fitted.Width(), fitted.Height()});
}

// ---- Blinking

void TZuGraphicControlWithCaption::SetBlink(bool value) {
    if (value == FBlink) return;
    FBlink = value;
    if (Designing()) return;
    FBlinkState = 0;
    if (value) {
        FBlinkTimer = std::make_unique<platform::Timer>();
        FBlinkTimer->SetInterval(static_cast<uint32_t>(FBlinkInterval));
        FBlinkTimer->SetOnTimer([this](platform::Component*) { BlinkTick(); });
        FBlinkTimer->SetEnabled(true);
    } else {
        FBlinkTimer.reset();
        Invalidate();
    }
}

void TZuGraphicControlWithCaption::SetBlinkInterval(int value) {
    FBlinkInterval = value;
    if (FBlinkTimer) FBlinkTimer->SetInterval(static_cast<uint32_t>(value));
}

void TZuGraphicControlWithCaption::SetBlinkColor(platform::Color value) {
    if (value == FBlinkColor) return;
    FBlinkColor = value;
    Invalidate();
}

void TZuGraphicControlWithCaption::BlinkTick() {
    FBlinkState = 1 - FBlinkState;
    FCaptionInfo->DoUpdateFont(true);
}

// ---- Links

void TZuAnchorHover::Move(platform::Control& control, const std::u16string& url,
                          const TAnchorClickEvent& onEnter, const TAnchorClickEvent& onExit) {
    FHotURL = url;
    if (url.empty()) {
        Leave(control, onExit);
        return;
    }
    if (control.GetCursor() != platform::Cursor::Default && url == FOldHotURL) return;
    platform::CancelHint();
    control.SetCursor(platform::Cursor::HandPoint);
    if (onEnter) onEnter(&control, url);
    FOldHotURL = url;
}

void TZuAnchorHover::Leave(platform::Control& control, const TAnchorClickEvent& onExit) {
    if (control.GetCursor() != platform::Cursor::HandPoint) return;
    control.SetCursor(platform::Cursor::Default);
    platform::CancelHint();
    if (onExit) onExit(&control, FOldHotURL);
}

bool TZuAnchorHover::LinkHint(platform::Control& control, platform::Point clientPos,
                              const TAnchorHintEvent& onHint, platform::HintInfo& info) const {
    std::u16string url = FHotURL;
    if (onHint) onHint(&control, url);
    info.Text = url;
    const platform::Point screen = control.ClientToScreen(clientPos);
    info.ScreenPos = {screen.X + 10, screen.Y - 10};
    return !info.Text.empty();
}

void TZuGraphicControlWithCaption::MouseMove(uint32_t shift, int x, int y) {
    std::u16string url;
    if (!FCaptionInfo->IsAnchor({x, y}, url)) url.clear();
    FAnchors.Move(*this, url, OnAnchorEnter, OnAnchorExit);
    TZuGraphicControl::MouseMove(shift, x, y);
}

void TZuGraphicControlWithCaption::MouseUp(platform::MouseButton button, uint32_t shift, int x,
                                           int y) {
    TZuGraphicControl::MouseUp(button, shift, x, y);
    std::u16string url;
    if (!FCaptionInfo->IsAnchor({x, y}, url)) return;
    if (OnAnchorClick)
        OnAnchorClick(this, url);
    else
        TZuCaptionedComponentCaption::ExecuteAnchor(url);
}

void TZuGraphicControlWithCaption::MouseEntered() {
    if (!Designing() && Enabled()) FInside = true;
    TZuGraphicControl::MouseEntered();
}

void TZuGraphicControlWithCaption::MouseLeft() {
    FAnchors.SetHotURL(u"");
    FInside = false;
    // Leaving the control straight from a link leaves the link too, so that every enter has its
    // exit and the hand does not come back with the pointer.
    FAnchors.Leave(*this, OnAnchorExit);
    TZuGraphicControl::MouseLeft();
}

bool TZuGraphicControlWithCaption::GetHintInfo(platform::Point clientPos,
                                               platform::HintInfo& info) {
    if (FAnchors.HotURL().empty()) return TZuGraphicControl::GetHintInfo(clientPos, info);
    return FAnchors.LinkHint(*this, clientPos, OnAnchorHint, info);
}

// ---- Accelerator

bool TZuGraphicControlWithCaption::DialogChar(char16_t ch, uint32_t shift) {
    if (Designing() || !FFocusControl) return false;
    if (shift != platform::ssAlt) return false;
    if (!Visible() || !Enabled() || !FFocusControl->Visible() || !FFocusControl->Enabled() ||
        !FFocusControl->CanFocus())
        return false;
    wchar_t upper = static_cast<wchar_t>(ch);
    CharUpperBuffW(&upper, 1);
    if (FCaptionInfo->AcceleratorList().find(static_cast<char16_t>(upper)) == std::u16string::npos)
        return false;
    FFocusControl->SetFocus();
    return true;
}

void TZuGraphicControlWithCaption::SetFocusControl(platform::Control* value) {
    if (value == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (value) value->FreeNotification(this);
}

}  // namespace zu

/*
 * Connects a caption of formatted text to a control drawn with GDI, adding links, blinking,
 * images, automatic size and an accelerator key. The control owns a caption object that calls back
 * for its text, images and font, while small helpers keep the link, blink and image list state.
 * Mouse input goes to the link helper, which asks the caption what lies under the point and then
 * sets the cursor and raises events. Setters for size and colour just store and invalidate;
 * DoAutosize later measures the caption and fits the bounds to it.
 */
#include <windows.h>

#include "platform/Control.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/core/ZuTextEnvironment.h"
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

// ---- TZuCaptionLinks

void TZuCaptionLinks::MouseMove(TZuCaptionedComponentCaption& caption, platform::Point p) {
    std::u16string url;
    // A miss empties url, and MoveToURL takes an empty string to mean that the mouse is off the
    // links.
    if (!caption.IsAnchor(p, url)) url.clear();
    MoveToURL(url);
}

// The cursor doubles as the record of whether a link has been entered. With the hand cursor on
// link A, further moves over A return early. After a leave the cursor is Default, so coming back
// to A raises OnAnchorEnter again although FOldHotURL still equals it. A direct step from A to B
// raises it too, because the URLs differ.
void TZuCaptionLinks::MoveToURL(const std::u16string& url) {
    if (url.empty()) {
        FHotURL.clear();
        LeaveAnchor();
        return;
    }
    FHotURL = url;
    if (FControl.GetCursor() != platform::Cursor::Default && url == FOldHotURL) return;
    platform::CancelHint();
    FControl.SetCursor(platform::Cursor::HandPoint);
    if (FEvents.OnAnchorEnter) FEvents.OnAnchorEnter(&FControl, url);
    FOldHotURL = url;
}

// Callers have cleared FHotURL by now, so the exit event names the link from FOldHotURL. Without
// the hand cursor no link is entered, which makes repeated calls over plain text do nothing.
void TZuCaptionLinks::LeaveAnchor() {
    if (FControl.GetCursor() != platform::Cursor::HandPoint) return;
    FControl.SetCursor(platform::Cursor::Default);
    platform::CancelHint();
    if (FEvents.OnAnchorExit) FEvents.OnAnchorExit(&FControl, FOldHotURL);
}

void TZuCaptionLinks::MouseUp(TZuCaptionedComponentCaption& caption, platform::Point p) {
    std::u16string url;
    if (!caption.IsAnchor(p, url)) return;
    // A click handler replaces the default action: ExecuteAnchor runs only when none is set.
    if (FEvents.OnAnchorClick)
        FEvents.OnAnchorClick(&FControl, url);
    else
        TZuCaptionedComponentCaption::ExecuteAnchor(url);
}

void TZuCaptionLinks::MouseLeft() {
    FHotURL.clear();
    LeaveAnchor();
}

// The handler works on a local copy, so FHotURL keeps the real link. A point that maps to screen
// position 100, 200 puts the hint at 110, 190. Empty text gives false, the answer for no hint.
bool TZuCaptionLinks::LinkHint(platform::Point clientPos, platform::HintInfo& info) const {
    std::u16string url = FHotURL;
    if (FEvents.OnAnchorHint) FEvents.OnAnchorHint(&FControl, url);
    info.Text = url;
    const platform::Point screen = FControl.ClientToScreen(clientPos);
    info.ScreenPos = {screen.X + 10, screen.Y - 10};
    return !info.Text.empty();
}

// ---- TZuCaptionBlink

void TZuCaptionBlink::SetBlink(bool value, bool designing) {
    if (value == FBlink) return;
    FBlink = value;
    // At design time the value is stored but no timer is started.
    if (designing) return;
    // The phase goes back to 0 before the repaint, so that switching off during phase 1 does not
    // leave the text painted in it.
    FState = 0;
    if (!value) {
        FTimer.reset();
        FRepaint();
        return;
    }
    FTimer = std::make_unique<platform::Timer>();
    FTimer->SetInterval(static_cast<uint32_t>(FInterval));
    // Each tick flips FState between 0 and 1. The callback holds this, so the object must not move
    // while its timer runs.
    FTimer->SetOnTimer([this](platform::Component*) {
        FState = 1 - FState;
        FRepaint();
    });
    FTimer->SetEnabled(true);
}

// A running timer takes the new interval at once; otherwise SetBlink reads FInterval when it next
// creates one.
void TZuCaptionBlink::SetInterval(int value) {
    FInterval = value;
    if (FTimer) FTimer->SetInterval(static_cast<uint32_t>(value));
}

// ---- TZuCaptionImageList

TZuCaptionImageList::TZuCaptionImageList(platform::Component& owner, std::function<void()> changed)
    : FChanged(std::move(changed)),
      FList(owner, [this] { FChanged(); }),
      FForText(std::make_unique<TZuTextImageList>()) {}

TZuCaptionImageList::~TZuCaptionImageList() = default;

// The adapter gets the new list before FChanged runs, because the callback may fetch the adapter
// through ForText straight away.
void TZuCaptionImageList::SetList(TZuImageList* value) {
    if (!FList.Set(value)) return;
    static_cast<TZuTextImageList&>(*FForText).SetList(value);
    FChanged();
}

// Without a list the caller gets null, not an adapter that has nothing behind it.
const htmltext::THTImageList* TZuCaptionImageList::ForText() const {
    return FList.Get() ? FForText.get() : nullptr;
}

// May be called for whatever component is going away; Forget returns false for one that is not the
// list held here. The adapter drops its pointer before anyone is told.
void TZuCaptionImageList::Removed(platform::Component* component) {
    if (!FList.Forget(component)) return;
    static_cast<TZuTextImageList&>(*FForText).SetList(nullptr);
    FChanged();
}

// ---- TZuGraphicControlWithCaption

TZuGraphicControlWithCaption::TZuGraphicControlWithCaption(platform::Component* owner,
                                                           platform::Window* parent,
                                                           std::u16string className,
                                                           TZuCaptionClass captionClass)
    : TZuGraphicControl(owner, parent, std::move(className)),
      FCaptionClass(captionClass),
      FCaptionInfo(captionClass(this, this)),
      FImageList(*this, [this] { ImageListChanged(); }),
      FBlink([this] { FCaptionInfo->DoUpdateFont(true); }),
      FLinks(*this, *this) {
    // These handlers let the caption fetch its text, images and font from the control and report
    // the hot link back. ImageListChanged calls OnGetImageList without testing it, so it has to be
    // set before an image list is assigned.
    FCaptionInfo->OnSetHotURL = [this](TZuCaptionedComponentCaption&, const std::u16string& url) {
        FLinks.SetHotURL(url);
    };
    FCaptionInfo->OnGetImageList = [this](TZuCaptionedComponentCaption&) {
        return FImageList.ForText();
    };
    FCaptionInfo->OnGetCaptionText = [this](TZuCaptionedComponentCaption&) { return Caption(); };
    FCaptionInfo->OnUpdateFont = [this](TZuCaptionedComponentCaption&, bool,
                                        platform::FontSpec& font) { UpdateFont(font); };
}

// Clearing the focus control withdraws the free notification, so that control no longer refers to
// this one.
TZuGraphicControlWithCaption::~TZuGraphicControlWithCaption() {
    SetFocusControl(nullptr);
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
        // With horizontal sizing allowed, a control of 0 by 20 becomes 1 by 20. An extent that
        // automatic size may not change stays at 0.
        if (width != b.Width() || height != b.Height()) SetBounds(b.left, b.top, width, height);
    }
    Invalidate();
}

// The base class handles the message first, so CaptionChanged reads Caption() after the new text
// has been taken in.
void TZuGraphicControlWithCaption::WndProc(platform::Message& m) {
    TZuGraphicControl::WndProc(m);
    if (m.Msg == WM_SETTEXT) CaptionChanged();
}

void TZuGraphicControlWithCaption::UpdateFont(platform::FontSpec& font) {
    FBlink.ApplyTo(font.FontColor);
}

// ---- Image lists

void TZuGraphicControlWithCaption::SetImageListForControlType(TCoreImageListType value) {
    FImageListForControlType = value;
    FCaptionInfo->CaptionText().SetImageListForControlType1(value);
    Invalidate();
}

void TZuGraphicControlWithCaption::SetImageListForControl(TZuImageList* value) {
    FImageList.SetList(value);
}

// Runs when the list is replaced, removed or itself reports a change. The text then receives the
// adapter, or null when no list is left.
void TZuGraphicControlWithCaption::ImageListChanged() {
    FCaptionInfo->CaptionText().SetImageList(FCaptionInfo->OnGetImageList(*FCaptionInfo));
    Invalidate();
}

void TZuGraphicControlWithCaption::Notification(platform::Component* component,
                                                platform::Operation operation) {
    TZuGraphicControl::Notification(component, operation);
    if (operation != platform::Operation::Remove) return;
    FImageList.Removed(component);
    // The component is already being removed, so the pointer is just dropped, without
    // RemoveFreeNotification.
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

// The caption is measured even when automatic size is off; the directions are then empty and the
// control's own extent is the measuring rectangle. With automatic size on, the parent's client
// area also goes into that rectangle.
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
    // During loading the bounds stay as they are being read in.
    if (!FAutoSize || Loading()) return;
    const platform::Rect fitted =
        AutoSizeBounds(bounds, needed, directions, AlignmentHorz(), AlignmentVert());
    if (fitted != bounds) {
        SetBounds(fitted.left, fitted.top, fitted.Width(), fitted.Height());
        // An aligned control keeps its place at its parent's edge with the new size.
        if (GetAlign() != platform::Align::None && Parent())
            platform::Control::AlignChildren(*Parent());
    }
    // The caption paints in the control's own coordinates, so the fitted rectangle is moved to
    // start at 0, 0.
    FCaptionInfo->SetPaintRect({0, 0, fitted.Width(), fitted.Height()});
}

// ---- Blinking

void TZuGraphicControlWithCaption::SetBlinkColor(platform::Color value) {
    if (value == FBlink.Color()) return;
    FBlink.SetColor(value);
    Invalidate();
}

// ---- Links

void TZuGraphicControlWithCaption::MouseMove(uint32_t shift, int x, int y) {
    FLinks.MouseMove(*FCaptionInfo, {x, y});
    TZuGraphicControl::MouseMove(shift, x, y);
}

void TZuGraphicControlWithCaption::MouseUp(platform::MouseButton button, uint32_t shift, int x,
                                           int y) {
    TZuGraphicControl::MouseUp(button, shift, x, y);
    FLinks.MouseUp(*FCaptionInfo, {x, y});
}

// FInside is set only for an enabled control at run time, but MouseLeft clears it without
// conditions, so disabling the control under the mouse cannot leave it set. The inherited call is
// needed as well: it starts the timer that notices the mouse leaving.
void TZuGraphicControlWithCaption::MouseEntered() {
    if (!Designing() && Enabled()) FInside = true;
    TZuGraphicControl::MouseEntered();
}

void TZuGraphicControlWithCaption::MouseLeft() {
    FInside = false;
    FLinks.MouseLeft();
    TZuGraphicControl::MouseLeft();
}

bool TZuGraphicControlWithCaption::GetHintInfo(platform::Point clientPos,
                                               platform::HintInfo& info) {
    // Over a link the answer is final: if the link's hint is empty, the control's own hint is not
    // shown instead.
    if (FLinks.OnLink()) return FLinks.LinkHint(clientPos, info);
    return TZuGraphicControl::GetHintInfo(clientPos, info);
}

// ---- Accelerator

bool TZuGraphicControlWithCaption::DialogChar(char16_t ch, uint32_t shift) {
    if (Designing() || !FFocusControl) return false;
    // Alt has to be the whole shift state; Ctrl+Alt, for example, is refused.
    if (shift != platform::ssAlt) return false;
    if (!Visible() || !Enabled() || !FFocusControl->Visible() || !FFocusControl->Enabled() ||
        !FFocusControl->CanFocus())
        return false;
    // The key is raised to upper case before the search, so Alt+s matches an S in the list, while
    // a digit is compared unchanged.
    wchar_t upper = static_cast<wchar_t>(ch);
    CharUpperBuffW(&upper, 1);
    if (FCaptionInfo->AcceleratorList().find(static_cast<char16_t>(upper)) == std::u16string::npos)
        return false;
    FFocusControl->SetFocus();
    return true;
}

// The free notification follows the pointer: the old control is released and the new one
// registered, so that Notification can clear FFocusControl when that control is destroyed.
void TZuGraphicControlWithCaption::SetFocusControl(platform::Control* value) {
    if (value == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (value) value->FreeNotification(this);
}

}  // namespace zu

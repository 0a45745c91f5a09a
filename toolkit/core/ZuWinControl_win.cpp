/*
 * Implements the layers of a window control: hints, settings and mouse tracking at the base, then
 * frame and invalidation, then read-only and tab stop handling, and finally colours that follow
 * the control's state. Frame setters make Windows ask for the client area again, and the same
 * widths later guide the painting of the frame. Invalidation and frame painting share the FBusy
 * flag, so neither starts inside the other on the same control. Colour changes meet in SetAColor,
 * which focus, enabled and read-only changes call and which painting calls once more.
 */
#include <windows.h>

#include <set>

#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuSharedImageLists.h"
#include "toolkit/core/ZuWinControl.h"

namespace zu {

namespace {

// The mouse position is polled at this interval, so a leave that only the timer notices is
// reported about 50 ms late at worst while messages are flowing.
constexpr uint32_t kLeaveWatchMs = 50;
constexpr platform::Color kDarkFrame = 0x404040;

// Controls alive now, so that an owner tag read from a hint never reaches a freed control.
std::set<const TZuBaseControl*>& LiveControls() {
    // Being local to the function, the set is built on first use, whatever the order in which
    // static objects elsewhere are initialized.
    static std::set<const TZuBaseControl*> live;
    return live;
}

// The address is widened to 64 bits, so a tag has the same type in 32-bit and 64-bit builds.
uint64_t IdentityOf(const TZuBaseControl* control) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(control));
}

// The canvas keeps this brush afterwards, so later drawing has to set its own.
void FillLine(platform::Canvas& canvas, const platform::Rect& r, platform::Color color) {
    canvas.SetBrush(color);
    canvas.FillRect(r);
}

// A 1-pixel ring: top and left in `topLeft`, bottom and right in `bottomRight`.
void Ring(platform::Canvas& canvas, const platform::Rect& r, platform::Color topLeft,
          platform::Color bottomRight) {
    // The order decides the shared corners: the bottom and right lines come last, so the top right
    // and bottom left pixels take bottomRight.
    FillLine(canvas, {r.left, r.top, r.right, r.top + 1}, topLeft);
    FillLine(canvas, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    FillLine(canvas, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillLine(canvas, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// There is no lower limit: a rectangle narrower than twice the amount comes out inverted, so
// callers that need a valid one must clamp it.
platform::Rect Shrunk(const platform::Rect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

// ---- TZuBaseControl

TZuBaseControl::TZuBaseControl(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : platform::Control(owner, parent, std::move(className)) {
    SetShowHint(true);
    LiveControls().insert(this);
}

// The control leaves the live set first, so a hint tag cannot find it during teardown. The timer
// stops next because its callback holds this. The window is destroyed here, while the members of
// this class still exist for messages sent during destruction.
TZuBaseControl::~TZuBaseControl() {
    LiveControls().erase(this);
    StopLeaveWatch();
    DestroyHandle();
    GetCore().RemoveFromStructures(this);
}

void TZuBaseControl::SetDesignBounds(int left, int top, int width, int height) {
    const TZuCore& core = GetCore();
    SetBounds(core.GetDPIpix(left), core.GetDPIpix(top), core.GetDPIpix(width),
              core.GetDPIpix(height));
}

// The edges are scaled, not the width, so that neighbours keep touching. At 3/2, a control from 5
// to 10 becomes 8 to 15, and its neighbour starting at 10 also starts at 15. Scaling the width 5
// by itself would give 8 and an end at 16, one pixel over the neighbour.
void TZuBaseControl::ChangeScale(int m, int d) {
    const platform::Rect b = BoundsRect();
    const int left = MulDiv(b.left, m, d), top = MulDiv(b.top, m, d);
    SetBounds(left, top, MulDiv(b.right, m, d) - left, MulDiv(b.bottom, m, d) - top);
}

void TZuBaseControl::SetHint(const std::u16string& value) {
    FHint = value;
    UpdateHint();
}

void TZuBaseControl::SetHTMLEnabledForHint(THintHTMLEnabledMode value) {
    if (value == FHTMLEnabledForHint) return;
    FHTMLEnabledForHint = value;
    UpdateHint();  // the hint is composed by the mode
}

// The free notification moves from the old list to the new one, so that Notification can clear the
// pointer when the list is destroyed.
void TZuBaseControl::SetImageListForHint(TZuImageList* value) {
    if (value == FImageListForHint) return;
    if (FImageListForHint) FImageListForHint->RemoveFreeNotification(this);
    FImageListForHint = value;
    if (value) value->FreeNotification(this);
    Invalidate();
}

void TZuBaseControl::Notification(platform::Component* component, platform::Operation operation) {
    platform::Control::Notification(component, operation);
    if (operation == platform::Operation::Remove && component == FImageListForHint) {
        FImageListForHint = nullptr;
        Invalidate();
    }
}

bool TZuBaseControl::ShowHintInHTMLMode() const {
    return HintIsHtml(FHTMLEnabledForHint, FHint);
}

// A list set on the control wins over the shared one chosen by type. The result can be null, as
// the shared lookup may find nothing.
TZuImageList* TZuBaseControl::GetImageListForHint() const {
    return FImageListForHint ? FImageListForHint : SharedImageListOrNull(FImageListForHintType);
}

TZuImageList* TZuBaseControl::ShowHintWithImageList1() const {
    return GetImageListForHint();
}

TZuImageList* TZuBaseControl::ShowHintWithImageList2() const {
    return SharedImageListOrNull(ilt16);
}

// The number from the tag is never turned into a pointer. It is compared with the addresses of
// live controls, so a hint that outlived its control gives null. An identity of 0 means that there
// was no tag.
TZuBaseControl* TZuBaseControl::FromHintOwnerTag(const std::u16string& hint) {
    uint64_t identity = 0;
    SplitHintOwnerTag(hint, identity);
    if (identity == 0) return nullptr;
    for (const TZuBaseControl* c : LiveControls())
        if (IdentityOf(c) == identity) return const_cast<TZuBaseControl*>(c);
    return nullptr;
}

// The tag is added only for a custom hint window; otherwise the hint text goes out without it.
std::u16string TZuBaseControl::OwnerTag() const {
    return platform::CustomHintWindowInstalled() ? HintOwnerTag(IdentityOf(this))
                                                 : std::u16string();
}

std::u16string TZuBaseControl::BuildHint() {
    return ComposeHint(FHint, OwnerTag());
}

// While loading, being destroyed or being designed, the control carries the design hint. The hint
// on screen is refreshed only at run time with the mouse inside, since otherwise there is none of
// this control's to replace.
void TZuBaseControl::UpdateHint() {
    const bool designState = Loading() || Destroying() || Designing();
    SetHintText(designState ? BuildDesignHint() : BuildHint());
    if (!designState && MouseInside()) platform::RefreshHint(*this);
}

void TZuBaseControl::SetStyle(const std::u16string& value) {
    if (value == FStyle) return;
    // The control is taken out of the core's structures while FStyle still holds the old name, and
    // only then is the name changed.
    GetCore().RemoveFromStructures(this);
    FStyle = value;
    StyleChanged();
    Invalidate();
}

std::u16string TZuBaseControl::Settings_Get(bool defaultInsteadActual) const {
    return defaultInsteadActual ? FDefaultSettings : GetSettings();
}

void TZuBaseControl::Settings_Set(const std::u16string& text) {
    ApplySettings(text);
}

void TZuBaseControl::Settings_UpdateDefault() {
    FDefaultSettings = GetSettings();
}

bool TZuBaseControl::Settings_IsDefault() const {
    return GetSettings() == FDefaultSettings;
}

bool TZuBaseControl::Settings_MustSave(std::u16string& settings) const {
    return SettingsMustSave(GetSettings(), FDefaultSettings, settings);
}

void TZuBaseControl::Loaded() {
    platform::Control::Loaded();
    // The defaults are a snapshot of the settings as loading left them. Settings_IsDefault and
    // Settings_MustSave compare against it, so later changes count as differences from the loaded
    // state.
    Settings_UpdateDefault();
    UpdateHint();
}

void TZuBaseControl::DoChange() {
    if (!Quiet() && OnChange) OnChange(this);
}

void TZuBaseControl::MouseEnterNotify() {
    MouseEntered();
}

// A live FTimer means that the mouse is inside and its leave is not yet reported. Either this
// notification or the timer may notice the leave first; the first to do so resets the timer, so
// OnMouseLeave is not raised twice for one leave.
void TZuBaseControl::MouseLeaveNotify() {
    if (!FTimer) return;  // the leave watch has reported it already
    StopLeaveWatch();
    MouseLeft();
}

// Quiet holds back the event but not the watch, so the leave is still tracked. A repeated enter
// reuses the existing timer.
void TZuBaseControl::MouseEntered() {
    if (!Quiet() && OnMouseEnter) OnMouseEnter(this);
    if (!FTimer) {
        FTimer = std::make_unique<platform::Timer>();
        FTimer->SetOnTimer([this](platform::Component*) { CheckMouseLeave(); });
    }
    FTimer->SetInterval(kLeaveWatchMs);
    FTimer->SetEnabled(true);
}

void TZuBaseControl::MouseLeft() {
    if (!Quiet() && OnMouseLeave) OnMouseLeave(this);
}

// Counts as a leave when the position or the window cannot be read, so a window that has gone does
// not keep the timer alive. The test uses the whole window including its frame, and moving onto a
// child inside it is no leave.
void TZuBaseControl::CheckMouseLeave() {
    POINT cursor;
    RECT bounds;
    const bool known =
        GetCursorPos(&cursor) && HandleAllocated() && GetWindowRect(ExistingHandle(), &bounds);
    if (known && PtInRect(&bounds, cursor)) return;
    StopLeaveWatch();
    MouseLeft();
}

void TZuBaseControl::StopLeaveWatch() {
    FTimer.reset();
}

// ---- TZuGraphicControl

bool TZuBaseControl::CoreOwnsWindowAt(platform::Point screen) const {
    const HWND own = ExistingHandle();
    return own && WindowFromPoint(POINT{screen.X, screen.Y}) == own;
}

TZuGraphicControl::TZuGraphicControl(platform::Component* owner, platform::Window* parent,
                                     std::u16string className)
    : TZuBaseControl(owner, parent, std::move(className)) {}

void TZuGraphicControl::CreateParams(Params& params) {
    TZuBaseControl::CreateParams(params);
    // Removed after the base class has filled in the style, so a tab stop set there does not
    // survive.
    params.Style &= ~static_cast<uint32_t>(WS_TABSTOP);
}

void TZuGraphicControl::WndProc(platform::Message& m) {
    // Never takes the focus: a click leaves it where it was.
    if (m.Msg == WM_MOUSEACTIVATE) {
        // This answer refuses activation but does not discard the click, so the mouse message
        // still arrives.
        m.Result = MA_NOACTIVATE;
        return;
    }
    TZuBaseControl::WndProc(m);
}

// The rectangle is in this control's client coordinates, and it is this control's own window that
// is invalidated, background included.
void TZuGraphicControl::ParentRectInvalidate(const platform::Rect& r) {
    if (!HandleAllocated()) return;
    RECT rect{r.left, r.top, r.right, r.bottom};
    InvalidateRect(ExistingHandle(), &rect, TRUE);
}

// ---- TZuWinControl

TZuWinControl::TZuWinControl(platform::Component* owner, platform::Window* parent,
                             std::u16string className)
    : TZuBaseControl(owner, parent, std::move(className)) {}

// The parent chain hears that this control is going, unless the parent is itself being destroyed.
TZuWinControl::~TZuWinControl() {
    ChildStateChanged();
}

// Empty text brings back the default settings recorded by Settings_UpdateDefault.
void TZuWinControl::Settings_Set(const std::u16string& text) {
    TZuBaseControl::Settings_Set(text.empty() ? Settings_Get(true) : text);
}

void TZuWinControl::CreateParams(Params& params) {
    TZuBaseControl::CreateParams(params);
    if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
}

void TZuWinControl::SetBorderStyle(TZuBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    const uint32_t style = WindowParams().Style;
    // The qualifier is needed because TZuBaseControl::SetStyle, which takes a style name, hides
    // the window's function. This call changes the current style, while CreateParams applies the
    // border when a window is created.
    Window::SetStyle(
        value == bsSingle ? style | WS_BORDER : style & ~static_cast<uint32_t>(WS_BORDER),
        WindowParams().ExStyle);
    Invalidate();
}

void TZuWinControl::SetColorOfFrame(platform::Color value) {
    if (value == FColorOfFrame) return;
    FColorOfFrame = value;
    Invalidate();
}

// Scales the control first, then its children of the toolkit's own classes; other child windows
// are left alone.
void TZuWinControl::ChangeScale(int m, int d) {
    TZuBaseControl::ChangeScale(m, d);
    for (platform::Window* w : Children())
        if (auto* child = dynamic_cast<TZuBaseControl*>(w)) child->ChangeScale(m, d);
}

// SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, where CalcClientRect picks up the new widths.
// Invalidating by itself would leave the client area at its old size, so setters that alter a
// width or bevel come here, while those that alter only colours just invalidate.
void TZuWinControl::FrameChanged() {
    if (HandleAllocated())
        SetWindowPos(ExistingHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Invalidate();
}

void TZuWinControl::SetBorderWidth(int value) {
    value = std::max(0, value);
    if (value == FBorderWidth) return;
    FBorderWidth = value;
    FrameChanged();
}

void TZuWinControl::SetBevelInner(TBevelCut value) {
    if (value == FBevelInner) return;
    FBevelInner = value;
    FrameChanged();
}

void TZuWinControl::SetBevelOuter(TBevelCut value) {
    if (value == FBevelOuter) return;
    FBevelOuter = value;
    FrameChanged();
}

void TZuWinControl::SetBevelKind(TBevelKind value) {
    if (value == FBevelKind) return;
    FBevelKind = value;
    FrameChanged();
}

void TZuWinControl::SetBevelEdges(TBevelEdges value) {
    // Bits that name no edge are dropped before the comparison, so a value differing only in those
    // changes nothing.
    value &= AllBevelEdges;
    if (value == FBevelEdges) return;
    FBevelEdges = value;
    FrameChanged();
}

void TZuWinControl::SetBevelWidth(int value) {
    // A bevel is at least one pixel wide: 0 and negative values become 1. To have no bevel, set
    // the kind to bkNone.
    value = std::max(1, value);
    if (value == FBevelWidth) return;
    FBevelWidth = value;
    FrameChanged();
}

void TZuWinControl::SetSoftenThenSoft(bool value) {
    if (value == FSoftenThenSoft) return;
    FSoftenThenSoft = value;
    Invalidate();
}

// Paints that were validated unseen while FTempStopRepaint was set are lost, so the whole control
// is invalidated to draw them again.
void TZuWinControl::StartRepaint() {
    FTempStopRepaint = false;
    if (HandleAllocated()) Invalidate();
}

// FBusy keeps BeforeInvalidate from starting another round by calling back in, and it drops
// requests made while HandleNcPaint is drawing the frame. The rectangle passed on starts at the
// window's outer corner, not at the client area.
void TZuWinControl::Invalidate() {
    if (Destroying() || FBusy) return;
    FBusy = true;
    BeforeInvalidate();
    const platform::Rect window = BoundsRect();
    InvalidateDeep({0, 0, window.Width(), window.Height()}, true, 0);
    FBusy = false;
    ScheduleAccessibleAnnouncement(*this, *this);  // the system paints some (edits) itself
}

// Mode 0 goes both ways from the starting control, -1 only climbs through the parents, and 1
// invalidates this window and goes down to the children. FiInvalidateBusy stops a walk from
// entering the same control again.
void TZuWinControl::InvalidateDeep(const platform::Rect& r, bool withFrame, int mode) {
    if (!HandleAllocated() || FiInvalidateBusy) return;
    FiInvalidateBusy = true;
    const platform::Rect bounds = BoundsRect();
    if (mode <= 0) {
        if (auto* parent = dynamic_cast<TZuWinControl*>(Parent())) {
            // The rectangle moves into the parent's window coordinates: the child's bounds are
            // relative to the parent's client area, and the origin adds the parent's frame. With a
            // child at left 10 in a parent whose client area starts at 2, an x of 0 becomes 12.
            // The loop over the children below subtracts the same sum.
            const platform::Point origin = parent->ClientOrigin();
            const int dx = bounds.left + origin.X, dy = bounds.top + origin.Y;
            parent->InvalidateDeep({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, false,
                                   -1);
        }
    }
    if (mode >= 0) {
        const BOOL erase = FInvalidateErasesBKGND || (!withFrame && !Opaque());
        if (withFrame) {
            RECT rect{r.left, r.top, r.right, r.bottom};
            // RDW_FRAME asks for the non-client area too, which an ordinary InvalidateRect does
            // not. RDW_NOCHILDREN leaves the children to the loop below, which gives each its own
            // rectangle.
            RedrawWindow(ExistingHandle(), &rect, nullptr,
                         RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN | (erase ? RDW_ERASE : 0));
        } else {
            InvalidateRect(ExistingHandle(), nullptr, erase);
        }
        const platform::Point origin = ClientOrigin();
        for (platform::Window* w : Children()) {
            auto* child = dynamic_cast<platform::Control*>(w);
            if (!child || !child->HandleAllocated()) continue;
            const platform::Rect cb = child->BoundsRect();
            const int dx = -(cb.left + origin.X), dy = -(cb.top + origin.Y);
            // Toolkit window controls continue the walk with mode 1, so they do not climb back up;
            // other controls are simply invalidated whole.
            if (auto* zu = dynamic_cast<TZuWinControl*>(child))
                zu->InvalidateDeep({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, true, 1);
            else
                child->Invalidate();
        }
    }
    FiInvalidateBusy = false;
}

// GetFocus gives null when no window of this thread has the focus, and in that case nothing is
// repainted; it takes another focused window here to count as a loss.
void TZuWinControl::InvalidateIfLostFocus() {
    if (!HandleAllocated()) {
        Invalidate();
        return;
    }
    HWND focus = GetFocus();
    if (focus && focus != ExistingHandle()) Invalidate();
}

// Window controls are searched first and graphic controls after them, so a window control wins
// where both are hit. With allLevels the deepest hit is returned, or the child itself when nothing
// inside it is hit. Within a pass the first match in Children() order wins. A search without a hit
// gives null, not this control.
platform::Control* TZuWinControl::ControlAtScreenPos(platform::Point screenPos, bool allowDisabled,
                                                     bool allowWinControls, bool allLevels) {
    const POINT pt{screenPos.X, screenPos.Y};
    // IsWindowVisible is also false when a parent window is hidden, so a control on a hidden page
    // is not found.
    auto hit = [&](platform::Control* c) {
        RECT r;
        return c->HandleAllocated() && IsWindowVisible(c->ExistingHandle()) &&
               (allowDisabled || c->Enabled()) && GetWindowRect(c->ExistingHandle(), &r) &&
               PtInRect(&r, pt);
    };
    for (platform::Window* w : Children()) {
        auto* c = dynamic_cast<platform::Control*>(w);
        if (!c || dynamic_cast<TZuGraphicControl*>(c) || !allowWinControls || !hit(c)) continue;
        if (auto* zu = dynamic_cast<TZuWinControl*>(c); zu && allLevels)
            if (platform::Control* inner =
                    zu->ControlAtScreenPos(screenPos, allowDisabled, allowWinControls, true))
                return inner;
        return c;
    }
    for (platform::Window* w : Children())
        if (auto* g = dynamic_cast<TZuGraphicControl*>(w); g && hit(g)) return g;
    return nullptr;
}

void TZuWinControl::ShowControl(bool focus) {
    if (Visible())
        Invalidate();
    else
        SetVisible(true);
    if (focus && CanFocus()) SetFocus();
}

void TZuWinControl::HideControl() {
    SetVisible(false);
    if (Parent()) Parent()->RemoveChild(this);
}

// Gives the distance from the window's outer corner to its client area, which is the thickness of
// the left and top frame. A 1-pixel border and a border width of 2 give 3, 3. Without a window the
// result is 0, 0.
platform::Point TZuWinControl::ClientOrigin() const {
    if (!HandleAllocated()) return {};
    RECT window;
    POINT client{0, 0};
    GetWindowRect(ExistingHandle(), &window);
    ::ClientToScreen(ExistingHandle(), &client);
    return {client.x - window.left, client.y - window.top};
}

TZuStyledObject* TZuWinControl::CoreParentForm() const {
    return nullptr;
}

// While the control is quiet, FocusEntered and FocusLeft are skipped altogether, so what derived
// classes do in them, such as recolouring, is skipped along with the events.
void TZuWinControl::FocusNotify(bool focused) {
    if (Quiet()) return;
    if (focused)
        FocusEntered();
    else
        FocusLeft();
}

void TZuWinControl::FocusEntered() {
    if (OnSetFocus) OnSetFocus(this);
}

void TZuWinControl::FocusLeft() {
    if (OnKillFocus) OnKillFocus(this);
}

// Climbs from parent to parent and ends at the first one that is not a TZuWinControl or is being
// destroyed.
void TZuWinControl::ChildStateChanged() {
    auto* parent = dynamic_cast<TZuWinControl*>(Parent());
    if (parent && !parent->Destroying()) parent->ChildStateChanged();
}

// Works inwards from what the default handler left. If that is 1 to 99, a border width of 2 gives
// 3 to 97, and a bevel taking 2 on each side gives 5 to 95. A layer added here needs matching
// paint in PaintFrame, or its band shows only background.
void TZuWinControl::CalcClientRect(platform::Rect& r) {
    AdjustFrameBefore(r);
    r = Shrunk(r, FBorderWidth);
    r = ShrinkByBevel(r, FBevelEdges,
                      BevelEdgeSize(FBevelKind, FBevelInner, FBevelOuter, FBevelWidth));
    AdjustFrameAfter(r);
    // In a window smaller than its frame the edges would cross; the client area is made empty
    // instead.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
}

void TZuWinControl::PaintFrame(platform::Canvas& canvas, const platform::Rect& window) {
    const LONG style = GetWindowLongW(ExistingHandle(), GWL_STYLE);
    const LONG exStyle = GetWindowLongW(ExistingHandle(), GWL_EXSTYLE);
    const platform::Color base = GetFrameBaseColor();
    platform::Color light = 0, shadow = 0;
    DeriveLightShadow(base, 50, light, shadow);
    // Each layer draws at the outside of r and then shrinks it, so the order of the blocks is the
    // order of the layers from the outer edge inwards.
    platform::Rect r = window;
    if (style & WS_THICKFRAME) {
        Ring(canvas, r, base, kDarkFrame);
        Ring(canvas, Shrunk(r, 1), light, shadow);
        Ring(canvas, Shrunk(r, 2), base, base);
        r = Shrunk(r, 3);
    }
    if (style & WS_BORDER) {
        // FColorOfFrame colours the single border only when it stands alone; next to a client edge
        // or a thick frame the line takes the base colour.
        const bool plain = (exStyle & WS_EX_CLIENTEDGE) || (style & WS_THICKFRAME);
        const platform::Color c = plain ? base : FColorOfFrame;
        Ring(canvas, r, c, c);
        r = Shrunk(r, 1);
    }
    PaintFrameInner(canvas, r);
    if (exStyle & WS_EX_CLIENTEDGE) {
        Ring(canvas, r, shadow, platform::clSystemColor | COLOR_BTNHIGHLIGHT);
        Ring(canvas, Shrunk(r, 1), kDarkFrame, base);
        r = Shrunk(r, 2);
    }
    if (FBevelKind != bkNone || FBorderWidth > 0) {
        // The bands of bvSpace cuts and of wide bevels keep the control's colour.
        canvas.SetBrush(BackgroundColor());
        // This fills the client area in the buffer as well, but HandleNcPaint copies only the
        // strips around it to the screen.
        canvas.FillRect(r);
        PaintBevel(canvas, r, MakeFramePalette(base, FColorOfFrame, FSoftenThenSoft));
    }
    PaintScrollBarCorner(canvas, r, base);
    PaintFrameExtra(canvas, r);
}

// The lines are laid out from the r passed in, which is then reduced by the same BevelEdgeSize
// that CalcClientRect uses, so the painted band is as wide as the reserved one. The caller goes on
// with the reduced r.
void TZuWinControl::PaintBevel(platform::Canvas& canvas, platform::Rect& r,
                               const TFramePalette& palette) {
    if (FBevelKind == bkNone) return;
    for (const TEdgeLine& line :
         BevelEdgeLines(r, FBevelInner, FBevelOuter, FBevelEdges, FBevelKind)) {
        canvas.SetBrush(FrameEdgeColor(line.Role, palette));
        canvas.FillRect(line.Rect);
    }
    r = ShrinkByBevel(r, FBevelEdges,
                      BevelEdgeSize(FBevelKind, FBevelInner, FBevelOuter, FBevelWidth));
}

void TZuWinControl::PaintScrollBarCorner(platform::Canvas& canvas, platform::Rect& r,
                                         platform::Color base) {
    // The system paints the bars themselves (HandleNcPaint leaves them alone); only the square
    // where two bars meet is the frame's.
    const LONG style = GetWindowLongW(ExistingHandle(), GWL_STYLE);
    const bool vertical = style & WS_VSCROLL, horizontal = style & WS_HSCROLL;
    const int cx = vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cy = horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // With r ending at 100 both ways and bars 17 thick, the square runs from 83 to 100. With a
    // single bar there is no such square, but r still loses that bar's strip.
    if (vertical && horizontal) {
        canvas.SetBrush(base);
        canvas.FillRect({r.right - cx, r.bottom - cy, r.right, r.bottom});
    }
    r.right -= cx;
    r.bottom -= cy;
}

// Draws the frame into a memory canvas and copies just the parts outside the client area, which
// avoids flicker. FBusy stays set until the end, so an early return added in between would have to
// clear it, or the control would stop repainting.
void TZuWinControl::HandleNcPaint(platform::Message& m) {
    if (FBusy) return;
    FBusy = true;
    BeforeFramePaint();
    HWND hwnd = ExistingHandle();
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const bool scrollBars = style & (WS_VSCROLL | WS_HSCROLL);
    // The default handler must run first: it draws the scroll bars, and whatever frame it draws is
    // then covered by the strips below.
    if (scrollBars) DefaultHandler(m);
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    const platform::Point origin = ClientOrigin();
    const int w = window.right - window.left, h = window.bottom - window.top;
    platform::Rect c{origin.X, origin.Y, origin.X + client.right, origin.Y + client.bottom};
    // When the client area fills the window there is no frame, so no buffer is made.
    if (w > 0 && h > 0 && (c.left > 0 || c.top > 0 || c.right < w || c.bottom < h)) {
        platform::MemoryCanvas buffer(w, h);
        PaintFrame(buffer, {0, 0, w, h});
        const platform::ScopedGetWindowDC dc(hwnd);
        const platform::ScopedSaveDC saved(dc.Get());
        const int cx = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        const int cy = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        // The bars lie outside the client area, so the right and bottom strips would overwrite
        // them; clipping keeps them. The saved state restores the clip before the device context
        // is released.
        if (cx) ExcludeClipRect(dc.Get(), c.right, c.top, c.right + cx, c.bottom);
        if (cy) ExcludeClipRect(dc.Get(), c.left, c.bottom, c.right, c.bottom + cy);
        HDC src = buffer.Handle();
        // Four strips surround the client area. For a window of 100 by 50 with a client area from
        // 3, 3 to 97, 47, the top and bottom strips are 100 by 3 and the side strips 3 by 44.
        BitBlt(dc.Get(), 0, 0, w, c.top, src, 0, 0, SRCCOPY);
        BitBlt(dc.Get(), 0, c.bottom, w, h - c.bottom, src, 0, c.bottom, SRCCOPY);
        BitBlt(dc.Get(), 0, c.top, c.left, c.bottom - c.top, src, 0, c.top, SRCCOPY);
        BitBlt(dc.Get(), c.right, c.top, w - c.right, c.bottom - c.top, src, c.right, c.top,
               SRCCOPY);
    }
    FBusy = false;
}

void TZuWinControl::WndProc(platform::Message& m) {
    switch (m.Msg) {
        case WM_NCCALCSIZE: {
            // The default handler first takes off the system's borders and scroll bars, and
            // CalcClientRect then shrinks what remains. LParam can be read as a RECT in both forms
            // of the message, because NCCALCSIZE_PARAMS begins with the window rectangle.
            DefaultHandler(m);
            auto* rect = reinterpret_cast<RECT*>(m.LParam);
            platform::Rect r{rect->left, rect->top, rect->right, rect->bottom};
            CalcClientRect(r);
            *rect = {r.left, r.top, r.right, r.bottom};
            m.Result = 0;
            return;
        }
        case WM_NCPAINT:
            HandleNcPaint(m);
            m.Result = 0;
            return;
        case WM_PAINT:
            if (FTempStopRepaint) {
                // Without validation Windows would go on sending WM_PAINT for the same area for as
                // long as painting is stopped.
                ValidateRect(ExistingHandle(), nullptr);
                m.Result = 0;
                return;
            }
            break;
    }
    TZuBaseControl::WndProc(m);
}

// ---- TZuControl

TZuControl::TZuControl(platform::Component* owner, platform::Window* parent,
                       std::u16string className)
    : TZuWinControl(owner, parent, std::move(className)) {}

void TZuControl::CreateParams(Params& params) {
    TZuWinControl::CreateParams(params);
    if (FTabStopInEffect)
        params.Style |= WS_TABSTOP;
    else
        params.Style &= ~static_cast<uint32_t>(WS_TABSTOP);
}

void TZuControl::SetReadOnly(bool value) {
    // Called even when the value stays the same, while ReadOnlyChanged below follows only a real
    // change.
    ReadOnlyChanging(value);
    if (value == FReadOnly) return;
    FReadOnly = value;
    ApplyTabStop();
    ReadOnlyChanged(value);
    Invalidate();
}

void TZuControl::SetTabStopWanted(bool value) {
    FTabStop = value;
    ApplyTabStop();
}

void TZuControl::SetTabStopAutoChange(bool value) {
    FTabStopAutoChange = value;
    ApplyTabStop();
}

// FTabStop keeps what was asked for and FTabStopInEffect what applies now. With both FTabStop and
// FTabStopAutoChange true, going read-only takes the control out of the tab order, and leaving
// read-only restores it, because the request was never overwritten.
void TZuControl::ApplyTabStop() {
    FTabStopInEffect = (FReadOnly && FTabStopAutoChange) ? false : FTabStop;
    const uint32_t style = WindowParams().Style;
    const uint32_t wanted =
        FTabStopInEffect ? style | WS_TABSTOP : style & ~static_cast<uint32_t>(WS_TABSTOP);
    if (wanted != style) Window::SetStyle(wanted, WindowParams().ExStyle);
}

void TZuControl::Loaded() {
    TZuWinControl::Loaded();
    ApplyTabStop();
    // Called although nothing may have changed, so that derived classes adjust to the loaded
    // state.
    ReadOnlyChanged(FReadOnly);
}

// ---- TZuDataControl

TZuDataControl::TZuDataControl(platform::Component* owner, platform::Window* parent,
                               std::u16string className)
    : TZuControl(owner, parent, std::move(className)) {
    SetColor(FColors.ColorNormal);
}

// Both conditions compare with the old colours, so they come before the assignment. If a call
// brings a new Color together with ParentColor, the new colour wins: ParentColor is cleared, and
// ParentColorChanged then stops before copying the parent's. During loading this rule is off, so a
// stored ParentColor survives.
void TZuDataControl::SetColors(const TZuDataControlColors& colors) {
    const bool ownColor = colors.Color != FColors.Color && Parent() && !Loading();
    const bool parentColorSet = colors.ParentColor && !FColors.ParentColor;
    FColors = colors;
    // A colour of its own is no longer the parent's; asking for the parent's takes it at once.
    if (ownColor) FColors.ParentColor = false;
    if (parentColorSet || (FColors.ParentColor && !ownColor)) ParentColorChanged();
    SetAColor();
    Invalidate();
}

void TZuDataControl::ParentColorChanged() {
    TZuControl::ParentColorChanged();
    if (!FColors.ParentColor || !Parent()) return;
    // The parent's colour is copied, so Color holds the last one taken if ParentColor is later
    // switched off.
    FColors.Color = GetFrameBaseColor();
    if (HandleAllocated())
        RedrawWindow(ExistingHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void TZuDataControl::SetUseRecoloring(bool value) {
    if (value == FUseRecoloring) return;
    FUseRecoloring = value;
    SetAColor();
}

// Picks the colour from the read-only, enabled, focused and modified state. The early return for
// an unchanged colour matters because Paint calls this too: without it every paint would ask for
// another one.
void TZuDataControl::SetAColor() {
    if (FDontUseSetAColor) return;
    const platform::Color c = DataControlColor(FColors, FUseRecoloring, ReadOnly() || !Enabled(),
                                               Focused(), GetModified());
    if (c == GetColor()) return;
    SetColor(c);
    if (HandleAllocated())
        RedrawWindow(ExistingHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// Climbs through data controls for as long as they take their parent's colour, and stops at the
// first with its own. A parent of another control class gives its background colour, and a plain
// window gives the button face colour.
platform::Color TZuDataControl::GetFrameBaseColor() const {
    if (!FColors.ParentColor || !Parent()) return FColors.Color;
    if (auto* data = dynamic_cast<TZuDataControl*>(Parent())) return data->GetFrameBaseColor();
    if (auto* control = dynamic_cast<platform::Control*>(Parent()))
        return control->BackgroundColor();
    return platform::clBtnFace;
}

void TZuDataControl::Loaded() {
    TZuControl::Loaded();
    SetAColor();
}

void TZuDataControl::ShowControl(bool focus) {
    // The value is prepared before the control becomes visible or takes the focus.
    SetValueToEnter();
    TZuControl::ShowControl(focus);
}

void TZuDataControl::FocusEntered() {
    // The colour is set before the inherited call, so an OnSetFocus handler already finds the
    // focused colour.
    SetAColor();
    TZuControl::FocusEntered();
}

void TZuDataControl::FocusLeft() {
    SetAColor();
    TZuControl::FocusLeft();
}

void TZuDataControl::EnabledChanged() {
    SetAColor();
    TZuControl::EnabledChanged();
}

void TZuDataControl::ReadOnlyChanged(bool value) {
    TZuControl::ReadOnlyChanged(value);
    SetAColor();
}

void TZuDataControl::Paint(platform::Canvas& canvas) {
    // The modified state also affects the colour, so it is worked out again here in case that
    // state has changed since the last update.
    SetAColor();
    canvas.SetBrush(GetColor());
    canvas.FillRect(ClientRect());
}

}  // namespace zu

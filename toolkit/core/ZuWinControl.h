#pragma once
// The roots of every toolkit control. Each control is a child window of the platform layer
// (platform::Control); the roots add what all toolkit controls share: the raw hint with its HTML
// switch and hint image lists, the style name the theme looks painters up by, mouse enter and
// leave backed by a 50 ms leave watch, the settings-text protocol, the core font, the core's
// registries (left by the control's own destructor) and sizes in 96-DPI design pixels.
//
// TZuGraphicControl: labels, images, bevels (no focus, no frame).
// TZuWinControl: panels, buttons, boxes; adds focus events, the frame the toolkit paints itself
// in the non-client area, and deep invalidation; TZuControl adds read-only handling and
// TZuDataControl recolouring from a colour set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Timer.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/core/ZuAccessible.h"

namespace zu {

class TZuImageList;

enum THintHTMLEnabledMode { hhemText, hhemHtml, hhemAuto };
enum TZuBorderStyle { bsNone, bsSingle };

using TOnCanChangeEvent = std::function<void(platform::Component* sender, bool& canChange)>;
using TOnValidateEditEvent = std::function<void(platform::Component* sender, bool& valid)>;

// ---- Rules of the roots that need no window.

// Whether a raw hint is shown as marked-up text.
bool HintIsHtml(THintHTMLEnabledMode mode, const std::u16string& rawHint);
// The owner tag that identifies a control inside a hint: U+0001 and 16 upper-case hex digits.
std::u16string HintOwnerTag(uint64_t identity);
// The composed hint: the raw hint split at the first "|" into short and long parts, each
// non-empty part prefixed by `ownerTag`, joined with "|" only when the parts differ.
std::u16string ComposeHint(const std::u16string& rawHint, const std::u16string& ownerTag);
// The same with each part passed through `composePart` before it gets its owner tag.
std::u16string ComposeHint(const std::u16string& rawHint, const std::u16string& ownerTag,
                           const std::function<std::u16string(const std::u16string&)>& composePart);
// Reads an owner tag at the start of a hint; returns the text behind it (the whole text and
// identity 0 when there is no tag).
std::u16string SplitHintOwnerTag(const std::u16string& hint, uint64_t& identity);
// The settings-text rule: whether the current text must be saved, updating `settings`.
bool SettingsMustSave(const std::u16string& current, const std::u16string& defaultText,
                      std::u16string& settings);
// Each RGB channel of `base` plus and minus `delta`, clamped to 0..255 (system colours are
// resolved first).
void DeriveLightShadow(platform::Color base, int delta, platform::Color& light,
                       platform::Color& shadow);

// ---- Bevels of the non-client frame.

// The two cuts of a bevel, the kind of its lines, and the sides it runs along.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = uint8_t;  // a set of TBevelEdge bits
constexpr TBevelEdges BevelEdgeBit(TBevelEdge edge) {
    return static_cast<TBevelEdges>(1u << edge);
}
constexpr TBevelEdges AllBevelEdges = 0x0F;

// The band a bevel takes on each of its sides: BevelWidth for every cut that is not bvNone, nothing
// without a kind.
int BevelEdgeSize(TBevelKind kind, TBevelCut inner, TBevelCut outer, int bevelWidth);
// `r` without the bevel's bands on the listed sides.
platform::Rect ShrinkByBevel(const platform::Rect& r, TBevelEdges edges, int edgeSize);

// The system colours the platform's edge drawing (DrawEdge) takes its lines from.
enum TEdgeColorRole {
    ecrWindow,
    ecrWindowFrame,
    ecrBtnFace,
    ecrBtnShadow,
    ecrBtnHighlight,
    ecrDarkShadow,
    ecrLight
};
struct TEdgeLine {
    platform::Rect Rect;  // one pixel wide or high
    TEdgeColorRole Role;
    friend bool operator==(const TEdgeLine&, const TEdgeLine&) = default;
};
// The lines the platform's edge drawing paints for a bevel in `r`, in painting order (a later line
// covers an earlier one at the corners): an outer ring and, with both cuts, an inner ring; a single
// cut takes the outer ring. bvSpace draws no line. `mono` is the edge drawing of flat 2-D controls.
std::vector<TEdgeLine> BevelEdgeLines(const platform::Rect& r, TBevelCut inner, TBevelCut outer,
                                      TBevelEdges edges, TBevelKind kind, bool mono = false);

// The colours a toolkit frame paints instead of the system's: base B (the frame's base colour),
// its light L and shadow S (DeriveLightShadow), and the frame colour.
struct TFramePalette {
    platform::Color Base = 0;
    platform::Color Light = 0;
    platform::Color Shadow = 0;
    platform::Color Frame = 0;
    bool SoftenThenSoft = false;  // softer dark shadow and light
};
TFramePalette MakeFramePalette(platform::Color base, platform::Color frame, bool softenThenSoft);
platform::Color FrameEdgeColor(TEdgeColorRole role, const TFramePalette& palette);

// The colour set of a data control.
struct TZuDataControlColors {
    bool ParentColor = true;
    platform::Color Color = platform::clBtnFace;
    platform::Color ColorNormal = platform::clWhite;
    platform::Color ColorFocused = 0xD0FFFF;
    platform::Color ColorChanged = 0xFFFFD0;
    platform::Color ColorReadOnly = 0xD0D0D0;
    platform::Color ColorError = platform::clRed;
};
// The field colour of a data control in its state.
platform::Color DataControlColor(const TZuDataControlColors& colors, bool useRecoloring,
                                 bool readOnlyOrDisabled, bool focused, bool modified);

// ---- The roots.

// What both roots share. Not used on its own.
class TZuBaseControl : public platform::Control,
                       public TZuStyledObject,
                       public TZuAccessibleSource {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    ~TZuBaseControl() override;

    // Position and size in 96-DPI design pixels, converted through the core.
    void SetDesignBounds(int left, int top, int width, int height);
    // The form scales by m/d: position and size (and, for windowed controls, their children) with
    // MulDiv; controls scale their own pixel sizes after that.
    virtual void ChangeScale(int m, int d);

    const std::u16string& Hint() const { return FHint; }
    void SetHint(const std::u16string& value);
    THintHTMLEnabledMode HTMLEnabledForHint() const { return FHTMLEnabledForHint; }
    void SetHTMLEnabledForHint(THintHTMLEnabledMode value);
    TCoreImageListType ImageListForHintType() const { return FImageListForHintType; }
    void SetImageListForHintType(TCoreImageListType value) { FImageListForHintType = value; }
    TZuImageList* ImageListForHint() const { return FImageListForHint; }
    void SetImageListForHint(TZuImageList* value);
    virtual bool ShowHintInHTMLMode() const;
    virtual TZuImageList* ShowHintWithImageList1() const;
    virtual TZuImageList* ShowHintWithImageList2() const;
    // The composed hint the hint machinery shows.
    const std::u16string& ComposedHint() const { return HintText(); }
    // The control whose owner tag starts the hint (nullptr when none or no longer alive).
    static TZuBaseControl* FromHintOwnerTag(const std::u16string& hint);

    const std::u16string& Style() const { return FStyle; }
    void SetStyle(const std::u16string& value);
    TTranslateType TranslateType() const { return FTranslateType; }
    void SetTranslateType(TTranslateType value) { FTranslateType = value; }
    bool Zooming() const { return FZooming; }
    void SetZooming(bool value) { FZooming = value; }

    // Settings text.
    std::u16string Settings_Get(bool defaultInsteadActual) const;
    virtual void Settings_Set(const std::u16string& text);
    virtual void Settings_UpdateDefault();
    bool Settings_IsDefault() const;
    bool Settings_MustSave(std::u16string& settings) const;

    // A form's colour scheme reaches the control (TZuForm::ApplyStyle): its colour, and the colour
    // of its caption's font for controls that have one. Controls of later units say what they
    // take, so that the form needs to know none of them.
    virtual void ApplyStyleColors(platform::Color color, platform::Color fontColor) {
        (void)fontColor;
        SetColor(color);
    }

    // Whether the 50 ms leave watch runs (the pointer is inside).
    bool LeaveWatchRunning() const { return FTimer != nullptr; }

    platform::NotifyEvent OnMouseEnter;
    platform::NotifyEvent OnMouseLeave;
    platform::NotifyEvent OnChange;
    TOnCanChangeEvent OnCanChange;

    // Toolkit controls are made by their owner and set up before the form runs; EndLoading
    // (platform::Component) then runs Loaded.
    void Loaded() override;

    // What assistive technology reads of the control (answered to WM_GETOBJECT by
    // ZuAccessible_win.cpp); each kind adds its role, name, value, state and default action.
    void DescribeAccessible(TZuAccessibleInfo& info) const override;
    // Announces to assistive technology what changed in the description since it was last
    // announced (state, name, value).
    void AnnounceAccessibleChanges();

    // TZuStyledObject
    Kind CoreKind() const override { return Kind::Control; }
    bool CoreDesigning() const override { return Designing(); }
    void CoreInvalidate() override { Invalidate(); }
    bool CoreHandleAllocated() const override { return HandleAllocated(); }
    platform::Point CoreScreenToClient(platform::Point p) const override {
        return ScreenToClient(p);
    }
    bool CoreOwnsWindowAt(platform::Point screen) const override;

protected:
    TZuBaseControl(platform::Component* owner, platform::Window* parent, std::u16string className);

    virtual std::u16string BuildHint();
    virtual std::u16string BuildDesignHint() { return FHint; }
    // Recomposes the platform hint from the raw hint.
    void UpdateHint();
    virtual void StyleChanged() {}
    virtual void Change() { DoChange(); }
    virtual void DoChange();
    virtual void MouseEntered();
    virtual void MouseLeft();
    virtual std::u16string GetSettings() const { return {}; }
    virtual void ApplySettings(const std::u16string& text) { (void)text; }
    virtual TZuImageList* GetImageListForHint() const;
    // The leave watch: whether the pointer is still over the control.
    virtual void CheckMouseLeave();

    void WndProc(platform::Message& message) override;
    void MouseEnterNotify() override;
    void MouseLeaveNotify() override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    bool Quiet() const { return Loading() || Destroying(); }
    // Ends the leave watch without reporting a leave.
    void StopLeaveWatch();
    // The owner tag that starts each part of this control's hint (empty without the toolkit's
    // hint window).
    std::u16string OwnerTag() const;

    std::u16string FDefaultSettings;

private:
    TTranslateType FTranslateType = trBasic;
    bool FZooming = true;
    THintHTMLEnabledMode FHTMLEnabledForHint = hhemAuto;
    TCoreImageListType FImageListForHintType = ilt16;
    TZuImageList* FImageListForHint = nullptr;
    int FImageChangeLinkForHint = 0;
    std::u16string FHint;
    std::u16string FStyle;
    std::unique_ptr<platform::Timer> FTimer;
};

// Windowless controls in the toolkit's sense: they never take the focus and have no frame.
class TZuGraphicControl : public TZuBaseControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuGraphicControl(platform::Component* owner, platform::Window* parent,
                      std::u16string className = u"TZuGraphicControl");

    // Invalidates a rectangle of the control's own client area.
    void ParentRectInvalidate(const platform::Rect& r);

protected:
    void CreateParams(Params& params) override;
    void WndProc(platform::Message& message) override;
};

class TZuWinControl : public TZuBaseControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuWinControl(platform::Component* owner, platform::Window* parent,
                  std::u16string className = u"TZuWinControl");
    ~TZuWinControl() override;

    platform::NotifyEvent OnSetFocus;
    platform::NotifyEvent OnKillFocus;

    // An empty text applies the stored default settings.
    void Settings_Set(const std::u16string& text) override;

    TZuBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TZuBorderStyle value);
    platform::Color ColorOfFrame() const { return FColorOfFrame; }
    void SetColorOfFrame(platform::Color value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    // The bevel of the frame (drawn inside the border, outside the border-width band).
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind value);
    TBevelEdges BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    // Softer bevel colours: the light line in L instead of B, the dark one in S instead of
    // $404040.
    bool SoftenThenSoft() const { return FSoftenThenSoft; }
    void SetSoftenThenSoft(bool value);
    bool TemporaryStopRepaint() const { return FTempStopRepaint; }
    void StopRepaint() { FTempStopRepaint = true; }
    void StartRepaint();

    // Repaints frame, ancestors and children together (mode 0 of InvalidateDeep).
    void Invalidate() override;
    // Mode < 0 climbs to the top without repainting, 0 notifies the ancestors and repaints this
    // control and its children, 1 repaints this control and its children only. R is in this
    // control's window coordinates.
    void InvalidateDeep(const platform::Rect& r, bool withFrame, int mode);
    void InvalidateIfLostFocus();
    // The child control at a screen position (windowed children first).
    platform::Control* ControlAtScreenPos(platform::Point screenPos, bool allowDisabled,
                                          bool allowWinControls, bool allLevels);
    virtual void ShowControl(bool focus);
    virtual void HideControl();
    void ChangeScale(int m, int d) override;
    // Client coordinates counting the non-client frame.
    platform::Point ClientFromScreen(platform::Point screen) const {
        return ScreenToClient(screen);
    }
    // Offset of the client area inside the window (the frame's left and top widths).
    platform::Point ClientOrigin() const;

    // TZuStyledObject
    Kind CoreKind() const override { return Kind::ZuWinControl; }
    bool CoreFocused() const override { return Focused(); }
    TZuStyledObject* CoreParentForm() const override;

protected:
    void CreateParams(Params& params) override;
    void WndProc(platform::Message& message) override;
    void FocusNotify(bool focused) override;

    virtual void FocusEntered();
    virtual void FocusLeft();
    virtual void ChildStateChanged();
    virtual void BeforeInvalidate() {}
    // The non-client frame: AdjustFrame* change the client rectangle inside the window
    // rectangle; PaintFrameInner paints between the border and the client edge.
    virtual void AdjustFrameBefore(platform::Rect& r) { (void)r; }
    virtual void AdjustFrameAfter(platform::Rect& r) { (void)r; }
    virtual void PaintFrameInner(platform::Canvas& canvas, platform::Rect& r) {
        (void)canvas;
        (void)r;
    }
    virtual void BeforeFramePaint() {}
    // Paints what a control adds to its frame inside the bevel (window coordinates).
    virtual void PaintFrameExtra(platform::Canvas& canvas, const platform::Rect& r) {
        (void)canvas;
        (void)r;
    }
    virtual platform::Color GetFrameBaseColor() const { return BackgroundColor(); }
    // Paints the frame into a window-sized canvas (the client area is left alone).
    void PaintFrame(platform::Canvas& canvas, const platform::Rect& window);

    bool FInvalidateErasesBKGND = false;

    // The frame's size or look changed: the client rectangle is computed again and the frame
    // repainted.
    void FrameChanged();

private:
    void CalcClientRect(platform::Rect& r);
    void HandleNcPaint(platform::Message& message);
    void PaintBevel(platform::Canvas& canvas, platform::Rect& r, const TFramePalette& palette);
    void PaintScrollBarCorner(platform::Canvas& canvas, platform::Rect& r, platform::Color base);

    bool FTempStopRepaint = false;
    bool FBusy = false;
    bool FiInvalidateBusy = false;
    TZuBorderStyle FBorderStyle = bsNone;
    platform::Color FColorOfFrame = platform::clSystemColor | 6;  // clWindowFrame
    int FBorderWidth = 0;
    TBevelCut FBevelInner = bvRaised;
    TBevelCut FBevelOuter = bvLowered;
    TBevelKind FBevelKind = bkNone;
    TBevelEdges FBevelEdges = AllBevelEdges;
    int FBevelWidth = 1;
    bool FSoftenThenSoft = false;
};

// Read-only handling and the tab-stop wish.
class TZuControl : public TZuWinControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuControl(platform::Component* owner, platform::Window* parent,
               std::u16string className = u"TZuControl");

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool TabStopWanted() const { return FTabStop; }
    void SetTabStopWanted(bool value);
    bool TabStopAutoChange() const { return FTabStopAutoChange; }
    void SetTabStopAutoChange(bool value);
    // The tab stop in effect.
    bool TabStop() const { return FTabStopInEffect; }
    const std::u16string& CaptionFormat() const { return FCaptionFormat; }
    void SetCaptionFormat(const std::u16string& value) { FCaptionFormat = value; }
    const std::u16string& ErrorMessage() const { return FErrorMessage; }
    void SetErrorMessage(const std::u16string& value) { FErrorMessage = value; }

    void Loaded() override;

protected:
    virtual void ReadOnlyChanging(bool& value) { (void)value; }
    virtual void ReadOnlyChanged(bool value) { (void)value; }
    void CreateParams(Params& params) override;

private:
    void ApplyTabStop();

    bool FReadOnly = false;
    bool FTabStopAutoChange = true;
    bool FTabStop = true;
    bool FTabStopInEffect = true;
    std::u16string FCaptionFormat;
    std::u16string FErrorMessage;
};

// Every control paints through its own canvas (platform::Control::Paint on an off-screen buffer),
// so the canvas-owning variants of the class tree are the classes themselves.
using TZuWinControlWithCanvas = TZuWinControl;
using TZuControlWithReadOnly = TZuControl;
using TZuControlWithReadOnlyWithCanvas = TZuControl;

// Data-entry controls: the field colour follows focus, modification and read-only state.
class TZuDataControl : public TZuControl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuDataControl(platform::Component* owner, platform::Window* parent,
                   std::u16string className = u"TZuDataControl");

    const TZuDataControlColors& Colors() const { return FColors; }
    void SetColors(const TZuDataControlColors& colors);
    bool UseRecoloring() const { return FUseRecoloring; }
    void SetUseRecoloring(bool value);
    bool UseTextRecoloring() const { return FUseTextRecoloring; }
    void SetUseTextRecoloring(bool value) { FUseTextRecoloring = value; }
    // Recolours the field for the present state.
    void SetAColor();
    void Loaded() override;
    void ShowControl(bool focus) override;

    // The modification protocol of controls that keep an entered value beside the current one (as
    // forms and panels check and reset their fields), and the name a control goes by in a form's
    // list of errors.
    virtual bool GetModified() const { return false; }
    virtual void SetEnterToValue() {}
    virtual void SetValueToEnter() {}
    virtual std::u16string GetCaptionForErrorReport() const { return Name(); }

protected:
    platform::Color GetFrameBaseColor() const override;
    // With the set's ParentColor the set's Color follows the parent's base colour.
    void ParentColorChanged() override;
    bool FollowsParentColor() const override { return FColors.ParentColor; }
    void FocusEntered() override;
    void FocusLeft() override;
    void EnabledChanged() override;
    void ReadOnlyChanged(bool value) override;
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return true; }

    bool FDontUseSetAColor = false;

private:
    bool FUseRecoloring = true;
    bool FUseTextRecoloring = true;
    TZuDataControlColors FColors;
};

using TZuDataControlWithCanvas = TZuDataControl;

}  // namespace zu

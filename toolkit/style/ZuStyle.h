#pragma once
// Painting through styles: a control never draws itself. For each paint (and each measurement) it
// asks the theme for a painter class by its style name and its own class, builds a short-lived
// painter, copies its state into it and lets it lay out icons and captions, draw the body from a
// sprite sheet into an off-screen 32-bit buffer, draw captions, icons, focus and overlays over
// it and copy the buffer to its canvas in one operation.
//
// Here: the style (class name -> painter class), the painter base with its layout and pipeline,
// and the state rules that need no window. The painter families are in ZuStylePainters.h, the
// sheets in ZuStyleSheets.h.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bitmap32.h"
#include "platform/Color.h"
#include "platform/Control.h"
#include "platform/Geometry.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuUDef.h"

namespace platform {
class Canvas;
}

namespace zu {

class TZuCaptionedComponentCaption;
class TZuImageList;
class TZuStyleComponent;

// ---- Sprite parts: a nine-slice frame plus the divider and the second body of drop-down
// buttons; bit i of a set stands for the i-th part.

enum TZuStyleComponentPart { cpTL, cpT, cpTR, cpL, cpC, cpDivider, cpC2, cpR, cpBL, cpB, cpBR };
using TZuStyleComponentParts = uint16_t;

constexpr TZuStyleComponentParts PartSet(TZuStyleComponentPart part) {
    return static_cast<TZuStyleComponentParts>(1u << part);
}
constexpr bool HasPart(TZuStyleComponentParts parts, TZuStyleComponentPart part) {
    return (parts & PartSet(part)) != 0;
}
inline constexpr TZuStyleComponentParts cpsLeftGroup =
    PartSet(cpTL) | PartSet(cpT) | PartSet(cpL) | PartSet(cpC) | PartSet(cpBL) | PartSet(cpB);
inline constexpr TZuStyleComponentParts cpsRightGroup =
    PartSet(cpTR) | PartSet(cpR) | PartSet(cpBR);
inline constexpr TZuStyleComponentParts cpsFrame = cpsLeftGroup | cpsRightGroup;
inline constexpr TZuStyleComponentParts cpsDropDownPair = PartSet(cpDivider) | PartSet(cpC2);

// ---- Painter classes: a class reference with the painter's name and its constructor.

// What a painter is made with.
struct TZuStyleComponentArgs {
    // The control (or collection item) painted; nullptr for a painter that only measures.
    TZuStyledObject* DrawedObject = nullptr;
    platform::Rect PaintRect;
    // The control's paint canvas, holding its parent's background (nullptr when measuring).
    platform::Canvas* Canvas = nullptr;
    platform::Point MousePosOnScreen{-1, -1};
    platform::Point MousePosInClient{-1, -1};
    // The control's own colour, or clNone for a transparent control showing its parent.
    platform::Color ColorOrTransparent = platform::clNone;
    int RotationAngle = 0;  // 0, 90, 180 or 270
};

struct TZuStyleComponentClassRec {
    const char16_t* Name;
    std::unique_ptr<TZuStyleComponent> (*Create)(const TZuStyleComponentArgs& args);
};
using TZuStyleComponentClass = const TZuStyleComponentClassRec*;

template <class T>
TZuStyleComponentClass StyleComponentClassOf() {
    static const TZuStyleComponentClassRec rec{
        T::ClassName, [](const TZuStyleComponentArgs& args) -> std::unique_ptr<TZuStyleComponent> {
            return std::make_unique<T>(args);
        }};
    return &rec;
}

// ---- A named style: which painter class draws which control class.

class TZuStyle {
public:
    TZuStyle() = default;
    virtual ~TZuStyle() = default;
    TZuStyle(const TZuStyle&) = delete;
    TZuStyle& operator=(const TZuStyle&) = delete;

    // The painter of the class or of its nearest registered ancestor (nullptr when none).
    TZuStyleComponentClass GetStyleComponent(const TZuClass* componentClass) const;
    void AddStyleComponent(std::u16string className, TZuStyleComponentClass painter);

private:
    std::map<std::u16string, TZuStyleComponentClass, std::less<>> FList;
};
using TZuStyleClass = std::unique_ptr<TZuStyle> (*)();

template <class T>
std::unique_ptr<TZuStyle> CreateStyleOf() {
    return std::make_unique<T>();
}

// ---- Rules of painting that need no window.

// The autosize type an alignment leaves: a side the alignment stretches cannot size itself.
TAutoSizeType NormalizeAutoSizeType(platform::Align align, TAutoSizeType type);

// One icon placed in the content rectangle `r` (which shrinks by it) with the needed size
// (`w` x `h`) growing by it; `space` is the gap after the icon.
struct TZuIconPlacement {
    platform::Point Pos;
    platform::Rect Rest;  // what is left of the content rectangle
    int NeededW = 0;
    int NeededH = 0;
};
TZuIconPlacement PlaceIcon(TZuButtonLayout layout, const platform::Rect& r, int w, int h, int space,
                           int neededW, int neededH);
// An icon centred in `r` (truncating toward zero).
platform::Point CenterIcon(const platform::Rect& r, int w, int h);

// One caption's rectangle in `r` for its needed size, by its alignments, clamped to `r`.
platform::Rect PlaceCaptionRect(const platform::Rect& r, int w, int h, TAlignFlags horz,
                                TAlignmentVert vert);

// Two captions (main and secondary) with their needed sizes and alignments.
struct TZuCaptionPair {
    int W1 = 0, H1 = 0, W2 = 0, H2 = 0;
    TAlignFlags Horz1 = afLeft, Horz2 = afLeft;
    TAlignmentVert Vert1 = taCenterVert, Vert2 = taCenterVert;
};
struct TZuCaptionPairPlacement {
    platform::Rect Rect1, Rect2;
    int W = 0, H = 0;
    // After a side-by-side arrangement the main caption is measured again for Rect1 (its new
    // height goes into the vertical placement); the caller measures, this flag says so.
    bool SideBySide = false;
};
// Horizontal placement of both captions and their needed width (Rect1 and Rect2 carry the
// horizontal edges only); raises EZuStyle for alignments outside their ranges.
TZuCaptionPairPlacement PlaceCaptionPairHorz(const platform::Rect& r, const TZuCaptionPair& p);
// The vertical placement that completes it (h1 as measured again after a side-by-side one).
void PlaceCaptionPairVert(const platform::Rect& r, const TZuCaptionPair& p, int h1,
                          TZuCaptionPairPlacement& out);

class EZuStyle : public platform::Exception {
public:
    using Exception::Exception;
};

// The inputs of the state cell rules.
struct TZuCellState {
    bool Visible = true;
    bool Usable = true;       // enabled and not read-only
    bool AllPressed = false;  // every part asked for is pressed
    bool AnyPressed = false;  // some part of the control is pressed
    bool MouseOver = false;
    bool Down = false;        // a toggle button that is down
    bool Selected = false;    // default or last-focused control (see ButtonIsSelected)
    bool BlinkingOn = false;  // blinking, in the bright phase
};
// Whether a button shows its selected look: the form's default button while no other styled
// control holds the focus look, or the control focused last, both only while the mouse is away.
bool ButtonIsSelected(bool isDefault, bool mouseOver, bool anyPressed, bool focusedIsNilOrSelf,
                      bool focusedOnBackground);
// The x of the state cell of a button sheet, and of the basic tab sheet.
int ButtonCellX(const TZuCellState& s);
int TabCellX(const TZuCellState& s);
// The cell of the wide tab sheet for the cell the basic tab sheet would show.
int WindowsTabCellX(int tabCellX);

// The layers of a check or radio glyph: x of the frame, outline and mark cells (-1: none).
struct TZuGlyphState {
    bool Visible = true;
    bool Usable = true;
    bool Focused = false;
    bool Error = false;
    bool Changed = false;  // modified and recolouring allowed
    bool MouseOver = false;
    bool AnyPressed = false;
    TZuCheckState Check = acbUnchecked;
};
struct TZuGlyphCells {
    int Frame = 0;
    int Outline = -1;
    int Mark = -1;
};
TZuGlyphCells GlyphCells(const TZuGlyphState& s);

// The eleven-part painter's parameters (a state cell of a sheet and its sample sizes).
struct TZuImageParts {
    int X0 = 0, Y0 = 0;  // the state cell's top-left in the sheet
    int L = 0, Dx = 0;   // left column width; body sample to divider sample
    int R = 0, Dw = 0;   // right column width; divider width
    int E = 0;           // drop-down body width in the sheet
    int T = 0, A = 0;    // top row height; middle band to bottom row
    int B = 0, C = 0;    // bottom row height; body sample width
    int M = 0, D = 0;    // middle sample height; drop-down width on the control
};
struct TZuPiece {
    TZuStyleComponentPart Part = cpTL;
    platform::Rect Src;
    platform::Rect Dst;
};
// The pieces of a control W x H in the order they are drawn, only those in `parts`.
int ElevenPartPieces(int w, int h, const TZuImageParts& p, TZuStyleComponentParts parts,
                     TZuPiece (&out)[11]);

// ---- The painter.

class TZuStyleComponent {
public:
    explicit TZuStyleComponent(const TZuStyleComponentArgs& args);
    virtual ~TZuStyleComponent();
    TZuStyleComponent(const TZuStyleComponent&) = delete;
    TZuStyleComponent& operator=(const TZuStyleComponent&) = delete;

    // ---- Virtual operations (the painter families override them).
    virtual bool KeepsTransparency() const { return false; }
    virtual void PaintOverlay() {}
    virtual void DrawBody() = 0;
    virtual int GetSpaceAfterIcon() const;
    virtual platform::Rect GetControlIconRect() const { return {}; }
    virtual platform::Rect GetFocusRect() const { return {}; }
    virtual platform::Rect GetFocusRect2() const { return {}; }
    virtual platform::Rect GetClientRectFor(const platform::Rect& paintRect) const;
    virtual int GetSXa() const { return 0; }
    virtual int GetSXc() const { return 0; }
    virtual int GetSX1() const { return 0; }
    virtual int GetSX3() const { return 0; }
    virtual int GetSY1() const { return 0; }
    virtual int GetSY3() const { return 0; }
    virtual int GetHSpacing() const { return 0; }
    virtual int GetVSpacing() const { return 0; }
    virtual bool GetIsFocusAnytimeVisible() const { return FControlHasTabStopWanted; }

    // ---- The pipeline, in the order a paint runs it.
    void BeginPaintTopParts();
    // Lays out without autosize and reports whether the control must take a new size
    // (ControlNewWidth x ControlNewHeight).
    bool AutosizeNeeded();
    // Paints the captions into `target` (the buffer when nullptr); each caption reports the link
    // under the mouse to its control.
    void PaintCaptions(platform::Bitmap32* target = nullptr);
    void PaintIcons(platform::Bitmap32* target = nullptr);
    void BeginPaintOverlayParts();
    // Copies the buffer to the canvas and hands ColorToSet to the control.
    void DrawToCanvas();

    // ---- Measuring.
    platform::Rect GetClientRect() const { return GetClientRectFor(FPaintRect); }
    int GetMinimalSX() const;
    int GetMinimalSY() const;
    int GetMinimalSXWithCaptionsAndIcons();
    int GetMinimalSYWithCaptionsAndIcons();

    // ---- State (copied in by the control before painting).
    TZuStyledObject* DrawedObject() const { return FDrawedObject; }
    platform::Color ColorToSet() const { return FColorToSet; }
    void SetColorToSet(platform::Color value) { FColorToSet = value; }
    const platform::Rect& PaintRect() const { return FPaintRect; }
    platform::Point MousePosInClient() const { return FMousePosInClient; }
    platform::Point MousePosOnScreen() const { return FMousePosOnScreen; }
    int RotationAngle() const { return FRotationAngle; }
    platform::Bitmap32* BufferImage() const { return FBufferImageCtrl.get(); }

    bool ControlIsVisible() const { return FControlIsVisible; }
    void SetControlIsVisible(bool value) { FControlIsVisible = value; }
    bool ControlIsEnabled() const { return FControlIsEnabled; }
    void SetControlIsEnabled(bool value) { FControlIsEnabled = value; }
    bool ControlIsDefault() const { return FControlIsDefault; }
    void SetControlIsDefault(bool value);
    bool ControlIsFocusedOnForeground() const { return FControlIsFocusedOnForeground; }
    void SetControlIsFocusedOnForeground(bool value);
    bool ControlIsFocusedOnBackground() const;
    bool ControlHasTabStopWanted() const { return FControlHasTabStopWanted; }
    void SetControlHasTabStopWanted(bool value) { FControlHasTabStopWanted = value; }
    bool ControlIsInErrorState() const { return FControlIsInErrorState; }
    void SetControlIsInErrorState(bool value) { FControlIsInErrorState = value; }
    bool ControlWasChanged() const { return FControlWasChanged; }
    void SetControlWasChanged(bool value) { FControlWasChanged = value; }
    bool ControlIsReadOnly() const { return FControlIsReadOnly; }
    void SetControlIsReadOnly(bool value) { FControlIsReadOnly = value; }
    bool ControlCanUseRecoloring() const { return FControlCanUseRecoloring; }
    void SetControlCanUseRecoloring(bool value) { FControlCanUseRecoloring = value; }
    TZuStyleComponentParts ControlPressedParts() const { return FControlPressedParts; }
    void SetControlPressedParts(TZuStyleComponentParts value) { FControlPressedParts = value; }
    bool ControlIsPressed() const;
    void SetControlIsPressed(bool value);
    bool ControlIsBlinking() const;
    void SetControlIsBlinking(bool value);

    bool ButtonIsCancel() const { return FButtonIsCancel; }
    void SetButtonIsCancel(bool value) { FButtonIsCancel = value; }
    bool ButtonIsDown() const { return FButtonIsDown; }
    void SetButtonIsDown(bool value) { FButtonIsDown = value; }
    TZuBtnStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TZuBtnStyle value) { FButtonStyle = value; }

    int ControlIconLeftIndent() const { return FControlIconLeftIndent; }
    void SetControlIconLeftIndent(int value) { FControlIconLeftIndent = value; }
    TButtonPosition ControlIconPosition() const { return FControlIconPosition; }
    void SetControlIconPosition(TButtonPosition value) { FControlIconPosition = value; }
    TZuCheckState ControlIconState() const { return FControlIconState; }
    void SetControlIconState(TZuCheckState value) { FControlIconState = value; }

    // Image 1 and image 2 (index 0 and 1): list (nullptr = the shared list of the type), index
    // (negative = none), layout and list type.
    struct TZuPainterImage {
        TZuImageList* List = nullptr;
        int Index = -1;
        TZuButtonLayout Layout = blGlyphLeft;
        TCoreImageListType ListType = ilt16;
        platform::Point Pos;  // computed
    };
    TZuPainterImage& ControlImage(int i) { return FControlImage[i]; }
    const TZuPainterImage& ControlImage(int i) const { return FControlImage[i]; }
    bool ControlCanCenterImage1() const { return FControlCanCenterImage1; }
    void SetControlCanCenterImage1(bool value) { FControlCanCenterImage1 = value; }
    bool ControlImageCanLimitSizeWhenCentered1() const {
        return FControlImageCanLimitSizeWhenCentered1;
    }
    void SetControlImageCanLimitSizeWhenCentered1(bool value) {
        FControlImageCanLimitSizeWhenCentered1 = value;
    }
    TZuCaptionedComponentCaption* ControlCaptionInfo1() const { return FControlCaptionInfo1; }
    void SetControlCaptionInfo1(TZuCaptionedComponentCaption* value) {
        FControlCaptionInfo1 = value;
    }
    TZuCaptionedComponentCaption* ControlCaptionInfo2() const { return FControlCaptionInfo2; }
    void SetControlCaptionInfo2(TZuCaptionedComponentCaption* value) {
        FControlCaptionInfo2 = value;
    }

    int ControlActualWidth() const { return FControlActualWidth; }
    void SetControlActualWidth(int value) { FControlActualWidth = value; }
    int ControlActualHeight() const { return FControlActualHeight; }
    void SetControlActualHeight(int value) { FControlActualHeight = value; }
    int ControlParentWidth() const { return FControlParentWidth; }
    void SetControlParentWidth(int value) { FControlParentWidth = value; }
    int ControlParentHeight() const { return FControlParentHeight; }
    void SetControlParentHeight(int value) { FControlParentHeight = value; }
    platform::Point ControlZeroPointInParent() const { return FControlZeroPointInParent; }
    void SetControlZeroPointInParent(platform::Point value) { FControlZeroPointInParent = value; }
    platform::Align ControlAlign() const { return FControlAlign; }
    void SetControlAlign(platform::Align value) { FControlAlign = value; }
    TAutoSizeType ControlAutoSizeType() const { return FControlAutoSizeType; }
    void SetControlAutoSizeType(TAutoSizeType value) { FControlAutoSizeType = value; }

    const platform::Rect& ControlCaptionRect1() const { return FControlCaptionRect1; }
    const platform::Rect& ControlCaptionRect2() const { return FControlCaptionRect2; }
    int ControlNewWidth() const { return FControlNewWidth; }
    int ControlNewHeight() const { return FControlNewHeight; }
    const platform::Rect& ControlFocusRect1() const { return FControlFocusRect1; }
    const platform::Rect& ControlFocusRect2() const { return FControlFocusRect2; }

protected:
    // Whether the mouse is over the painted object (its own window under the mouse).
    bool IsMouseOver() const;
    // Registers the drawn object as the core's hot object (or lets it go) by IsMouseOver.
    bool UpdateHotObject();
    // The state the cell rules read, for the parts asked about.
    TZuCellState CellState(TZuStyleComponentParts parts, bool mouseOver) const;
    // The eleven-part painter and one scaled glyph, both into the buffer.
    void DrawImageParts(const platform::Rect& paintRect, const char16_t* sheet,
                        const TZuImageParts& parts, TZuStyleComponentParts which);
    void DrawGlyph(const char16_t* sheet, const platform::Rect& src, platform::Point dst,
                   int dpiDesign, int dpiActual);
    // Fills the buffer's paint rectangle with a colour the control then takes.
    void FillWithStyleColor(platform::Color color);

private:
    void CaptureBackground(platform::Color colorOrTransparent);
    void CalcLayout(bool autosize);
    void PlaceIcons(platform::Rect& r, int& w, int& h, bool autosize);
    void PlaceCaptions(bool autosize, platform::Rect r, int& w, int& h);
    platform::Rect WidenForAutosize(platform::Rect r) const;
    void PaintFocusFrame(const platform::Rect& r);
    int CaptionFocusRect(TZuCaptionedComponentCaption& caption, const platform::Rect& rect,
                         platform::Rect& focus);

    platform::Color FColorToSet = platform::clNone;
    platform::Canvas* FCanvas;
    platform::Point FMousePosNotRotated;
    platform::Point FMousePosInClient;
    platform::Point FMousePosOnScreen;
    int FRotationAngle;
    platform::Rect FPaintRectNotRotated;
    platform::Rect FPaintRect;
    std::unique_ptr<platform::Bitmap32> FBufferImageBackup;
    std::unique_ptr<platform::Bitmap32> FBufferImageCtrl;
    bool FControlIsVisible = true;
    bool FControlIsEnabled = true;
    bool FControlIsDefault = false;
    bool FControlIsFocusedOnForeground = false;
    bool FControlHasTabStopWanted = true;
    bool FControlIsInErrorState = false;
    bool FControlWasChanged = false;
    bool FControlIsReadOnly = false;
    bool FControlCanUseRecoloring = true;
    TZuStyleComponentParts FControlPressedParts = 0;
    TZuStyledObject* FDrawedObject;
    bool FButtonIsCancel = false;
    bool FButtonIsDown = false;
    TZuBtnStyle FButtonStyle = absNormal;
    int FControlIconLeftIndent = 0;
    TButtonPosition FControlIconPosition = bpLeft;
    TZuCheckState FControlIconState = acbUnchecked;
    TZuPainterImage FControlImage[2]{{nullptr, -1, blGlyphLeft, ilt16, {}},
                                     {nullptr, -1, blGlyphRightTop, ilt16, {}}};
    bool FControlCanCenterImage1 = false;
    bool FControlImageCanLimitSizeWhenCentered1 = true;
    TZuCaptionedComponentCaption* FControlCaptionInfo1 = nullptr;
    TZuCaptionedComponentCaption* FControlCaptionInfo2 = nullptr;
    int FControlActualWidth = 0;
    int FControlActualHeight = 0;
    int FControlParentWidth = 0;
    int FControlParentHeight = 0;
    platform::Point FControlZeroPointInParent;
    platform::Align FControlAlign = platform::Align::None;
    TAutoSizeType FControlAutoSizeType = asNone;
    platform::Rect FControlCaptionRect1;
    platform::Rect FControlCaptionRect2;
    int FControlNewWidth = 0;
    int FControlNewHeight = 0;
    platform::Rect FControlFocusRect1;
    platform::Rect FControlFocusRect2;
};

// The steps of a paint with a built painter: the body, the captions, icons and overlay (check
// and radio buttons draw their icons before the overlay phase, image buttons after it, unclipped)
// and the copy to the canvas. A control that sizes itself gets false, with nothing drawn, when the
// painter asks for another size (ControlNewWidth x ControlNewHeight).
enum class TZuStylePaintOrder { IconsBeforeOverlay, IconsAfterOverlay };
bool PaintThroughPainter(TZuStyleComponent& painter, bool sizesItself, TZuStylePaintOrder order);

// Rotations of a buffer by quarter turns clockwise (90, 180, 270); other angles copy.
platform::Bitmap32 RotateBitmap(const platform::Bitmap32& src, int angle);

}  // namespace zu

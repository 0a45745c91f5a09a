#pragma once
// The bases of panels and group boxes.
//
// TCustomZuPanelBoxStyleCtrl: a container with a caption (hot in red while the pointer is inside,
// links as in labels), whose children follow its enabled and read-only states: disabling it
// disables the children that were enabled and enabling it again enables exactly those. It also
// carries the operations over children that forms use to check and reset a group of fields.
// TCustomZuPanelStyleCtrl is the base of panels, TCustomZuGroupBoxStyleCtrl the base of group
// boxes (their painting belongs to the group box itself). The operations over children are
// ZuChildOperations.h's, the views of real controls ZuControlChild.h's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "toolkit/base/ZuChildOperations.h"
#include "toolkit/core/ZuControlChild.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"

namespace zu {

// ---- The bases.

class TZuImageList;

// The horizontal alignment of the controls of a panel, as its caption is aligned.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
TAlignment ControlsAlignmentOf(TAlignFlags captionAlignment);

class TCustomZuPanelBoxStyleCtrl : public TZuControl,
                                   public TZuChildOperations,
                                   public TZuAnchorEvents {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    ~TCustomZuPanelBoxStyleCtrl() override;

    // Made on first use, so that the variant a descendant names (GetCaptionClass) is the one made.
    TZuCaptionedComponentCaption& CaptionInfo() const;
    // The caption is the window text.
    std::u16string Caption() const { return platform::Window::Caption(); }
    void SetCaption(const std::u16string& value);
    void DescribeAccessible(TZuAccessibleInfo& info) const override;

    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    TZuImageList* ImageListForControl() const { return FImageList.List(); }
    void SetImageListForControl(TZuImageList* value);
    bool Hot() const { return FHot; }
    void SetHot(bool value);
    // Whether the pointer is inside (outside design mode).
    bool Inside() const { return FInside; }
    // The link under the pointer (empty when none).
    const std::u16string& HotURL() const { return FLinks.HotURL(); }
    // The accelerator characters of the caption, as the group box painting found them.
    const std::u16string& AccelatorList() const { return FAccelatorList; }
    const platform::FontSpec& Font() const { return FFont; }
    void SetFont(const platform::FontSpec& value);
    bool ParentBackground() const { return FParentBackground; }
    virtual void SetParentBackground(bool value);

    TZuImageList* ShowHintWithImageList1() const override;
    void Loaded() override;
    // The caption's font takes the scheme's font colour.
    void ApplyStyleColors(platform::Color color, platform::Color fontColor) override;

protected:
    TCustomZuPanelBoxStyleCtrl(platform::Component* owner, platform::Window* parent,
                               std::u16string className);

    virtual TZuCaptionClass GetCaptionClass() const;
    // The caption's font event: red while the pointer is inside a hot control, black when the
    // control is read-only.
    virtual void UpdateCaptionFont(platform::FontSpec& font);
    virtual platform::FontSpec GetCaptionFont() const { return FFont; }
    virtual void CaptionChanged();
    // The size has changed: repaints the control.
    virtual void SizeChanged();
    // The colour the parent paints with (a form's face when the parent is no control).
    platform::Color ParentBrushColor() const;
    // A container: Tab goes through its controls, never stops at the container itself.
    void CreateParams(Params& params) override;

    // TZuChildOperations
    TZuChildList ChildrenInTabOrder(bool allLevels) override;
    TZuChildList ChildrenInOrder() override;
    bool ContainerEnabled() const override { return Enabled(); }
    bool ContainerReadOnly() const override { return ReadOnly(); }
    bool ContainerFormShowing() const override;

    void EnabledChanged() override;
    void ReadOnlyChanged(bool value) override;
    void WndProc(platform::Message& message) override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    void MouseMove(uint32_t shift, int x, int y) override;
    void MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;
    bool Opaque() const override { return !FParentBackground; }

    std::u16string FAccelatorList;

private:
    void ConnectCaption() const;
    void ImageListChanged();

    mutable std::unique_ptr<TZuCaptionedComponentCaption> FCaptionInfo;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuCaptionImageList FImageList;
    bool FHot = false;
    bool FInside = false;
    TZuCaptionLinks FLinks;
    platform::FontSpec FFont;
    bool FParentBackground = false;
};

class TCustomZuPanelStyleCtrl : public TCustomZuPanelBoxStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    // A locked panel cannot be docked like a tool window.
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    // Repaint everything when the size changes (else only what needs it).
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    bool AutoSizeDocking() const { return FAutoSizeDocking; }
    void SetAutoSizeDocking(bool value) { FAutoSizeDocking = value; }
    // Setting ParentBackground is remembered.
    void SetParentBackground(bool value) override;
    bool ParentBackgroundSet() const { return FParentBackgroundSet; }
    TAlignment GetControlsAlignment() const;

protected:
    TCustomZuPanelStyleCtrl(platform::Component* owner, platform::Window* parent,
                            std::u16string className);
    TZuCaptionClass GetCaptionClass() const override;
    // Only what the new size uncovers, unless FullRepaint or a caption needs all.
    void SizeChanged() override;

private:
    bool FLocked = false;
    bool FFullRepaint = true;
    bool FAutoSizeDocking = false;
    bool FParentBackgroundSet = false;
};

class TCustomZuGroupBoxStyleCtrl : public TCustomZuPanelBoxStyleCtrl {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }

    // A transparent box shows its parent's background instead of its colour.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

protected:
    TCustomZuGroupBoxStyleCtrl(platform::Component* owner, platform::Window* parent,
                               std::u16string className);

    // The box's own painting, after the background and with the canvas font set to the
    // caption font.
    virtual void PaintGroupBox(platform::Canvas& canvas) { (void)canvas; }
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return !FTransparent; }
    void FocusEntered() override;
    bool DialogChar(char16_t ch, uint32_t shift) override;

private:
    void SelectFirst();

    bool FTransparent = false;
};

}  // namespace zu

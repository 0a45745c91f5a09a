#pragma once
// TZuForm: the base of the toolkit's own forms (the message dialog's among them). It registers
// with the core, reads the stored layouts of its classes (ZuFormLayout.h) under the same window
// defaults for every form, centres itself on its owner form, talks to the application's main form
// through a few window messages (colour scheme, translation, new form), runs after-show events once
// the form is visible, runs a modal loop, cascades read-only and enabled states to its children and
// checks its data controls. TZuveroStyle is a colour scheme such a form can apply to its controls.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Control.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "toolkit/base/ZuChildOperations.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuUDef.h"

namespace zu {

// ---- The colour scheme.

enum class TZuveroColor : int {
    ColEditEditable,
    ColEditReadOnly,
    ColEditFocused,
    ColEditChanged,
    ColEditFont,
    ColLabelFont,
    ColLabelHot,
    ColLabelLink,
    ColLabelDisable,
    ColPanel,
    ColPanelDark,
    ColPanelCream,
    ColPanelFont,
    Col,
    ColZuveroView,
    ColZuveroMenu,
    ColZuveroNavigate,
    ColZuveroModul,
    ColZuveroPanel,
    ColGridCellReadOnly,
    ColGridLine1,
    ColGridLine2,
    ColGridLineChecked,
    ColGridLineEdit,
    ColGridLineEdit_ReadOnlyColumn,
    ColGridLineFocused,
    ColGridLineModified,
    ColGridLineMultiSelected,
    ColGridLineSelected,
    ColGridLineSelected_ReadOnlyColumn,
    ColGridFixedColor,
    ColGridFixedLineColor,
    ColGridFocusRectColor,
    ColGridHorzLineColor,
    ColGridVertLineColor,
    ColGridStatusBarFont,
    ColGridTitleFont,
    ColGridEditorFont,
    Count
};
inline constexpr int ZuveroColorCount = static_cast<int>(TZuveroColor::Count);
// The scheme's colours as a new scheme has them.
platform::Color DefaultZuveroColor(TZuveroColor which);

class TZuveroStyle;

// A client's registration with a scheme: OnChange runs when a colour changes.
class TZuveroStyleChangeLink {
public:
    TZuveroStyle* Sender() const { return FSender; }
    platform::NotifyEvent OnChange;
    virtual void Change();
    virtual ~TZuveroStyleChangeLink() = default;

private:
    friend class TZuveroStyle;
    TZuveroStyle* FSender = nullptr;
};

class TZuveroStyle : public platform::Component {
public:
    explicit TZuveroStyle(platform::Component* owner);
    ~TZuveroStyle() override;

    platform::Color Color(TZuveroColor which) const { return FColors[Index(which)]; }
    // A different value notifies the clients.
    void SetColor(TZuveroColor which, platform::Color value);
    // Copies every colour and notifies the target's clients once.
    void AssignTo(TZuveroStyle& target) const;

    void RegisterChanges(TZuveroStyleChangeLink& link);
    void UnRegisterChanges(TZuveroStyleChangeLink& link);
    void NotifyStyleClients();
    platform::NotifyEvent OnChange;

private:
    static size_t Index(TZuveroColor which) { return static_cast<size_t>(which); }
    std::vector<TZuveroStyleChangeLink*> FClients;
    std::array<platform::Color, ZuveroColorCount> FColors{};
};

// The panel colour a component of the form gets by its Tag (-1: left alone, see ApplyStyle).
platform::Color ZuveroPanelColorForTag(const TZuveroStyle& style, intptr_t tag);

// ---- The form messages (values fixed: the main form of a larger application answers them).

inline constexpr uint32_t CM_ZUSTYLEREQUEST = 0x8008;
inline constexpr uint32_t CM_ZUSTYLEANSWER = 0x8009;
inline constexpr uint32_t CM_ZUNEWFORM = 0x8023;
inline constexpr uint32_t CM_ZUTRANSLATE = 0x8024;
inline constexpr uint32_t CM_ZUAFTERSHOW = 0x8026;

// What a translation request carries; the main form may replace Text.
class TRecTrConst {
public:
    TTranslateModul Modul = trmAuto;
    std::u16string Nazev;
    std::u16string Text;
    platform::Component* AObject = nullptr;
};

// The translation of a text through the application's main form (the text itself when there is
// no main form, it is being destroyed or it does not answer).
std::u16string TranslateText(const std::u16string& text, TTranslateModul modul,
                             const std::u16string& nazev);

// The pattern with its "%s" filled in order from `args` ("%1:s" takes the argument of that index,
// "%%" is a percent sign); none when a directive is unknown or lacks its argument.
std::optional<std::u16string> FormatTrArgs(const std::u16string& pattern,
                                           const std::vector<std::u16string>& args);

// The modal results of the platform's buttons.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

// ---- The form.

// A form class without a stored layout was created as if it had one.
class EZuResNotFound : public platform::Exception {
public:
    using Exception::Exception;
};
// A stored layout that cannot be read.
class EZuReadError : public platform::Exception {
public:
    using Exception::Exception;
};

// How a toolkit form's window looks; every toolkit form starts with these, whatever its stored
// layout says.
struct TZuFormLook {
    bool DoubleBuffered = true;
    bool AutoScroll = false;
    bool AlphaBlend = false;  // the whole window AlphaBlendValue opaque
    int AlphaBlendValue = 255;
    bool TransparentColor = false;  // TransparentColorValue shows through
    platform::Color TransparentColorValue = 0;
    bool ParentFont = false;
    bool ScreenSnap = false;  // snaps to the work area's edges within SnapBuffer pixels
    int SnapBuffer = 10;
    bool ShowHint = true;
    friend bool operator==(const TZuFormLook&, const TZuFormLook&) = default;
};

struct TZuFormLayout;

class TZuForm : public platform::Form, public TZuStyledObject, public TZuChildOperations {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    explicit TZuForm(platform::Component* owner, std::u16string className = u"TZuForm");
    ~TZuForm() override;

    // A form of class F made for a scan of its texts: created as usual, placed into `parent`,
    // then OnLngScan runs.
    template <class F>
    static F* CreateLngScan(platform::Window* parent, platform::Component* owner) {
        F* form = new F(owner);
        form->PlaceForLngScan(parent);
        return form;
    }

    // A form of class F as its stored layouts describe it (ReadStoredLayouts), with the window
    // defaults over them, then AfterConstruction. A form whose layouts cannot be read is freed
    // and the error raised (EZuResNotFound, EZuReadError). `new F` makes an empty form.
    template <class F, class... A>
    static F* Create(A&&... args) {
        F* form = new F(std::forward<A>(args)...);
        form->LoadStoredLayouts();
        return form;
    }

    // Runs after the constructors of the whole class: recolouring and the new-form message.
    virtual void AfterConstruction();

    const TZuFormLook& Look() const { return FLook; }
    void SetLook(const TZuFormLook& value);

    const std::u16string& Style() const { return FStyle; }
    void SetStyle(const std::u16string& value) { FStyle = value; }
    TZuveroStyle* ZuveroStyle() const { return FZuveroStyle; }
    void SetZuveroStyle(TZuveroStyle* value);
    TTranslateType TranslateType() const { return FTranslateType; }
    void SetTranslateType(TTranslateType value) { FTranslateType = value; }
    TTranslateModul TranslateModul() const { return FTranslateModul; }
    void SetTranslateModul(TTranslateModul value) { FTranslateModul = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // The form's own enabled state; disabling it disables the enabled children and enabling it
    // gives exactly those back.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool FirstShown() const { return FFirstShow; }

    // Centred on the owner form (or the screen without one) before it is first shown.
    bool CenterOnOwner = true;
    // The control that takes the focus when the form is shown modally (none: the form itself).
    platform::Control* ActiveControl = nullptr;

    std::u16string Tr(const std::u16string& original, const std::u16string& nazev = {});
    // The translation formatted with `args`; empty when it cannot be formatted.
    std::u16string Tr(const std::u16string& original, const std::vector<std::u16string>& args,
                      const std::u16string& nazev = {});
    // A copy of the last mouse-wheel message the form received (all zero before the first).
    const platform::Message& LastWheelMessage() const { return FXCMWheelMsg; }
    // Sends the style request to the main form.
    void Recolor();
    void ApplyStyle(const TZuveroStyle* style);

    // Shows the form modally: the application's other windows are disabled until a modal result
    // is set, the form is hidden or the application ends (then mrCancel).
    virtual int ShowModal();
    void AbortModal() { SetModalResult(mrCancel); }

    platform::NotifyEvent OnAfterShow;
    platform::NotifyEvent OnAfterFirstShow;
    platform::NotifyEvent OnModalStartInfo;
    platform::NotifyEvent OnModalFinishInfo;
    platform::NotifyEvent OnLngScan;

protected:
    // Puts the form's window into the parent's and runs OnLngScan.
    void PlaceForLngScan(platform::Window* parent);
    void WndProc(platform::Message& message) override;
    virtual void AfterShow();
    virtual void AfterFirstShow();
    virtual void DPIChanged() {}
    // The form is about to be shown: centring.
    virtual void PlaceBeforeShow();

    // TZuChildOperations
    TZuChildList ChildrenInTabOrder(bool allLevels) override;
    TZuChildList ChildrenInOrder() override;
    bool ContainerEnabled() const override { return FEnabled; }
    bool ContainerReadOnly() const override { return FReadOnly; }
    bool ContainerFormShowing() const override;
    // TZuStyledObject
    void CoreDPIChanged() override { DPIChanged(); }

    void BeforeDestruction() override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    void HandleCreated() override;

private:
    void ZuveroStyleChange();
    // The stored layout of every class from the one below TZuForm down to the form's own, in that
    // order; a class without one is passed over, but one of them must have it.
    void ReadStoredLayouts();
    void ApplyLayout(const TZuFormLayout& layout);
    void LoadStoredLayouts();
    void SetWindowDefaults();
    void ApplyLayered();

    TZuveroStyle* FZuveroStyle = nullptr;
    std::unique_ptr<TZuveroStyleChangeLink> FZuveroStyleChangeLink;
    bool FReadOnly = false;
    bool FEnabled = true;
    std::u16string FStyle;
    TTranslateType FTranslateType = trBasic;
    TTranslateModul FTranslateModul = trmAuto;
    TRecTrConst TrConst;
    platform::Message FXCMWheelMsg{};
    bool FFirstShow = false;
    TZuFormLook FLook;
    bool FPlaced = false;
    bool FInModal = false;
    // The child that had the focus when the form was last deactivated.
    platform::WindowHandle FLastFocus = nullptr;
};

}  // namespace zu

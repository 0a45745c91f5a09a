#pragma once
// The image button: a push button with an image and one or two marked-up captions, drawn through
// the style painters; toggle groups, a drop-down menu part and a modal result. TTimerZuImBtn is
// the small repeat or open button inside edit and combo controls.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "platform/Timer.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/style/ZuStyle.h"

namespace zu {

class TZuImageList;

enum TZuImBtnOption : uint32_t {
    aiboBlink = 1u << 0,
    aiboAllowAllUp = 1u << 1,
    aiboAllowAllDown = 1u << 2,
    aiboCancel = 1u << 3,
    aiboDefault = 1u << 4,
    aiboWordWrap = 1u << 5,
    aiboDisableFocus = 1u << 6,
};
using TZuImBtnOptions = uint32_t;

enum TZuImBtnState : uint32_t {
    aibsDown = 1u << 0,
    aibsMenuPoppedUp = 1u << 1,
    aibsWholePressed = 1u << 2,
    aibsDropMarkPressed = 1u << 3,
    aibsMouseInsideButton = 1u << 4,
    aibsMouseInsideDropMark = 1u << 5,
    aibsActive = 1u << 6,
    aibsTimeBlockProgress = 1u << 7,
};
using TZuImBtnStates = uint32_t;

// ---- Rules that need no window.

// The image of the shared 16-pixel list a button shows for its modal result (-1: none).
int DefaultImageForModalResult(int modalResult);

// A member of a toggle group as the rules see it.
struct TZuToggleMember {
    bool Down = false;
    TZuImBtnOptions Options = 0;
};
// A press on member `pressed` of a toggle group (all buttons with the same parent and group).
void TogglePress(std::vector<TZuToggleMember>& group, size_t pressed);
// The group made consistent after the options of member `changed` changed.
void ToggleAfterOptions(std::vector<TZuToggleMember>& group, size_t changed);

// Where a client point lies: on the main part or on the drop mark.
struct TZuImBtnHit {
    bool InButton = false;
    bool InDropMark = false;
};
TZuImBtnHit ImBtnHitTest(TZuBtnStyle style, const platform::Rect& client, int dropPartWidth,
                         platform::Point p);
// The sprite parts a button asks to be drawn pressed.
TZuStyleComponentParts ImBtnPressedParts(TZuBtnStyle style, TZuImBtnStates states);

// ---- The button.

class TCustomZuImBtn : public TZuControl, public TZuAnchorEvents {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TCustomZuImBtn(platform::Component* owner, platform::Window* parent,
                   std::u16string className = u"TCustomZuImBtn");
    ~TCustomZuImBtn() override;

    std::u16string Caption() const { return FCaption; }
    void SetCaption(const std::u16string& value);
    const std::u16string& Caption2() const { return FCaption2; }
    void SetCaption2(const std::u16string& value);
    TZuCaptionedComponentCaption& CaptionInfo() const { return *FCaptionInfo; }
    TZuCaptionedComponentCaption& Caption2Info() const { return *FCaption2Info; }
    void DescribeAccessible(TZuAccessibleInfo& info) const override;
    void DoAccessibleDefaultAction() override;

    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    TZuImageList* ImageListForControl() const { return FImageListForControl; }
    void SetImageListForControl(TZuImageList* value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    platform::PopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(platform::PopupMenu* value);

    TZuImBtnOptions Options() const;
    void SetOptions(TZuImBtnOptions value);
    TZuImBtnStates States() const { return FStates; }
    TZuButtonLayout Layout() const { return FLayout; }
    void SetLayout(TZuButtonLayout value);
    TZuBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TZuBtnStyle value);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return (FStates & aibsDown) != 0; }
    void SetDown(bool value);
    bool HideFocusRect() const { return FHideFocusRect; }
    void SetHideFocusRect(bool value);
    const std::u16string& HotURL() const { return FLinks.HotURL(); }

    // The user's press: OnCanChange, the form's modal result, the toggle group, OnPress, Change.
    void Press();
    void CancelMenu();
    // Mouse presses in the next 50 ms are ignored.
    void BlockForShortTime();
    int GetMinimalHeight();

    platform::NotifyEvent OnPress;
    platform::NotifyEvent OnBeforeDropDownPopup;
    platform::NotifyEvent OnAfterDropDownPopup;
    std::function<void(platform::Component* sender, bool& disableThisMessage)> OnBeforeSetFocus;

protected:
    void WndProc(platform::Message& message) override;
    void Paint(platform::Canvas& canvas) override;
    bool Opaque() const override { return true; }
    void MouseDown(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseMove(uint32_t shift, int x, int y) override;
    void MouseUp(platform::MouseButton button, uint32_t shift, int x, int y) override;
    void MouseLeft() override;
    void FocusEntered() override;
    void FocusLeft() override;
    bool DialogKey(uint16_t key, uint32_t shift) override;
    bool DialogChar(char16_t ch, uint32_t shift) override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    virtual void ButtonPressedByMouse() {}
    virtual void ButtonReleasedByMouse() {}
    bool WholePressed() const { return (FStates & aibsWholePressed) != 0; }

private:
    std::unique_ptr<TZuStyleComponent> BuildPainter(platform::Canvas* canvas);
    void SetState(TZuImBtnStates bits, bool on);
    void UpdateInside(int x, int y);
    bool TimeBlocked();
    bool IsActive() const;
    void OpenDropDownMenu();
    // The drop mark pressed from the keyboard: opens the menu, or closes it when it is up or
    // there is none.
    void DropMarkByKey();
    std::vector<TCustomZuImBtn*> ToggleGroup() const;
    // Runs a toggle rule over the group and applies its result.
    void ApplyToggleRule(void (*rule)(std::vector<TZuToggleMember>& group, size_t self));
    void SetupCaption(TZuCaptionedComponentCaption& caption, const std::u16string* text);

    std::u16string FCaption;
    std::u16string FCaption2;
    std::unique_ptr<TZuCaptionedComponentCaption> FCaptionInfo;
    std::unique_ptr<TZuCaptionedComponentCaption> FCaption2Info;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuImageList* FImageListForControl = nullptr;
    int FImageChangeLinkForControl = 0;
    platform::PopupMenu* FDropDownMenu = nullptr;
    bool FImageIndexLoaded = false;
    int FImageIndex = -1;
    TZuImBtnOptions FOptions = 0;  // aiboWordWrap lives in the caption object
    TZuImBtnStates FStates = 0;
    TZuButtonLayout FLayout = blGlyphLeft;
    TZuBtnStyle FBtnStyle = absNormal;
    int FModalResult = 0;
    int FGroupIndex = -1;
    std::chrono::steady_clock::time_point FBlockClickTime{};
    bool FHideFocusRect = false;
    TZuCaptionLinks FLinks{*this, *this};
};

class TZuImBtn : public TCustomZuImBtn {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuImBtn(platform::Component* owner, platform::Window* parent,
             std::u16string className = u"TZuImBtn")
        : TCustomZuImBtn(owner, parent, std::move(className)) {}
};

class TZuButton : public TZuImBtn {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuButton(platform::Component* owner, platform::Window* parent)
        : TZuImBtn(owner, parent, u"TZuButton") {}
};

// The small buttons inside edit and combo controls.
enum TTimeBtnStateEx : uint32_t {
    tbFocusRect = 1u << 0,
    tbAllowTimer = 1u << 1,
    tbCannotHaveFocus = 1u << 2,
    tbComboStyleClicks = 1u << 3,
};

class TTimerZuImBtn : public TZuImBtn {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TTimerZuImBtn(platform::Component* owner, platform::Window* parent,
                  std::u16string className = u"TTimerZuImBtn");
    ~TTimerZuImBtn() override;

    uint32_t TimeBtnState() const { return FTimeBtnState; }
    void SetTimeBtnState(uint32_t value);
    // Whether the repeat timer runs (the button is held with tbAllowTimer).
    bool Repeating() const { return FRepeatTimer != nullptr; }
    // tbCannotHaveFocus: the button never takes the focus (a click leaves it where it is).
    bool CanFocus() const override;

    static constexpr uint32_t FirstRepeatDelay = 400;
    static constexpr uint32_t RepeatInterval = 100;

protected:
    void ButtonPressedByMouse() override;
    void ButtonReleasedByMouse() override;

private:
    void RepeatTick();

    std::unique_ptr<platform::Timer> FRepeatTimer;
    uint32_t FTimeBtnState = 0;
};

class TTimerZuImBtnComboOpen : public TTimerZuImBtn {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TTimerZuImBtnComboOpen(platform::Component* owner, platform::Window* parent);
};

class TTimerZuImBtnDialogOpen : public TTimerZuImBtn {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TTimerZuImBtnDialogOpen(platform::Component* owner, platform::Window* parent);
};

}  // namespace zu

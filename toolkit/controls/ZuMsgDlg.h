#pragma once
// TZuMsgDlg: the toolkit's message box. Executed, it builds a small modal toolkit form with an
// icon, a label that may hold marked-up text and up to ten toolkit buttons, sizes it to the text
// and returns the modal result of the button pressed. TTexty holds the Czech button texts.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/core/ZuForm.h"

namespace platform {
class Form;
}

namespace zu {

class TZuImageList;
class TZuLabel;
class TZuImage;
class TZuButton;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
// A set of TMsgDlgBtn bits.
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons MsgDlgBit(TMsgDlgBtn button) {
    return static_cast<TMsgDlgButtons>(1u << button);
}

// One row of the dialog's fixed button table (also the buttons' order from left to right).
struct TMsgDlgButtonRow {
    TMsgDlgBtn Kind;
    int ModalResult;
    int Image;  // in the shared 16-pixel list
};
inline constexpr int MsgDlgButtonCount = 10;
const std::array<TMsgDlgButtonRow, MsgDlgButtonCount>& MsgDlgButtonTable();

// The ten button texts, replaceable as a whole or one by one.
class TTexty {
public:
    TTexty();
    // "????" outside 0 to 9.
    std::u16string Text(int index) const;
    // Raises OnChange when the text changed.
    void SetText(int index, const std::u16string& value);
    // Copies the ten texts and raises the destination's OnChange.
    void AssignTo(TTexty& destination) const;
    static std::u16string DefaultText(int index);
    // Whether the text is kept with the component (it differs from its default).
    bool Stored(int index) const { return Text(index) != DefaultText(index); }

    platform::NotifyEvent OnChange;

private:
    std::array<std::u16string, MsgDlgButtonCount> FTexts;
};

// The text is marked up: it has "<" and ">" and the first "<" comes before the first ">".
bool HasHtmlTags(const std::u16string& text);

// The dialog's geometry in actual pixels, the design values already converted.
struct TMsgDlgMetrics {
    int Margin = 20;       // around the text and between buttons
    int ButtonWidth = 90;  // each button
    int ScreenWidth = 0;
};
// The client width for a label at `labelLeft` of `labelWidth`; a label too wide for four fifths of
// the screen gets `wrapWidth` (> 0) and wraps.
struct TMsgDlgWidth {
    int ClientWidth = 0;
    int WrapWidth = 0;
};
TMsgDlgWidth MsgDlgWidth(int labelLeft, int labelWidth, const TMsgDlgMetrics& m);
// The button row of `count` buttons: the client width (widened when the row needs it) and the
// first button's left; each next one is Margin + ButtonWidth further.
struct TMsgDlgRow {
    int ClientWidth = 0;
    int FirstLeft = 0;
};
TMsgDlgRow MsgDlgButtonRow(int clientWidth, int count, const TMsgDlgMetrics& m);

class TZuMsgDlg;

// The dialog form: never translated, owned by the window of the component's ParentWindow.
class TZuFormXDialog : public TZuForm {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuFormXDialog(TZuMsgDlg& dialog);
    void AfterConstruction() override;

protected:
    void CreateParams(Params& params) override;
    void WndProc(platform::Message& message) override;

private:
    TZuMsgDlg& FDialog;
};

class TZuMsgDlg : public platform::Component {
public:
    explicit TZuMsgDlg(platform::Component* owner);
    ~TZuMsgDlg() override;

    const std::u16string& MsgText() const { return FDlgText; }
    void SetMsgText(const std::u16string& value) { FDlgText = value; }
    const std::u16string& MsgCaption() const { return FDlgCaption; }
    void SetMsgCaption(const std::u16string& value) { FDlgCaption = value; }
    TMsgDlgType MsgType() const { return FDlgType; }
    void SetMsgType(TMsgDlgType value) { FDlgType = value; }
    TMsgDlgButtons MsgButtons() const { return FDlgBtns; }
    void SetMsgButtons(TMsgDlgButtons value) { FDlgBtns = value; }
    TMsgDlgBtn MsgDefBut() const { return FDlgDefBtn; }
    void SetMsgDefBut(TMsgDlgBtn value) { FDlgDefBtn = value; }
    TMsgDlgBtn MsgEscBut() const { return FDlgEscBtn; }
    void SetMsgEscBut(TMsgDlgBtn value) { FDlgEscBtn = value; }
    // Stored only; the dialog never closes by itself.
    bool AutoClose() const { return FAutoClose; }
    void SetAutoClose(bool value) { FAutoClose = value; }
    const TTexty& Strings() const { return *FTexty; }
    void SetStrings(const TTexty& value) { value.AssignTo(*FTexty); }
    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value) { FImageListForControlType = value; }
    TZuImageList* ImageListForControl() const { return FImageListForControl; }
    void SetImageListForControl(TZuImageList* value);
    bool HTMLEnabled() const { return FHTMLEnabled; }
    void SetHTMLEnabled(bool value) { FHTMLEnabled = value; }
    platform::Form* ParentWindow() const { return FParentWindow; }
    void SetParentWindow(platform::Form* value);

    // Builds, shows modally and frees the dialog; the modal result.
    int Execute();
    // The dialog while Execute runs (nullptr otherwise), for tests and automation.
    TZuFormXDialog* Dialog() const { return XDialog; }

protected:
    void Notification(platform::Component* component, platform::Operation operation) override;

private:
    void Build();
    void Arrange();

    std::u16string FDlgText;
    std::u16string FDlgCaption;
    TMsgDlgType FDlgType = mtInformation;
    TMsgDlgButtons FDlgBtns = MsgDlgBit(mbYes);
    TMsgDlgBtn FDlgDefBtn = mbYes;
    TMsgDlgBtn FDlgEscBtn = mbYes;
    bool FAutoClose = false;
    TZuFormXDialog* XDialog = nullptr;
    TZuLabel* XText = nullptr;
    TZuImage* XImage = nullptr;
    std::array<TZuButton*, MsgDlgButtonCount> XButtons{};
    // Which buttons are shown (the form is still hidden while they are arranged).
    std::array<bool, MsgDlgButtonCount> FShown{};
    std::unique_ptr<TTexty> FTexty;
    TCoreImageListType FImageListForControlType = ilt16;
    TZuImageList* FImageListForControl = nullptr;
    bool FHTMLEnabled = false;
    platform::Form* FParentWindow = nullptr;
};

}  // namespace zu

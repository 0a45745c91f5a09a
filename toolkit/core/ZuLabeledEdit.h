#pragma once
// The base of the toolkit's data-entry controls that carry their own title: a data control with a
// label in its non-client frame (left, right, above or below the edit field), a text value with an
// entered value to compare against, validation (a required flag, a UTF-8 length limit and the
// application's own check) marked by a ripple under the label, normalisation of the typed text
// when the control is left, the ENTER key rule, and a hint that can show the current value.
//
// The value itself belongs to the descendants (an edit field, a combo box): the base holds it as
// the window text, knows no emptiness of its own (IsValueEmpty) and shows no value in the hint
// (GetValueForHint).
//
// Also here: the rules that need no window (normalisation, UTF-8 length, validation, the sizes of
// the edit part, the hint with a value), testable on their own.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/base/ZuImageList.h"
#include "toolkit/base/ZuUDef.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/htmltext/HTMLTextString.h"

namespace zu {

enum THintAutoMode { hamDefault, hamHTML, hamText };
enum TCharCaseInString {
    ccisNone,
    ccisFirtstUp,     // all lower case, the first character upper case
    ccisAllUp,        // all upper case
    ccisAllDown,      // all lower case
    ccisAllFirstUp,   // all lower case, the first character and each one after a space upper case
    ccisOnlyFirstUp,  // the first character upper case, the rest as typed
};
enum TCutSpace { cusBegin, cusEnd, cusInsideOnlyOne, cusAll };

// A set of TCutSpace.
class TCutSpaces {
public:
    constexpr TCutSpaces() = default;
    constexpr TCutSpaces(std::initializer_list<TCutSpace> members) {
        for (TCutSpace m : members) FBits |= Bit(m);
    }
    constexpr bool Contains(TCutSpace member) const { return (FBits & Bit(member)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    friend constexpr bool operator==(TCutSpaces, TCutSpaces) = default;

private:
    static constexpr uint8_t Bit(TCutSpace member) { return static_cast<uint8_t>(1u << member); }
    uint8_t FBits = 0;
};

// ---- Rules that need no window.

// Only U+0020 counts as space. Applied in the order cusAll, cusBegin, cusEnd, cusInsideOnlyOne;
// cusInsideOnlyOne keeps the text from its first to its last non-space character with every run
// of spaces inside collapsed to one (a text of spaces only becomes one space).
std::u16string CutSpaces(const std::u16string& text, TCutSpaces cut);
// Letter case by the platform's case mapping (UpperCaseText, LowerCaseText).
std::u16string ApplyCharCase(const std::u16string& text, TCharCaseInString charCase);
// What leaving the control makes of a typed text: CutSpaces, then ApplyCharCase.
std::u16string NormalizeEnteredText(const std::u16string& text, TCutSpaces cut,
                                    TCharCaseInString charCase);

// The platform's case mapping of the user's locale (Windows); elsewhere the portable one.
std::u16string UpperCaseText(const std::u16string& text);
std::u16string LowerCaseText(const std::u16string& text);
// A portable case mapping for the Latin letters: ASCII, Latin-1 and Latin Extended-A (Czech,
// Slovak, Polish, Hungarian... included); other characters stay as they are.
std::u16string PortableUpperCase(std::u16string text);
std::u16string PortableLowerCase(std::u16string text);
char16_t PortableLowerCaseChar(char16_t c);

// Bytes of the text in UTF-8 (an unpaired surrogate counts as three).
int Utf8Length(const std::u16string& text);

// The validity of a value before the application's own check (OnValid): `value` unless it is
// empty while required, or longer in UTF-8 than a positive MaxLength when that is tested.
bool ValidateValue(bool value, bool empty, bool required, bool testLengthUTF8, int maxLength,
                   int utf8Length);
// Whether the label is marked (ripple): an invalid value, or an empty required one.
bool ShowsInvalid(bool valid, bool empty, bool required);

// The height of the edit part under Autosize (pixels, never scaled).
constexpr int kLabeledEditFieldHeight = 21;
// The height Autosize forces: the label's height above or below the field when it stands there.
int AutoSizeHeight(const TLabelGeometry& label);
// The sizes of the edit part: what a label above or below (height) or beside (width and spacing)
// leaves of the control; the control's own size otherwise.
int SubComponentHeightOf(int height, const TLabelGeometry& label);
int SubComponentWidthOf(int width, const TLabelGeometry& label);
// The label size that leaves the edit part `value` pixels (never negative).
int LabelHeightForSubComponent(int height, int value);
int LabelWidthForSubComponent(int width, int value, int spacing);

// A hint shows at most this many characters of a value.
constexpr int kHintValueLength = 100;
// More than n + 3 characters: the first n and "..." (the first n - 1 when the n-th is a carriage
// return); otherwise the text unchanged.
std::u16string TruncateForHint(const std::u16string& text, int n);
// "&" to "&amp;", then "<" to "&lt;", then CR LF to "<br>".
std::u16string HtmlEscape(const std::u16string& text);
// Where a value is cut for a hint: 100 characters of plain text; for marked-up text the shortest
// length of at least 100 that splits no tag or entity (the text engine's corrected length).
int HintValueCut(const std::u16string& value, bool valueIsHtml);

// How the parts of a hint and the value are shown.
struct THintValueMode {
    bool HintIsHtml = false;   // the hint text is marked up
    bool ValueIsHtml = false;  // the value is marked up
    bool ShowAsHtml = false;   // the hint window renders the whole as marked-up text
    bool ToolkitHintWindow = false;
};
// One part of a hint with an optional value between prefix and suffix. With the toolkit's hint
// window a plain value in a marked-up hint is escaped, and a plain hint text is escaped when the
// value is marked up.
std::u16string ComposeHintPart(const std::u16string& part, const std::u16string* value,
                               const std::u16string& prefix, const std::u16string& suffix,
                               const THintValueMode& mode);
// The hint of a control that shows its value: each part of the raw hint ("short|long") followed
// by the value cut at `valueCut` characters, on a new line and in brackets (with the toolkit's
// hint window and marked-up output inside the tag that takes images from the hint's second list);
// then owner tags and the usual joining of the parts (ComposeHint).
std::u16string BuildValueHint(const std::u16string& rawHint,
                              const std::optional<std::u16string>& value, int valueCut,
                              const THintValueMode& mode, const std::u16string& ownerTag);

// ---- The label of a labeled edit.

class TZuLabeledEditControl;

// The title of a labeled edit: where it stands, how big it is and how it looks. Its text is the
// owner's Caption, its images come from the owner's ImageListForControl.
class TZuLabeledEditControlLabel {
public:
    explicit TZuLabeledEditControlLabel(TZuLabeledEditControl& owner);
    ~TZuLabeledEditControlLabel();
    TZuLabeledEditControlLabel(const TZuLabeledEditControlLabel&) = delete;
    TZuLabeledEditControlLabel& operator=(const TZuLabeledEditControlLabel&) = delete;

    bool LabelVisible() const { return FVisible; }
    void SetLabelVisible(bool value);
    bool HTMLEnabled() const;
    void SetHTMLEnabled(bool value);
    bool ShowAccelChar() const { return FCaptionText->ShowAccelChar(); }
    void SetShowAccelChar(bool value);
    bool WordWrap() const { return FCaptionText->WordWrap(); }
    void SetWordWrap(bool value);
    TLabelPosition LabelPosition() const { return FPosition; }
    void SetLabelPosition(TLabelPosition value);
    TShadeMode LabelShadeMode() const { return FShadeMode; }
    void SetLabelShadeMode(TShadeMode value);
    const TShiftOutline& LabelShiftOutline() const { return FShiftOutline; }
    void SetLabelShiftOutline(const TShiftOutline& value);
    TTextEllipsis TextEllipsis() const { return FCaptionText->TextEllipsis(); }
    void SetTextEllipsis(TTextEllipsis value);
    // Pixels, never negative.
    int LabelWidth() const { return FWidth; }
    void SetLabelWidth(int value);
    int LabelHeight() const { return FHeight; }
    void SetLabelHeight(int value);
    // The text's colour while the pointer is over the label.
    platform::Color LabelFontEnterColor() const { return FFontEnterColor; }
    void SetLabelFontEnterColor(platform::Color value);
    platform::Color RippleColor() const { return FCaptionText->RippleColor(); }
    void SetRippleColor(platform::Color value);
    // Shading colours of the text (clNone: the text engine's).
    platform::Color ColorOfLight() const { return FColorOfLight; }
    void SetColorOfLight(platform::Color value);
    platform::Color ColorOfShadow() const { return FColorOfShadow; }
    void SetColorOfShadow(platform::Color value);
    platform::Color ColorOfAnchor() const { return FColorOfAnchor; }
    void SetColorOfAnchor(platform::Color value);

    // Between a side label and the edit field, and how much lower a side label's text starts.
    int GetSpacing() const;
    int GetTopSpacing() const;
    TLabelGeometry Geometry() const;

    // The text object (always present).
    htmltext::THTMLTextString& CaptionText() const { return *FCaptionText; }

private:
    void Repaint();

    TZuLabeledEditControl& FOwner;
    bool FVisible = true;
    TLabelPosition FPosition = lpLeft;
    TShadeMode FShadeMode = shmNone;
    TShiftOutline FShiftOutline;
    int FWidth = 100;
    int FHeight = 16;
    platform::Color FFontEnterColor = platform::clRed;
    platform::Color FColorOfLight = platform::clNone;
    platform::Color FColorOfShadow = platform::clNone;
    platform::Color FColorOfAnchor = platform::clBlue;
    std::unique_ptr<htmltext::THTMLTextString> FCaptionText;
};

// ---- The control.

using TKeyEvent = std::function<void(platform::Component* sender, uint16_t& key, uint32_t shift)>;
using TKeyPressEvent = std::function<void(platform::Component* sender, char16_t& key)>;

class TZuLabeledEditControl : public TZuDataControl, public TZuAnchorEvents {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    TZuLabeledEditControl(platform::Component* owner, platform::Window* parent,
                          std::u16string className = u"TZuLabeledEditControl");
    ~TZuLabeledEditControl() override;

    // The value: the window text, and the entered value it is compared with (GetModified).
    std::u16string Text() const { return GetText(); }
    virtual std::u16string GetText() const;
    // A different text changes the window text without a change event.
    virtual void SetText(const std::u16string& value);
    std::u16string TextEnter() const { return GetTextEnter(); }
    virtual std::u16string GetTextEnter() const { return FTextEnter; }
    virtual void SetTextEnter(const std::u16string& value);
    // Characters of Text; a smaller value cuts the text, a larger one does nothing.
    int TextLength() const { return static_cast<int>(Text().size()); }
    void SetTextLength(int value);
    int TextLengthUTF8() const { return Utf8Length(Text()); }
    bool Empty() const { return IsValueEmpty(); }
    // true empties the text; false does nothing.
    virtual void SetEmpty(bool value);
    virtual void Clear();
    virtual void ClearEnter();
    virtual void ClearEnterValue();
    // Modified: Text differs from TextEnter.
    bool GetModified() const override;
    void SetEnterToValue() override;
    void SetValueToEnter() override;
    // The caption, or the name when there is none.
    std::u16string GetCaptionForErrorReport() const override;

    // The label.
    const std::u16string& Caption() const { return FCaption; }
    void SetCaption(const std::u16string& value);
    TZuLabeledEditControlLabel& LabelInfo() const { return *FLabelInfo; }
    bool LabelVisible() const { return FLabelInfo->LabelVisible(); }
    void SetLabelVisible(bool value) { FLabelInfo->SetLabelVisible(value); }
    TLabelPosition LabelPosition() const { return FLabelInfo->LabelPosition(); }
    void SetLabelPosition(TLabelPosition value) { FLabelInfo->SetLabelPosition(value); }
    // The edit part's size; setting it sizes the label (only while it stands beside, respectively
    // above or below, the field).
    int SubComponentWidth() const;
    void SetSubComponentWidth(int value);
    int SubComponentHeight() const;
    void SetSubComponentHeight(int value);
    // Whether the pointer is over the label area.
    bool LabelHovered() const { return FEnter; }
    // The label link under the pointer (empty when none).
    const std::u16string& HotURL() const { return FAnchors.HotURL(); }

    // The height follows the label: kLabeledEditFieldHeight plus a label above or below.
    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool value);

    // Validation.
    bool Valid();
    void Revalidate() { Validate(true); }
    bool RequiredValue() const { return FRequiredValue; }
    void SetRequiredValue(bool value);
    bool CheckingValue() const { return FCheckingValue; }
    void SetCheckingValue(bool value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool TestLengthUTF8() const { return FTestLengthUTF8; }
    void SetTestLengthUTF8(bool value);

    // Normalisation when the control is left.
    TCharCaseInString CharCase() const { return FCharCase; }
    void SetCharCase(TCharCaseInString value) { FCharCase = value; }
    TCutSpaces CutSpace() const { return FCutSpace; }
    void SetCutSpace(TCutSpaces value) { FCutSpace = value; }

    // The hint shows the value (HintAuto) as text or marked up (HintAutoMode).
    bool HintAuto() const { return FHintAuto; }
    void SetHintAuto(bool value);
    THintAutoMode HintAutoMode() const { return FHintAutoMode; }
    void SetHintAutoMode(THintAutoMode value);
    bool ValueIsHTML() const;
    bool ShowHintInHTMLMode() const override;
    TZuImageList* ShowHintWithImageList1() const override { return GetImageListForHint(); }
    TZuImageList* ShowHintWithImageList2() const override { return GetImageListForData(); }

    // Image lists: the label's (and the hint's), and the value's.
    TCoreImageListType ImageListForControlType() const { return FImageListForControlType; }
    void SetImageListForControlType(TCoreImageListType value);
    TZuImageList* ImageListForControl() const { return FImageListForControl.Get(); }
    void SetImageListForControl(TZuImageList* value);
    TCoreImageListType ImageListForDataType() const { return FImageListForDataType; }
    void SetImageListForDataType(TCoreImageListType value);
    TZuImageList* ImageListForData() const { return FImageListForData.Get(); }
    void SetImageListForData(TZuImageList* value);
    virtual TZuImageList* GetImageListForData() const;
    virtual TZuImageList* GetDataImageList() const;

    // The font of the edit part: the core font, coloured by validity and CheckingValue.
    const platform::FontSpec& Font() const { return FFont; }
    // The colour of a valid value's text that is not being checked (a colour scheme's edit font).
    platform::Color EditFontColor() const { return FEditFontColor; }
    void SetEditFontColor(platform::Color value);

    void ChangeScale(int m, int d) override;
    void Loaded() override;
    void SetName(std::u16string name) override;
    // Applies the label's font (core font, bold, colour by state) to its text object.
    void LabelFont();

    TOnValidateEditEvent OnValid;
    platform::NotifyEvent OnChangeValid;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    // Focus moves to the control from another control of the program, and away to another one.
    platform::NotifyEvent OnEnter;
    platform::NotifyEvent OnExit;

protected:
    friend class TZuLabeledEditControlLabel;

    // Mouse presses and releases in the label area (point relative to the area); true when
    // handled.
    virtual bool LButtonDownHook(platform::Point p) {
        (void)p;
        return false;
    }
    virtual bool LButtonUpHook(platform::Point p) {
        (void)p;
        return false;
    }
    virtual bool RButtonDownHook(platform::Point p) {
        (void)p;
        return false;
    }
    virtual bool RButtonUpHook(platform::Point p) {
        (void)p;
        return false;
    }
    // Keys before the user's events; a hook may change or clear (0) the key.
    virtual void KeyHook(uint16_t& key, uint32_t shift) {
        (void)key;
        (void)shift;
    }
    virtual void KeyDownHook(uint16_t& key, uint32_t shift) {
        (void)key;
        (void)shift;
    }
    virtual void KeyPressHook(char16_t& key) { (void)key; }
    virtual void KeyUpHook(uint16_t& key, uint32_t shift) {
        (void)key;
        (void)shift;
    }
    virtual void ValidChanged();
    virtual void MaxLengthChanged() {}
    virtual void ControlImageListChanged() {}
    virtual void DataImageListReplacing() {}
    virtual void DataImageListReplaced() {}
    virtual void DataImageListUpdated() {}
    virtual void DataImageListRemoved() {}
    // The text was changed by code.
    virtual void TextChangedQuietly() { UpdateHint(); }
    virtual void NameChanged() {}
    // Whether a point of the window (window coordinates) lies on a link of the label.
    virtual bool IsLabelAnchorAt(platform::Point windowPoint, std::u16string& url);
    // The value a hint shows (nothing in the base).
    virtual std::optional<std::u16string> GetValueForHint() const { return std::nullopt; }
    // A hint is asked for with the pointer over the edit part.
    virtual void ClientHintShow() {}
    virtual bool DefaultValueIsHTML() const { return false; }
    // Validate(true) is Revalidate.
    virtual void Validate(bool value);
    // Whether there is no value (the base has none).
    virtual bool IsValueEmpty() const { return true; }

    // The window text changed (by the user or by code); descendants whose value changes another
    // way call it too.
    virtual void TextChanged();
    // Focus moves in from another control of the program, or away to one.
    virtual void DoEnter();
    virtual void DoExit();

    std::u16string BuildHint() override;
    std::u16string BuildDesignHint() override;
    void FocusEntered() override;
    void FocusLeft() override;
    void MouseEntered() override;
    void MouseLeft() override;
    void MouseMove(uint32_t shift, int x, int y) override;
    TZuImageList* GetImageListForHint() const override;
    void BeforeInvalidate() override;
    void PaintFrameInner(platform::Canvas& canvas, platform::Rect& r) override;
    void AdjustFrameBefore(platform::Rect& r) override;
    void WndProc(platform::Message& message) override;
    void Notification(platform::Component* component, platform::Operation operation) override;
    bool DialogChar(char16_t ch, uint32_t shift) override;
    bool GetHintInfo(platform::Point clientPos, platform::HintInfo& info) override;

    // Whether the ENTER key is the control's (consumed after the user's events).
    bool FClassCanUseEnter = true;

private:
    void LabelLayoutChanged(bool positionChanged);
    void ForceAutoHeight();
    void ShowValidity(bool valid);
    void ApplyTextColor();
    void SetFontColor(platform::Color color);
    // Repaints the non-client frame only (at once with `now`).
    void RepaintFrame(bool now = false);
    void ApplyLabelFont(htmltext::THTMLTextString& text, platform::Color enterColor) const;
    // The rectangle the label is laid out in (window coordinates): the window inside its border.
    platform::Rect FrameInnerBase() const;
    void PaintLabel(platform::Canvas& canvas, const platform::Rect& r);
    void LabelImageListChanged();
    platform::Point WindowPointFromScreen(platform::Point screen) const;
    platform::Point WindowPointFromClient(int x, int y) const;
    bool InLabelArea(platform::Point windowPoint, bool rightEdgeInclusive = false) const;
    platform::Point LabelAreaPoint(platform::Point windowPoint) const;
    bool LabelMouseButton(platform::Message& message, platform::Point windowPoint);
    void HandleKeyDown(uint16_t& key, uint32_t shift);
    void HandleKeyPress(char16_t& key);
    void HandleKeyUp(uint16_t& key, uint32_t shift);
    bool ConsumesEnter() const { return FClassCanUseEnter && !ReadOnly(); }
    bool HandleMessage(platform::Message& message);

    bool FAutosize = false;
    bool FCheckingValue = false;
    bool FRequiredValue = false;
    bool FHintAuto = true;
    THintAutoMode FHintAutoMode = hamDefault;
    std::u16string FCaption;
    std::unique_ptr<TZuLabeledEditControlLabel> FLabelInfo;
    TCoreImageListType FImageListForControlType = ilt16;
    TCoreImageListType FImageListForDataType = ilt16;
    TZuImageListRef FImageListForControl;
    TZuImageListRef FImageListForData;
    std::unique_ptr<htmltext::THTImageList> FImageListForText;  // the label's list as text sees it
    std::u16string FTextEnter;
    bool FTestLengthUTF8 = false;
    TCharCaseInString FCharCase = ccisNone;
    TCutSpaces FCutSpace;
    int FMaxLength = 0;
    bool FValid = true;
    bool FEnter = false;
    bool FLastEnter = false;
    bool FNoEvents = false;
    bool FInInvalidateByValid = false;
    bool FEntered = false;                           // focus came in from another control
    platform::WindowHandle FFocusPartner = nullptr;  // the other window of a focus change
    TZuCaptionLinks FAnchors{*this, *this};
    platform::FontSpec FFont;
    platform::Color FEditFontColor = platform::clBlack;
};

}  // namespace zu

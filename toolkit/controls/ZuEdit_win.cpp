/*
 * Makes the control out of the system's edit window and keeps its font, margins, colours and
 * selection in step with the toolkit's properties. CreateParams chooses the system class, and
 * HandleCreated then sends what can only be set by message. WndProc lets the system's own
 * procedure paint and place the caret, and adds the toolkit's part around it. Methods that need
 * the window test for it first, so they can be called before it exists.
 */
#include <windows.h>

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/ScopedWin.h"
#include "platform/WinFont.h"
#include "platform/WinText.h"
#include "toolkit/controls/ZuEdit.h"

namespace zu {

// The edit window uses the font and brush without owning them, so they must live as long as it may
// draw with them. FontOf and BrushOf keep what each was made from, so a new one is made only when
// that changes.
struct TCustomZuEdit::Handles {
    platform::ScopedFont Font;
    platform::FontSpec FontOf;
    platform::ScopedBrush Brush;
    platform::Color BrushOf = platform::clNone;
};

TCustomZuEdit::TCustomZuEdit(platform::Component* owner, platform::Window* parent,
                             std::u16string className)
    : TZuLabeledEditControl(owner, parent, std::move(className)),
      FHandles(std::make_unique<Handles>()) {}

TCustomZuEdit::~TCustomZuEdit() {
    DestroyHandle();  // the system window lets go of the font and brush first
}

void TCustomZuEdit::CreateParams(Params& params) {
    TZuLabeledEditControl::CreateParams(params);
    // A descendant without an edit window keeps the inherited parameters; the edit styles would
    // mean something else to another window class.
    if (!HasEditWindow()) return;
    params.BaseClass = u"EDIT";
    params.Style |= ES_AUTOHSCROLL | WS_CLIPCHILDREN;
    if (ReadOnly()) params.Style |= ES_READONLY;
    if (!FHideSelection) params.Style |= ES_NOHIDESEL;
}

void TCustomZuEdit::HandleCreated() {
    TZuLabeledEditControl::HandleCreated();
    ApplyEditFont();
    UpdateMargins();
}

void TCustomZuEdit::ApplyEditFont() {
    if (!HandleAllocated() || !HasEditWindow()) return;
    platform::FontSpec spec = Font();
    spec.FontColor = platform::clNone;  // the colour goes through WM_CTLCOLOREDIT
    // With the colour cleared above, a change of colour alone compares equal and makes no new
    // font.
    if (!FHandles->Font || !(spec == FHandles->FontOf)) {
        platform::ScopedFont font = platform::MakeFont(spec);
        // The window gets the new font before the assignment below frees the old one, so it never
        // holds a deleted handle.
        SendMessageW(ExistingHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        FHandles->Font = std::move(font);
        FHandles->FontOf = spec;
        UpdateMargins();  // the system resets the margins with the font
    }
}

void TCustomZuEdit::UpdateMargins() {
    if (!HandleAllocated() || !HasEditWindow()) return;
    // If GetDPIpix(2) gives 3 and the buttons take 20, the right margin is 23. EditRect repeats
    // these sums, so the two must be changed together.
    const int left = GetCore().GetDPIpix(2) + LeftMarginExtra();
    const int right = GetCore().GetDPIpix(2) + RightMarginExtra();
    SendMessageW(ExistingHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(left, right));
    InvalidateRect(ExistingHandle(), nullptr, TRUE);
}

platform::Rect TCustomZuEdit::EditRect() const {
    const platform::Rect client = ClientRect();
    return {client.left + GetCore().GetDPIpix(2) + LeftMarginExtra(), client.top,
            client.right - GetCore().GetDPIpix(2) - RightMarginExtra(), client.bottom};
}

void TCustomZuEdit::ChangeScale(int m, int d) {
    TZuLabeledEditControl::ChangeScale(m, d);
    ApplyEditFont();
    // Needed even after ApplyEditFont, which sets the margins only when it makes a new font.
    UpdateMargins();
}

// ---- Selection

int TCustomZuEdit::SelStart() const {
    if (!HandleAllocated()) return 0;
    DWORD start = 0, end = 0;
    // The ends are taken through the pointers because the message's return value has only 16 bits
    // for each.
    SendMessageW(ExistingHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

int TCustomZuEdit::SelLength() const {
    if (!HandleAllocated()) return 0;
    DWORD start = 0, end = 0;
    SendMessageW(ExistingHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomZuEdit::SetSel(int start, int end) {
    if (HandleAllocated()) SendMessageW(ExistingHandle(), EM_SETSEL, start, end);
}

void TCustomZuEdit::SetSelStart(int value) {
    // This also drops the selection, so the start is set before the length: SetSelStart(3) and
    // then SetSelLength(4) select from 3 to 7.
    SetSel(value, value);
}

void TCustomZuEdit::SetSelLength(int value) {
    const int start = SelStart();
    SetSel(start, start + value);
}

std::u16string TCustomZuEdit::SelText() const {
    const std::u16string text = GetText();
    // substr throws for a start past the end, so the start is held to the text's size; a length
    // that is too long is simply cut.
    const int start = std::min<int>(SelStart(), static_cast<int>(text.size()));
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(SelLength()));
}

void TCustomZuEdit::SetSelText(const std::u16string& value) {
    // TRUE lets the user undo the replacement.
    if (HandleAllocated())
        SendMessageW(ExistingHandle(), EM_REPLACESEL, TRUE,
                     reinterpret_cast<LPARAM>(platform::W(value)));
}

void TCustomZuEdit::SelectAll() {
    // An end of -1 means the end of the text, so its length need not be asked for.
    SetSel(0, -1);
}

bool TCustomZuEdit::EditModified() const {
    return HandleAllocated() && SendMessageW(ExistingHandle(), EM_GETMODIFY, 0, 0) != 0;
}

bool TCustomZuEdit::CanUndo() const {
    return HandleAllocated() && SendMessageW(ExistingHandle(), EM_CANUNDO, 0, 0) != 0;
}

void TCustomZuEdit::SetHideSelection(bool value) {
    if (value == FHideSelection) return;
    FHideSelection = value;
    if (HandleAllocated()) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(ExistingHandle(), GWL_STYLE));
        // The style has the opposite sense: it is set when the selection stays visible without
        // focus. With no window yet, the field is enough, because CreateParams reads it.
        SetWindowLongW(
            ExistingHandle(), GWL_STYLE,
            static_cast<LONG>(value ? style & ~DWORD(ES_NOHIDESEL) : style | ES_NOHIDESEL));
    }
}

// ---- Text

std::u16string TCustomZuEdit::GetText() const {
    if (!HandleAllocated()) return TZuLabeledEditControl::GetText();
    const int n = GetWindowTextLengthW(ExistingHandle());
    // One character more than the length makes room for the closing null. The reported length can
    // be larger than the text, so the string is cut to the number really copied.
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    const int got =
        GetWindowTextW(ExistingHandle(), reinterpret_cast<wchar_t*>(text.data()), n + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

void TCustomZuEdit::ReadOnlyChanged(bool value) {
    TZuLabeledEditControl::ReadOnlyChanged(value);
    // A live edit window takes this change by message; the style in CreateParams serves only for
    // its creation.
    if (HandleAllocated()) SendMessageW(ExistingHandle(), EM_SETREADONLY, value, 0);
}

void TCustomZuEdit::FocusEntered() {
    TZuLabeledEditControl::FocusEntered();
    // FMouseFocus is up only while a press that brings the focus is handled, so
    // NoAutoSelectForMouse keeps the caret where the click put it, while focus by keyboard still
    // selects everything.
    if (FAutoSelect && !(FMouseFocus && FNoAutoSelectForMouse)) SelectAll();
}

// ---- Messages

intptr_t TCustomZuEdit::ControlColor(uintptr_t dcValue) {
    HDC dc = reinterpret_cast<HDC>(dcValue);
    const platform::Color back = platform::ColorToRGB(GetColor());
    platform::Color text = platform::ColorToRGB(Font().FontColor);
    if (!Enabled()) text = platform::ColorToRGB(platform::SystemColor(COLOR_GRAYTEXT));
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // The background colour lies behind the characters and the returned brush fills the rest, so
    // both use the same colour. The brush stays in FHandles because the system paints with it
    // after this returns.
    if (!FHandles->Brush || FHandles->BrushOf != back) {
        FHandles->Brush = platform::ScopedBrush(CreateSolidBrush(back));
        FHandles->BrushOf = back;
    }
    return reinterpret_cast<intptr_t>(FHandles->Brush.Get());
}

void TCustomZuEdit::PaintAfter() {
    if (!HandleAllocated()) return;
    // The system's own painting has ended by now, so a fresh DC for the client area is used.
    platform::ScopedGetDC dc(ExistingHandle());
    platform::Canvas canvas(dc.Get());
    PaintAfterEdit(canvas);
}

void TCustomZuEdit::WndProc(platform::Message& m) {
    if (!HasEditWindow()) {
        TZuLabeledEditControl::WndProc(m);
        return;
    }
    switch (m.Msg) {
        case WM_PAINT:
        case WM_ERASEBKGND:
            // The system paints the edit window; what lies beside the text comes after.
            DefaultHandler(m);
            if (m.Msg == WM_PAINT) PaintAfter();
            return;
        case WM_SETTEXT: {
            // An edit window can report EN_CHANGE while its text is being set. The flag lets the
            // notification case below tell that from typing, so setting text from code does not
            // run EditChanged.
            FInSetText = true;
            TZuLabeledEditControl::WndProc(m);
            FInSetText = false;
            return;
        }
        case platform::kCnBase + WM_COMMAND:
            if (HIWORD(m.WParam) == EN_CHANGE && !FInSetText) EditChanged();
            m.Result = 0;
            return;
        case platform::kCnBase + WM_CTLCOLOREDIT:
        case platform::kCnBase + WM_CTLCOLORSTATIC:
            m.Result = ControlColor(m.WParam);
            return;
        case WM_GETDLGCODE:
            DefaultHandler(m);
            // The parameter is null when the question is general and not about one key; only the
            // system's answer counts then.
            if (m.LParam) {
                const auto* msg = reinterpret_cast<const MSG*>(m.LParam);
                if (msg->message == WM_KEYDOWN &&
                    WantsDialogKey(static_cast<uint16_t>(msg->wParam)))
                    m.Result |= DLGC_WANTMESSAGE;
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Must be read before the system's handler runs, since that moves the focus here and
            // the answer would then be the same for each press.
            FMouseFocus = !Focused();
            break;
    }
    if (platform::IsControlMouseMessage(m.Msg)) {
        // The edit places the caret and selects; the control then sees the press as every
        // control does (events, hints, the label's links).
        DefaultHandler(m);
        TZuLabeledEditControl::WndProc(m);
        // Cleared after the press is handled, so a later focus by keyboard is not taken for one by
        // mouse.
        FMouseFocus = false;
        return;
    }
    TZuLabeledEditControl::WndProc(m);
}

}  // namespace zu

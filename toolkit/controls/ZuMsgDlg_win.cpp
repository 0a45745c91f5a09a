/*
 * Builds, sizes and runs the modal message box within a single Execute call. Build creates the
 * form, label, image and all ten buttons, hidden and in table order; Arrange then fills in the
 * texts, sizes the label and derives the form's size and the button row from it. Execute shows the
 * form and returns its modal result. XDialog and the control pointers are set only during that
 * call, and a scope guard clears them before it frees the form.
 */
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/Application.h"
#include "platform/ScopeExit.h"
#include "platform/ScopedWin.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuImage.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuMsgDlg.h"

namespace zu {

const TZuClass TZuFormXDialog::Class{u"TZuFormXDialog", &TZuForm::Class};

namespace {

int Px(int designPixels) {
    return GetCore().GetDPIpix(designPixels);
}

// The system's icon of a dialog type, drawn at the DPI's 32-pixel size with its alpha (drawn
// once on black and once on white: what differs is how transparent a pixel is).
platform::Bitmap32 DialogIcon(TMsgDlgType type) {
    const wchar_t* id = nullptr;
    switch (type) {
        case mtWarning:
            id = IDI_WARNING;
            break;
        case mtError:
            id = IDI_ERROR;
            break;
        case mtInformation:
            id = IDI_INFORMATION;
            break;
        case mtConfirmation:
            id = IDI_QUESTION;
            break;
        case mtCustom:
            return {};
    }
    const int size = Px(32);
    HICON icon = static_cast<HICON>(
        LoadImageW(nullptr, id, IMAGE_ICON, size, size, LR_SHARED | LR_DEFAULTCOLOR));
    // If no icon can be loaded at the wanted size, the standard one is taken and DrawIconEx
    // stretches it to size below.
    if (!icon) icon = LoadIconW(nullptr, id);  // shared: never destroyed
    const platform::ScopedGetDC screen(nullptr);
    const platform::ScopedMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const platform::ScopedBitmap target(CreateCompatibleBitmap(screen.Get(), size, size));
    // Declared last so that it is undone first, while the bitmap and the device context it refers
    // to still exist.
    const platform::ScopedSelect selected(dc.Get(), target.Get());
    platform::Bitmap32 onBlack(size, size), onWhite(size, size);
    const RECT all{0, 0, size, size};
    for (auto [bitmap, brush] : {std::pair{&onBlack, BLACK_BRUSH}, {&onWhite, WHITE_BRUSH}}) {
        FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(brush)));
        DrawIconEx(dc.Get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        bitmap->CopyFrom(dc.Get(), 0, 0);
    }
    platform::Bitmap32 result(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const platform::Color32 b = onBlack.Pixel(x, y), w = onWhite.Pixel(x, y);
            // White shows through by 255 minus alpha, equally in each channel, so green alone is
            // enough. A pixel of 100 on black and 227 on white has alpha 255 - 127 = 128, and its
            // straight colour is 100 * 255 / 128 = 199. Fully transparent pixels give 0 and are
            // skipped, which also keeps the division below from dividing by zero.
            const int alpha = 255 - (platform::GreenOf(w) - platform::GreenOf(b));
            if (alpha <= 0) continue;
            // Colour over black is colour times alpha: undone for straight alpha.
            auto straight = [&](int c) { return std::min(255, c * 255 / alpha); };
            result.SetPixel(
                x, y,
                platform::MakeColor32(straight(platform::RedOf(b)), straight(platform::GreenOf(b)),
                                      straight(platform::BlueOf(b)), static_cast<uint8_t>(alpha)));
        }
    return result;
}

}  // namespace

// ---- TZuFormXDialog

TZuFormXDialog::TZuFormXDialog(TZuMsgDlg& dialog)
    : TZuForm(&dialog, u"TZuFormXDialog"), FDialog(dialog) {
    SetBorderStyle(platform::BorderStyle::Dialog);
    SetBorderIcons(platform::BorderIcons{true, false, false});
}

void TZuFormXDialog::AfterConstruction() {
    // Set before the base step, so that TZuForm::AfterConstruction already finds the form marked
    // as untranslated.
    SetTranslateType(trNone);
    TZuForm::AfterConstruction();
}

void TZuFormXDialog::CreateParams(Params& params) {
    TZuForm::CreateParams(params);
    if (platform::Form* parent = FDialog.ParentWindow()) params.Parent = parent->Handle();
}

void TZuFormXDialog::WndProc(platform::Message& m) {
    // Escape that reaches the form itself (no button took it) closes with mrCancel.
    if ((m.Msg == WM_CHAR && m.WParam == VK_ESCAPE) ||
        (m.Msg == WM_KEYDOWN && m.WParam == VK_ESCAPE)) {
        SetModalResult(mrCancel);
        return;
    }
    if (m.Msg == WM_GETDLGCODE) {
        // Asks the dialog key handling to pass keys on to this window, so that Escape arrives
        // above as a key message.
        m.Result = DLGC_WANTALLKEYS;  // its own Escape
        return;
    }
    TZuForm::WndProc(m);
}

// ---- TZuMsgDlg

TZuMsgDlg::TZuMsgDlg(platform::Component* owner)
    : Component(owner), FTexty(std::make_unique<TTexty>()) {}

TZuMsgDlg::~TZuMsgDlg() = default;

void TZuMsgDlg::SetImageListForControl(TZuImageList* value) {
    // Setting the same list again must not drop its registration. Otherwise the old list is
    // released before the new one is registered, and Notification clears the pointer when the list
    // is destroyed.
    if (FImageListForControl == value) return;
    if (FImageListForControl) FImageListForControl->RemoveFreeNotification(this);
    FImageListForControl = value;
    if (value) value->FreeNotification(this);
}

void TZuMsgDlg::SetParentWindow(platform::Form* value) {
    if (FParentWindow == value) return;
    if (FParentWindow) FParentWindow->RemoveFreeNotification(this);
    FParentWindow = value;
    if (value) value->FreeNotification(this);
}

void TZuMsgDlg::Notification(platform::Component* component, platform::Operation operation) {
    Component::Notification(component, operation);
    if (operation != platform::Operation::Remove) return;
    if (component == FImageListForControl) FImageListForControl = nullptr;
    if (component == FParentWindow) FParentWindow = nullptr;
    // If the form is destroyed in some other way than by Execute's cleanup, this keeps the cleanup
    // from freeing it a second time.
    if (component == XDialog) XDialog = nullptr;
}

void TZuMsgDlg::Build() {
    XDialog = new TZuFormXDialog(*this);
    XDialog->AfterConstruction();
    XDialog->SetClientSize(Px(300), Px(100));

    // The form's window came first (its colour request): each control makes its own at once.
    XText = new TZuLabel(XDialog, XDialog);
    XText->Handle();
    XText->SetHTMLEnabled(FHTMLEnabled);
    XText->SetImageListForControlType(FImageListForControlType);
    XText->SetImageListForControl(FImageListForControl);
    XText->SetWordWrap(false);
    XText->SetTransparent(true);
    // Left and top are final and Arrange builds on them; the 10 by 10 size is only a start for the
    // autosizing.
    XText->SetBounds(Px(70), Px(15), Px(10), Px(10));

    XImage = new TZuImage(XDialog, XDialog);
    XImage->Handle();
    XImage->SetBounds(Px(20), Px(20), Px(32), Px(32));
    XImage->SetTransparent(true);

    const auto& table = MsgDlgButtonTable();
    for (size_t i = 0; i < XButtons.size(); ++i) {
        auto* button = new TZuButton(XDialog, XDialog);
        button->Handle();  // the form's window is there already: the button's comes now
        button->SetVisible(false);
        button->SetBounds(0, 0, Px(90), Px(25));
        button->SetModalResult(table[i].ModalResult);
        button->SetImageIndex(table[i].Image);
        // Escape that no cancel button takes closes the dialog as Escape on the form does.
        button->SetMessageHandler(WM_KEYDOWN, [this](platform::Message& m) {
            // XDialog is already null while Execute's cleanup frees the form, so a key arriving
            // then is not handled here.
            if (m.WParam != VK_ESCAPE || !XDialog) return false;
            XDialog->SetModalResult(mrCancel);
            return true;
        });
        XButtons[i] = button;
    }
}

void TZuMsgDlg::Arrange() {
    XDialog->SetCaption(FDlgCaption);
    XText->SetCaption(FDlgText);
    // Still without word wrap, so the label first takes its full natural width, which decides
    // below whether wrapping is needed.
    XText->SetAutoSizeType(asBoth);
    XText->SetAutoSize(true);
    XText->DoAutosize();

    TMsgDlgMetrics metrics;
    metrics.Margin = Px(20);
    metrics.ButtonWidth = Px(90);
    metrics.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const platform::Rect label = XText->BoundsRect();
    const TMsgDlgWidth width = MsgDlgWidth(label.left, label.Width(), metrics);
    if (width.WrapWidth > 0) {
        // Autosizing is off while the wrap width is set, so that the width holds; the second pass
        // then grows the label in height only.
        XText->SetAutoSize(false);
        XText->SetBounds(label.left, label.top, width.WrapWidth, label.Height());
        XText->SetWordWrap(true);
        XText->SetAutoSizeType(asVertical);
        XText->SetAutoSize(true);
        XText->DoAutosize();
    }
    // Sized once: the form is sized around it.
    XText->SetAutoSize(false);
    // The minimum of 50 leaves room for the icon beside a short text. At 96 DPI a label 16 high
    // gives h = 50, a client height of 50 + 15 + 50 = 115 and buttons from 80 to 105; a label 200
    // high gives 265 and buttons from 230 to 255.
    const int h = std::max(XText->BoundsRect().Height(), Px(50));
    const int clientHeight = Px(50) + XText->BoundsRect().top + h;

    const auto& table = MsgDlgButtonTable();
    int count = 0;
    for (size_t i = 0; i < XButtons.size(); ++i) {
        TZuButton* button = XButtons[i];
        const TMsgDlgBtn kind = table[i].Kind;
        // Texts are looked up by table position, not by button kind, so the order of TTexty's
        // texts must follow the table.
        button->SetCaption(FTexty->Text(static_cast<int>(i)));
        TZuImBtnOptions options = button->Options() & ~(aiboCancel | aiboDefault);
        if (kind == FDlgEscBtn) options |= aiboCancel;
        if (kind == FDlgDefBtn) options |= aiboDefault;
        button->SetOptions(options);
        // The table has ten rows for twelve kinds, so a bit in FDlgBtns whose kind has no row
        // shows no button.
        const bool visible = (FDlgBtns & MsgDlgBit(kind)) != 0;
        button->SetVisible(visible);
        FShown[i] = visible;
        if (visible) ++count;
    }
    const TMsgDlgRow row = MsgDlgButtonRow(width.ClientWidth, count, metrics);
    XDialog->SetClientSize(row.ClientWidth, clientHeight);
    int x = row.FirstLeft;
    for (size_t i = 0; i < XButtons.size(); ++i) {
        // Hidden buttons take no space: with FirstLeft at 40 and steps of 20 + 90, the shown ones
        // start at 40, 150, 260 and so on.
        if (!FShown[i]) continue;
        XButtons[i]->SetBounds(x, h + Px(30), Px(90), Px(25));
        x += metrics.Margin + metrics.ButtonWidth;
    }
    XImage->Picture().SetBitmap(DialogIcon(FDlgType));
}

int TZuMsgDlg::Execute() {
    const platform::ScopeExit cleanup([this] {
        // Runs on every way out, including an exception from Build or Arrange. The pointer is
        // cleared before the form is freed, so that Dialog and the key handlers no longer see a
        // form being destroyed.
        TZuFormXDialog* form = std::exchange(XDialog, nullptr);
        XText = nullptr;
        XImage = nullptr;
        XButtons.fill(nullptr);
        if (form) platform::Component::Free(form);
    });
    Build();
    Arrange();
    platform::App().NormalizeTopMosts();
    // A visible default button is the dialog's active control.
    const auto& table = MsgDlgButtonTable();
    for (size_t i = 0; i < XButtons.size(); ++i)
        if (table[i].Kind == FDlgDefBtn && FShown[i]) XDialog->ActiveControl = XButtons[i];
    const int result = XDialog->ShowModal();
    platform::App().RestoreTopMosts();
    return result;
}

}  // namespace zu
